/*
 * Pairs each stored member name with its field, giving reading and writing one shared list; after
 * a renamed string, records already saved lack that member, and Load then keeps the profile's own
 * value for it.
 */
#include "profile/GameData.h"

void GameData::Describe(eng::RecordFields& f) {
    f.Field("rewardAdTimeDate_SR", rewardAdTimeDate_SR);
    f.Field("lastPlayTimeDate_SR", lastPlayTimeDate_SR);
    f.Field("playerLevel_SR", playerLevel_SR);
    f.Field("qualityLevel_SR", qualityLevel_SR);
    f.Field("totalArmour_SR", totalArmour_SR);
    f.Field("totalParachuteCount_SR", totalParachuteCount_SR);
    f.Field("totalTurtleCount_SR", totalTurtleCount_SR);
    f.Field("totalGemCount_SR", totalGemCount_SR);
    f.Field("totalFuelCount_SR", totalFuelCount_SR);
    f.Field("carIndex_SR", carIndex_SR);
    f.Field("catagoryID_SR", catagoryID_SR);
    f.Field("masterVolume_SR", masterVolume_SR);
    f.Field("isVibration_SR", isVibration_SR);
    f.Field("isTiltControl_SR", isTiltControl_SR);
    f.Field("unlockChecks_SR", unlockChecks_SR);
}
