#include "profile/comunication.h"

#include "audio/SoundManager.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/json/JsonRecord.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/core/StaticReset.h"
#include "profile/Numbers.h"
#include "profile/GameData.h"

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
    if (InfoControl == this) InfoControl = nullptr;
}

void comunication::Start() {
    eng::Application::SetTargetFrameRate(kTargetFrameRate);
    eng::Application::SetScreenNeverSleeps(true);
    eng::Culture::SetCurrent(kCulture);
    eng::QualitySettings::SetQualityLevel(qualityLevel, true);
    eng::SceneObject* first = object()->child(0);
    audioMgr = first ? first->GetComponent<SoundManager>() : nullptr;

    if (!InfoControl) {
        object()->world().DontDestroyOnLoad(object());
        InfoControl = this;
        for (int c = 0; c < kCategories; ++c)
            eng::Prefs::SetString(car_unlock::Key(c, 0), car_unlock::UnlockedValue(c, 0));
        Load();
        return;
    }
    if (InfoControl != this) {
        object()->world().Destroy(object());
        eng::Log::Info("Warrning: Destroied other Infocontrol");
    }
}

void comunication::Load() {
    std::string text = eng::Prefs::GetString(fileName, "");
    if (text.empty()) {
        eng::Log::Info("no data file found yet!");
        return;
    }
    GameData data;
    std::string error;
    if (!eng::Json::FromJson(text, data, error)) {
        eng::Log::Error(error);
        unreadableRecord_ = std::move(text);
        return;
    }
    catID = data.catagoryID_SR;
    carID = data.carIndex_SR;
    playerLevel = data.playerLevel_SR;
    qualityLevel = data.qualityLevel_SR;
    MasterVolume = data.masterVolume_SR;
    isVibration = data.isVibration_SR;
    isTiltControl = data.isTiltControl_SR;
    unlockChecks = std::move(data.unlockChecks_SR);
    totalParachuteCount = data.totalParachuteCount_SR;
    totalTurtleCount = data.totalTurtleCount_SR;
    totalGemCount = data.totalGemCount_SR;
    totalFuelCount = data.totalFuelCount_SR;
    totalArmour = data.totalArmour_SR;
    lastPlayTimeDate = std::move(data.lastPlayTimeDate_SR);
    rewardAdTimeDate = std::move(data.rewardAdTimeDate_SR);
}

void comunication::Save() {
    GameData data;
    data.rewardAdTimeDate_SR = rewardAdTimeDate;
    data.lastPlayTimeDate_SR = lastPlayTimeDate;
    data.playerLevel_SR = playerLevel;
    data.qualityLevel_SR = qualityLevel;
    data.totalArmour_SR = totalArmour;
    data.totalParachuteCount_SR = totalParachuteCount;
    data.totalTurtleCount_SR = totalTurtleCount;
    data.totalGemCount_SR = totalGemCount;
    data.totalFuelCount_SR = totalFuelCount;
    data.carIndex_SR = carID;
    data.catagoryID_SR = catID;
    data.masterVolume_SR = MasterVolume;
    data.isVibration_SR = isVibration;
    data.isTiltControl_SR = isTiltControl;
    data.unlockChecks_SR = unlockChecks;
    if (!unreadableRecord_.empty()) {
        eng::Prefs::SetString(profile_keys::kUnreadableRecord, unreadableRecord_);
        eng::Log::Warning("The save record could not be read; its old text is kept under \"" +
                          std::string(profile_keys::kUnreadableRecord) + "\"");
        unreadableRecord_.clear();
    }
    eng::Prefs::SetString(fileName, eng::Json::ToJson(data));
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
    out.Field("totalParachuteCount", totalParachuteCount);
    out.Field("totalTurtleCount", totalTurtleCount);
    out.Field("catID", catID);
    out.Field("carID", carID);
    out.Field("MasterVolume", MasterVolume);
    out.Field("isVibration", isVibration);
    out.Field("isTiltControl", isTiltControl);
    out.Field("qualityLevel", qualityLevel);
    out.Field("loadingID", loadingID);
}
