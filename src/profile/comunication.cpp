#include "profile/comunication.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "audio/SoundManager.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/json/JsonRecord.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/core/StaticReset.h"
#include "profile/Numbers.h"
#include "profile/GameData.h"
#include "profile/SaveMembers.h"

namespace {
const eng::StaticReset resetInfoControl([] { comunication::InfoControl = nullptr; });

constexpr int kTargetFrameRate = 60;
constexpr const char* kCulture = "en-US";
constexpr int kCategories = 4;  // the first car of each shop category is free
}  // namespace

namespace car_unlock {

std::string Key(int category, int index) { return "car" + numtext::Num(category) + numtext::Num(index); }

std::string UnlockedValue(int category, int index) {
    return numtext::Num(category) + numtext::Num(index) + "1";
}

bool IsUnlocked(int category, int index) {
    return eng::Prefs::GetString(Key(category, index)) == UnlockedValue(category, index);
}

}  // namespace car_unlock

void comunication::OnEnable() {
    eng::Engine::Current().scenes().AddSceneLoaded(
        this, [this](const std::string& name, int, eng::LoadSceneMode mode) { OnSceneLoaded(name, mode); });
}

void comunication::OnDisable() { eng::Engine::Current().scenes().RemoveSceneLoaded(this); }

void comunication::OnDestroy() {
    if (InfoControl == this) {
        InfoControl = nullptr;
        eng::Prefs::SetRewriter(this, nullptr);
    }
}

void comunication::Start() {
    eng::Application::SetTargetFrameRate(kTargetFrameRate);
    eng::Application::SetScreenNeverSleeps(true);
    eng::Culture::SetCurrent(kCulture);
    eng::SceneObject* first = object()->child(0);
    audioMgr = first ? first->GetComponent<SoundManager>() : nullptr;

    if (!InfoControl) {
        object()->world().DontDestroyOnLoad(object());
        InfoControl = this;
        // A store found damaged during play is replaced by a fresh one: the live profile goes in.
        eng::Prefs::SetRewriter(this, [this] { Save(); });
        for (int c = 0; c < kCategories; ++c)
            eng::Prefs::SetString(car_unlock::Key(c, 0), car_unlock::UnlockedValue(c, 0));
        Load();
        // The saved level is the one in force for the whole process; this copy's configured
        // level only stands in for a first start. Later copies leave it alone.
        eng::QualitySettings::SetQualityLevel(qualityLevel, true);
        return;
    }
    if (InfoControl != this) {
        object()->world().Destroy(object());
        eng::Log::Info("Warrning: Destroied other Infocontrol");
    }
}

GameData comunication::Record() const {
    GameData data;
    save_record::CopyFromProfile(*this, data);
    return data;
}

void comunication::Load() {
    // A row that is there but not held as text (another tool wrote it as a number or a blob)
    // is a record that cannot be read, not a missing one: it must not be replaced unkept.
    std::optional<eng::PrefEntry> row = eng::Prefs::Row(fileName);
    if (!row) {
        eng::Log::Info("no data file found yet!");
        return;
    }
    // HasKey holds for a row whose value is stored in the form its type names.
    if (row->type != "string" || !eng::Prefs::HasKey(fileName)) {
        const std::string how = row->type != "string" ? "its type is " + eng::Log::Quote(row->type)
                                                       : std::string("its value is binary");
        eng::Log::Warning("The save record \"" + fileName + "\" is not held as text (" + how +
                          "); the profile runs on its own values and the record is kept aside at the next save");
        keepAside_ = true;
        return;
    }
    std::string text = eng::Prefs::GetString(fileName, "");
    if (text.empty()) {
        eng::Log::Info("no data file found yet!");
        return;
    }
    // Members the record lacks, or holds in a form that does not read, keep the profile's own
    // (configured) values: one odd member must not cost the player the rest.
    GameData data = Record();
    std::vector<std::string> problems;
    std::string error;
    if (!eng::Json::FromJsonByMember(text, data, problems, error)) {
        eng::Log::Error(error);
        keepAside_ = true;
        return;
    }
    for (const std::string& problem : problems) eng::Log::Warning(problem + "; the profile keeps its own value");
    const bool datesRefused = save_record::CopyIntoProfile(data, *this);
    // The text as it was holds what the dropped members said; it is kept aside too.
    if (!problems.empty() || datesRefused) keepAside_ = true;
}

// The first free key of "QuarvelStudio.kvq.unreadable", "...unreadable-2", "...unreadable-3":
// a copy kept by an earlier start is never replaced by a later one.
std::string comunication::AsideKey() {
    std::string key(profile_keys::kUnreadableRecord);
    for (int n = 2; eng::Prefs::Row(key); ++n) key = std::string(profile_keys::kUnreadableRecord) + "-" + numtext::Num(n);
    return key;
}

eng::WriteResult comunication::Save() {
    GameData data = Record();
    if (keepAside_) {
        const std::string aside = AsideKey();
        const eng::WriteResult kept = eng::Prefs::CopyRow(fileName, aside);
        if (!kept && eng::Prefs::Row(fileName)) {
            // Better no save than one that destroys the only copy; the next save tries again.
            eng::Log::Error("The save record that could not be read cannot be kept under \"" + aside +
                            "\"; it is not replaced");
            return kept.ok() ? eng::WriteResult{eng::WriteProblem::Failed, false} : kept;
        }
        eng::Log::Warning("The save record that did not read in full is kept as it was under \"" + aside + "\"");
        keepAside_ = false;
    }
    return eng::Prefs::SetString(fileName, eng::Json::ToJson(data));
}

void comunication::OnSceneLoaded(const std::string& sceneName, eng::LoadSceneMode mode) {
    eng::Log::Info("<color=lime>OnSceneLoaded</color> | Scene Name: " + sceneName + " | Mode: " +
                   eng::LoadSceneModeName(mode));
}

void comunication::Inspect(eng::Inspector& out) const {
    out.Field("live", InfoControl == this);
    out.Field("playerLevel", playerLevel);
    out.Field("missionGems", missionGems);
    out.Field("missionOvertakes", missionOvertakes);
    out.Field("missionArmour", missionArmour);
    out.Field("totalGemCount", totalGemCount);
    out.Field("totalFuelCount", totalFuelCount);
    for (int id = 0; id < kPowerUpCount; ++id) out.Field(kPowerUps[id].counter, powerUpCounts[static_cast<std::size_t>(id)]);
    out.Field("catID", catID);
    out.Field("carID", carID);
    out.Field("MasterVolume", MasterVolume);
    out.Field("isVibration", isVibration);
    out.Field("isTiltControl", isTiltControl);
    out.Field("qualityLevel", qualityLevel);
    out.Field("loadingID", loadingID);
}
