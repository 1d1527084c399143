#pragma once
// The player profile: the one live record of the player's state that every scene reads and
// writes. The first copy that starts becomes live for the whole process and survives scene
// changes; later copies remove themselves. Its saved part is one JSON record in the
// preferences store.
#include <array>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Scenes.h"
#include "platform/prefs/Prefs.h"
#include "profile/GameData.h"
#include "profile/PowerUps.h"

class SoundManager;

namespace profile_keys {
inline constexpr std::string_view kSaveRecord = "QuarvelStudio.kvq";
// A record that could not be read is kept here before the next save replaces it, so the
// player's progress can still be recovered by hand; a later one goes to "...unreadable-2" and
// on, never over an earlier copy. Nothing in the game reads them.
inline constexpr std::string_view kUnreadableRecord = "QuarvelStudio.kvq.unreadable";
}  // namespace profile_keys

// Car unlock keys: "car" + category + index, unlocked when the value is category, index and "1".
namespace car_unlock {
std::string Key(int category, int index);
std::string UnlockedValue(int category, int index);
bool IsUnlocked(int category, int index);
}  // namespace car_unlock

class comunication : public eng::Behaviour {
public:
    static inline comunication* InfoControl = nullptr;
    // The live profile's master volume; a scene without one (a bare test fixture) plays at full
    // volume.
    static float LiveMasterVolume() { return InfoControl ? InfoControl->MasterVolume : 1.f; }

private:
    std::string fileName{profile_keys::kSaveRecord};

public:
    // Found at start-up on child 0, not given by a scene: so no wiring check lists it.
    SoundManager* audioMgr = nullptr;
    int loadingID = 0;
    int missionOvertakes = 0;
    int missionGems = 0;
    float missionArmour = 0.f;
    int playerLevel = 0;
    int qualityLevel = 0;
    float MasterVolume = 0.f;
    bool isVibration = false;
    bool isTiltControl = false;
    // How many of each power-up the player owns, by its row of kPowerUps (the turtle's is the
    // row's counter, totalTurtleCount).
    std::array<int, kPowerUpCount> powerUpCounts{};
    int totalGemCount = 0;
    int totalFuelCount = 0;
    int catID = 0;
    int carID = 0;
    float totalArmour = 0.f;
    std::string lastPlayTimeDate;
    std::string rewardAdTimeDate;
    std::map<int, int> unlockChecks;

    // Stores the profile. The result says whether it reached the disk; a failure is the
    // store's to report to the player (one notice per spell of failures), and the next Save
    // simply tries again with everything the profile holds.
    eng::WriteResult Save();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Inspect(eng::Inspector& out) const override;

private:
    void Load();
    void OnSceneLoaded(const std::string& sceneName, eng::LoadSceneMode mode);

    GameData Record() const;
    static std::string AsideKey();

    // The stored record did not read (wholly or in part): the next Save first copies it, as it
    // is stored, to a key of its own (see kUnreadableRecord).
    bool keepAside_ = false;
};
