#include "run/RunWatch.h"

#include <algorithm>
#include <array>
#include <map>

#include "boot/LoadingScreenManager.h"
#include "boot/SceneIndex.h"
#include "platform/core/Engine.h"
#include "platform/core/StaticReset.h"
#include "platform/core/Time.h"
#include "platform/input/InputTape.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "profile/Numbers.h"
#include "profile/comunication.h"

namespace {

// Everything the profile holds, so a watch can hand it back exactly.
struct ProfileCopy {
    int loadingID = 0, missionOvertakes = 0, missionGems = 0;
    float missionArmour = 0.f;
    int playerLevel = 0, qualityLevel = 0;
    float MasterVolume = 0.f;
    bool isVibration = false, isTiltControl = false;
    std::array<int, kPowerUpCount> powerUpCounts{};
    int totalGemCount = 0, totalFuelCount = 0;
    int catID = 0, carID = 0;
    float totalArmour = 0.f;
    std::string lastPlayTimeDate, rewardAdTimeDate;
    std::map<int, int> unlockChecks;

    static ProfileCopy Of(const comunication& p) {
        return {p.loadingID,     p.missionOvertakes, p.missionGems,    p.missionArmour,    p.playerLevel,
                p.qualityLevel,  p.MasterVolume,     p.isVibration,    p.isTiltControl,    p.powerUpCounts,
                p.totalGemCount, p.totalFuelCount,   p.catID,          p.carID,            p.totalArmour,
                p.lastPlayTimeDate, p.rewardAdTimeDate, p.unlockChecks};
    }
    void Into(comunication& p) const {
        p.loadingID = loadingID;
        p.missionOvertakes = missionOvertakes;
        p.missionGems = missionGems;
        p.missionArmour = missionArmour;
        p.playerLevel = playerLevel;
        p.qualityLevel = qualityLevel;
        p.MasterVolume = MasterVolume;
        p.isVibration = isVibration;
        p.isTiltControl = isTiltControl;
        p.powerUpCounts = powerUpCounts;
        p.totalGemCount = totalGemCount;
        p.totalFuelCount = totalFuelCount;
        p.catID = catID;
        p.carID = carID;
        p.totalArmour = totalArmour;
        p.lastPlayTimeDate = lastPlayTimeDate;
        p.rewardAdTimeDate = rewardAdTimeDate;
        p.unlockChecks = unlockChecks;
    }
};

RunStart StartOf(const comunication* p, int sceneIndex, int trackLevel) {
    RunStart s;
    s.sceneIndex = sceneIndex;
    s.trackLevel = std::clamp(trackLevel, 1, RunRecording::kMaxLevel);
    if (!p) return s;
    s.playerLevel = std::clamp(p->playerLevel, 1, RunRecording::kMaxLevel);
    s.missionGems = std::clamp(p->missionGems, 0, RunRecording::kMaxCount);
    s.missionOvertakes = std::clamp(p->missionOvertakes, 0, RunRecording::kMaxCount);
    s.missionArmour = std::clamp(p->missionArmour, 0.f, 1.f);
    s.catID = p->catID;
    s.carID = p->carID;
    s.isTiltControl = p->isTiltControl;
    for (int i = 0; i < kPowerUpCount; ++i)
        s.powerUps[static_cast<std::size_t>(i)] = std::clamp(p->powerUpCounts[static_cast<std::size_t>(i)], 0, RunRecording::kMaxCount);
    s.loadingID = std::clamp(p->loadingID, 0, RunRecording::kLoadingPictures - 1);
    return s;
}

void PutStart(const RunStart& s, comunication& p) {
    p.playerLevel = s.playerLevel;
    p.missionGems = s.missionGems;
    p.missionOvertakes = s.missionOvertakes;
    p.missionArmour = s.missionArmour;
    p.catID = s.catID;
    p.carID = s.carID;
    p.isTiltControl = s.isTiltControl;
    p.powerUpCounts = s.powerUps;
    p.loadingID = s.loadingID;
}

struct State {
    std::optional<RunRecording> last;
    // The run being recorded.
    bool recording = false;
    RunRecording draft;
    // The watch.
    bool watching = false;
    bool leaving = false;
    std::optional<RunRecording> pending;  // waits for its scene to be built
    std::int64_t frames = 0;              // of the recording being played
    int recordedScore = 0;
    ProfileCopy saved;
    std::optional<RunRecording> queued;
};
State g;
const eng::StaticReset resetState([] { g = State{}; });

eng::InputTape& Tape() { return eng::Engine::Current().Get<eng::InputTape>(); }

void Finish() {
    eng::Engine::Current().scenes().RemoveSceneLoaded(&g);
    eng::Prefs::EndScratch();
    if (comunication* p = comunication::InfoControl) g.saved.Into(*p);
    g.watching = false;
    g.leaving = false;
    g.pending.reset();
    eng::Log::Info("Watch over: the player's profile and store are as they were");
}

}  // namespace

int RunWatch::SceneBuilding(int sceneIndex, int level) {
    eng::InputTape& tape = Tape();
    if (g.watching && g.pending && !g.leaving && g.pending->start.sceneIndex == sceneIndex) {
        eng::Random::Restore(g.pending->random);
        tape.StartPlayback(g.pending->input);
        g.frames = g.pending->input.frames;
        g.recordedScore = g.pending->score;
        const int recordedLevel = g.pending->start.trackLevel;
        g.pending.reset();
        eng::Log::Info("Watch: playing a run of " + numtext::Num(static_cast<int>(g.frames)) + " frames");
        return recordedLevel;
    }
    if (g.watching) return level;
    g.draft = RunRecording{};
    g.draft.random = eng::Random::Save();
    g.draft.start = StartOf(nullptr, sceneIndex, level);
    tape.StartRecording();
    g.recording = true;
    return level;
}

void RunWatch::RunStarting() {
    if (!g.recording) return;
    g.draft.start = StartOf(comunication::InfoControl, g.draft.start.sceneIndex, g.draft.start.trackLevel);
}

void RunWatch::RunEnded(int score, bool newBestScore) {
    if (g.watching) {
        eng::Log::Info("Watch: the run ended at frame " + numtext::Num(static_cast<int>(Tape().framesPlayed())) + " of " +
                       numtext::Num(static_cast<int>(g.frames)) + ", score " + numtext::Num(score) + " (recorded " +
                       numtext::Num(g.recordedScore) + ")");
        return;
    }
    if (!g.recording) return;
    g.recording = false;
    g.draft.input = Tape().StopRecording();
    g.draft.score = std::max(score, 0);
    g.last = std::move(g.draft);
    g.draft = RunRecording{};
    const std::string text = g.last->Text();
    eng::Log::Info("Run recorded: " + numtext::Num(static_cast<int>(g.last->input.frames)) + " frames in " +
                   numtext::Num(static_cast<int>(text.size())) + " characters");
    if (text.size() > RunRecording::kMaxTextBytes) return;  // too long to read back: not kept
    eng::Prefs::Batch batch;
    eng::Prefs::SetString(run_watch_keys::kLastRun, text);
    if (newBestScore) eng::Prefs::SetString(run_watch_keys::kBestRun, text);
}

void RunWatch::RunGone() {
    if (!g.recording) return;
    g.recording = false;
    Tape().StopRecording();
    g.draft = RunRecording{};
}

const RunRecording* RunWatch::last() { return g.last ? &*g.last : nullptr; }

bool RunWatch::Begin(const RunRecording& recording) {
    comunication* p = comunication::InfoControl;
    if (!p || g.watching) return false;
    RunGone();
    g.saved = ProfileCopy::Of(*p);
    eng::Prefs::BeginScratch();
    PutStart(recording.start, *p);
    g.watching = true;
    g.leaving = false;
    g.pending = recording;
    eng::Engine::Current().scenes().AddSceneLoaded(&g, [](const std::string&, int, eng::LoadSceneMode) {
        if (g.leaving) Finish();
    });
    eng::Log::Info("Watch: a recorded run of level " + numtext::Num(recording.start.playerLevel) + ", scene " +
                   numtext::Num(recording.start.sceneIndex));
    eng::Time::timeScale = 1.f;
    LoadingScreenManager::LoadScene(scene_index::LoadingTo(recording.start.sceneIndex));
    return true;
}

bool RunWatch::watching() { return g.watching; }

bool RunWatch::playing() { return g.watching && !g.leaving && eng::Engine::HasCurrent() && Tape().playing(); }

bool RunWatch::finished() { return playing() && Tape().playbackDone(); }

void RunWatch::Leave() {
    if (!g.watching || g.leaving) return;
    Tape().StopPlayback();
    g.leaving = true;
    eng::Log::Info("Watch left");
    eng::Time::timeScale = 1.f;
    LoadingScreenManager::LoadScene(scene_index::LoadingTo(scene_index::kGarage));
}

bool RunWatch::Queue(std::string_view text, std::string& why) {
    auto rec = RunRecording::FromText(text, why);
    if (!rec) return false;
    g.queued = std::move(rec);
    return true;
}

bool RunWatch::queued() { return g.queued.has_value(); }

void RunWatch::BeginQueued() {
    if (!g.queued || !comunication::InfoControl) return;
    RunRecording rec = std::move(*g.queued);
    g.queued.reset();
    Begin(rec);
}
