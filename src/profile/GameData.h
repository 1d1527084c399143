#pragma once
// The save record: what of the profile outlives the process, as one JSON object.
#include <array>
#include <map>
#include <string>

#include "platform/json/JsonRecord.h"
#include "profile/PowerUps.h"

class GameData : public eng::JsonRecord {
public:
    std::string rewardAdTimeDate_SR;
    std::string lastPlayTimeDate_SR;
    int playerLevel_SR = 0;
    int qualityLevel_SR = 0;
    float totalArmour_SR = 0.f;
    // By the row of kPowerUps, each stored under its row's savedAs.
    std::array<int, kPowerUpCount> powerUpCounts_SR{};
    int totalGemCount_SR = 0;
    int totalFuelCount_SR = 0;
    int carIndex_SR = 0;
    int catagoryID_SR = 0;
    float masterVolume_SR = 0.f;
    bool isVibration_SR = false;
    bool isTiltControl_SR = false;
    std::map<int, int> unlockChecks_SR;

    void Describe(eng::RecordFields& fields) override;
};
