/*
 * Runs two state machines over one shared State. An ordinary run goes SceneBuilding, RunStarting,
 * then RunEnded, which keeps the draft, or RunGone, which drops it. A watch goes Begin,
 * SceneBuilding, Leave, and then Finish once the next scene has loaded. Both use the same input
 * tape, so a scene built during a watch never starts a recording.
 */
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
#include "profile/GameData.h"
#include "profile/Numbers.h"
#include "profile/SaveMembers.h"
#include "profile/comunication.h"

namespace {

// Everything the profile holds, so a watch can hand it back exactly: its save record, through
// the record's own member table (a member added there is covered here too), and the run's
// start, which the record does not keep.
struct ProfileCopy {
    GameData record;
    int loadingID = 0, missionOvertakes = 0, missionGems = 0;
    float missionArmour = 0.f;

    // The four values the record does not keep are read straight from the profile; the rest come
    // through the record's member copy.
    static ProfileCopy Of(const comunication& p) {
        ProfileCopy c{{}, p.loadingID, p.missionOvertakes, p.missionGems, p.missionArmour};
        save_record::CopyFromProfile(p, c.record);
        return c;
    }
    // A live profile's values are already in their ranges: the record's copy-in keeps them as
    // they were (and says nothing).
    void Into(comunication& p) {
        save_record::CopyIntoProfile(record, p);
        p.loadingID = loadingID;
        p.missionOvertakes = missionOvertakes;
        p.missionGems = missionGems;
        p.missionArmour = missionArmour;
    }
};

// Brings the numbers into the ranges RunRecording sets, so a track level of 0 is kept as 1 and an
// armour of 1.5 as 1. Without a profile only the scene and track level are filled and the other
// fields keep their defaults.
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
    s.loadingID = std::clamp(p->loadingID, 0, LoadingScreenManager::kBackgrounds - 1);
    return s;
}

// Leaves out the scene index and the track level: Begin loads the scene by the first, and
// SceneBuilding answers the second.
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
    // Only meaningful while `recording` is true; it is moved into `last` or cleared when the
    // recording ends.
    RunRecording draft;
    // The watch.
    bool watching = false;
    // Set by Leave and cleared by Finish: the watched scene may still be running in between, so
    // the profile is not yet restored.
    bool leaving = false;
    std::optional<RunRecording> pending;  // waits for its scene to be built
    std::int64_t frames = 0;              // of the recording being played
    int recordedScore = 0;
    ProfileCopy saved;
    std::optional<RunRecording> queued;
};
// Its address is also the key under which the scene-loaded listener is added and removed.
State g;
const eng::StaticReset resetState([] { g = State{}; });

eng::InputTape& Tape() { return eng::Engine::Current().Get<eng::InputTape>(); }

// Leaves `last` and `queued` alone, so both outlive a watch.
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
    // The `leaving` test keeps a watch that was left before its scene was built from starting to
    // play.
    if (g.watching && g.pending && !g.leaving && g.pending->start.sceneIndex == sceneIndex) {
        eng::Random::Restore(g.pending->random);
        // Frames, score and level are read out first, because the input is moved away and
        // `pending` is then emptied.
        g.frames = g.pending->input.frames;
        g.recordedScore = g.pending->score;
        const int recordedLevel = g.pending->start.trackLevel;
        tape.StartPlayback(std::move(g.pending->input));
        g.pending.reset();
        eng::Log::Info("Watch: playing a run of " + numtext::Num(static_cast<int>(g.frames)) + " frames");
        return recordedLevel;
    }
    // A further scene built during a watch is neither played nor recorded.
    if (g.watching) return level;
    g.draft = RunRecording{};
    // Saved before the scene draws any random numbers, so that restoring it at the same point
    // repeats the same draws.
    g.draft.random = eng::Random::Save();
    g.draft.start = StartOf(nullptr, sceneIndex, level);
    tape.StartRecording();
    g.recording = true;
    return level;
}

void RunWatch::RunStarting() {
    if (!g.recording) return;
    // Passes the draft's own scene and track level back in, so only the values read from the
    // profile are replaced.
    g.draft.start = StartOf(comunication::InfoControl, g.draft.start.sceneIndex, g.draft.start.trackLevel);
}

// During a watch it only logs the outcome beside the recorded one; neither `last` nor the stored
// recordings change.
void RunWatch::RunEnded(int score, bool newBestScore) {
    if (g.watching) {
        eng::Log::Info("Watch: the run ended at frame " + numtext::Num(static_cast<int>(Tape().framesPlayed())) + " of " +
                       numtext::Num(static_cast<int>(g.frames)) + ", score " + numtext::Num(score) + " (recorded " +
                       numtext::Num(g.recordedScore) + ")");
        return;
    }
    if (!g.recording) return;
    // Cleared here, so the RunGone that comes with the scene's end finds nothing to drop.
    g.recording = false;
    g.draft.input = Tape().StopRecording();
    g.draft.score = std::max(score, 0);
    g.last = std::move(g.draft);
    g.draft = RunRecording{};
    const std::string text = g.last->Text();
    eng::Log::Info("Run recorded: " + numtext::Num(static_cast<int>(g.last->input.frames)) + " frames in " +
                   numtext::Num(static_cast<int>(text.size())) + " characters");
    // Only the stored copies are skipped; last() still answers this run.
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

// Points into the shared state: the next kept run overwrites what it refers to.
const RunRecording* RunWatch::last() { return g.last ? &*g.last : nullptr; }

// Also refuses while another watch is under way, which would otherwise save the watched start as
// the player's own profile.
bool RunWatch::Begin(RunRecording recording) {
    comunication* p = comunication::InfoControl;
    if (!p || g.watching) return false;
    // Ends any recording in progress, so the tape is free for playback.
    RunGone();
    // Must come before PutStart, which overwrites these values.
    g.saved = ProfileCopy::Of(*p);
    eng::Prefs::BeginScratch();
    PutStart(recording.start, *p);
    g.watching = true;
    g.leaving = false;
    // Copied out because `recording` is moved from on the next line.
    const int playerLevel = recording.start.playerLevel, sceneIndex = recording.start.sceneIndex;
    g.pending = std::move(recording);
    // Called for every scene loaded, but acts only on the first one after Leave.
    eng::Engine::Current().scenes().AddSceneLoaded(&g, [](const std::string&, int, eng::LoadSceneMode) {
        if (g.leaving) Finish();
    });
    eng::Log::Info("Watch: a recorded run of level " + numtext::Num(playerLevel) + ", scene " +
                   numtext::Num(sceneIndex));
    eng::Time::timeScale = 1.f;
    LoadingScreenManager::LoadScene(scene_index::LoadingTo(sceneIndex));
    return true;
}

bool RunWatch::watching() { return g.watching; }

// Asks for a current engine before Tape(), which needs one.
bool RunWatch::playing() { return g.watching && !g.leaving && eng::Engine::HasCurrent() && Tape().playing(); }

// Only starts the way out; a second call does nothing.
void RunWatch::Leave() {
    if (!g.watching || g.leaving) return;
    Tape().StopPlayback();
    g.leaving = true;
    eng::Log::Info("Watch left");
    eng::Time::timeScale = 1.f;
    LoadingScreenManager::LoadScene(scene_index::LoadingTo(scene_index::kGarage));
}

// A text that does not read leaves an earlier queued recording in place; one that reads replaces
// it.
bool RunWatch::Queue(std::string_view text, std::string& why) {
    auto rec = RunRecording::FromText(text, why);
    if (!rec) return false;
    g.queued = std::move(rec);
    return true;
}

// Without a profile the recording stays queued for a later call.
void RunWatch::BeginQueued() {
    if (!g.queued || !comunication::InfoControl) return;
    RunRecording rec = std::move(*g.queued);
    g.queued.reset();
    Begin(std::move(rec));
}
