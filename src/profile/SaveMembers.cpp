/*
 * Keeps one table of the save record's members and runs the JSON description, the save copy and
 * the load copy as walks over it. A row pairs a GameData field with a profile field of the same
 * type, and std::visit picks the accessor for that type. Saving copies profile to record
 * unchecked; loading goes the other way and applies the row's rule before the value reaches the
 * profile. The tables are constant, so the walks share no changing state.
 */
#include "profile/SaveMembers.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <variant>

#include "platform/app/Application.h"
#include "platform/json/JsonRecord.h"
#include "platform/log/Log.h"
#include "profile/GameData.h"
#include "profile/Numbers.h"
#include "profile/comunication.h"

namespace save_record {
namespace {

// Both member pointers share T, so a row joining fields of different types does not compile. The
// argument's type selects the side; the const overload lets CopyFromProfile take its profile as
// const.
template <class T>
struct Binding {
    T GameData::*record;
    T comunication::*live;
    T& In(GameData& d) const { return d.*record; }
    T& In(comunication& p) const { return p.*live; }
    const T& In(const comunication& p) const { return p.*live; }
};

// A power-up's count: the element of its row in both arrays.
struct PowerUpCount {
    std::size_t row;
    int& In(GameData& d) const { return d.powerUpCounts_SR[row]; }
    int& In(comunication& p) const { return p.powerUpCounts[row]; }
    const int& In(const comunication& p) const { return p.powerUpCounts[row]; }
};

// What a loaded value may be; the record holds what a hostile or older file put there. Counts
// stop at zero, a level at one (level 0 has no mission), the quality at the levels there are.
enum class Rule { Any, Range, Date };

// Rules act by type in CopyIntoProfile: Date on string rows, Range on int and float rows, power-up
// counts included. On other types a rule has no effect, and min and max are read only under Range.
struct Member {
    const char* name;
    std::variant<Binding<int>, Binding<float>, Binding<bool>, Binding<std::string>, Binding<std::map<int, int>>,
                 PowerUpCount>
        field;
    Rule rule = Rule::Any;
    double min = 0.0, max = 0.0;
};

// A double holds the largest int exactly, so the cast back in BringIntoRange gives the same int.
constexpr double kMaxInt = std::numeric_limits<int>::max();

// In the record's declaration order: these, one count per power-up, then kAfterPowerUps.
const Member kBeforePowerUps[] = {
    {"rewardAdTimeDate_SR", Binding<std::string>{&GameData::rewardAdTimeDate_SR, &comunication::rewardAdTimeDate},
     Rule::Date},
    {"lastPlayTimeDate_SR", Binding<std::string>{&GameData::lastPlayTimeDate_SR, &comunication::lastPlayTimeDate},
     Rule::Date},
    {"playerLevel_SR", Binding<int>{&GameData::playerLevel_SR, &comunication::playerLevel}, Rule::Range, 1, kMaxInt},
    {"qualityLevel_SR", Binding<int>{&GameData::qualityLevel_SR, &comunication::qualityLevel}, Rule::Range, 0,
     eng::QualitySettings::kLevels - 1},
    {"totalArmour_SR", Binding<float>{&GameData::totalArmour_SR, &comunication::totalArmour}},
};

// Row 0 of kPowerUps, for example, becomes a member stored as totalTurtleCount_SR that uses index
// 0 in both count arrays.
const std::array<Member, kPowerUpCount> kPowerUpMembers = [] {
    std::array<Member, kPowerUpCount> out{};
    for (std::size_t id = 0; id < out.size(); ++id)
        out[id] = {kPowerUps[id].savedAs, PowerUpCount{id}, Rule::Range, 0, kMaxInt};
    return out;
}();

const Member kAfterPowerUps[] = {
    {"totalGemCount_SR", Binding<int>{&GameData::totalGemCount_SR, &comunication::totalGemCount}, Rule::Range, 0,
     kMaxInt},
    {"totalFuelCount_SR", Binding<int>{&GameData::totalFuelCount_SR, &comunication::totalFuelCount}, Rule::Range, 0,
     kMaxInt},
    {"carIndex_SR", Binding<int>{&GameData::carIndex_SR, &comunication::carID}},
    {"catagoryID_SR", Binding<int>{&GameData::catagoryID_SR, &comunication::catID}},
    {"masterVolume_SR", Binding<float>{&GameData::masterVolume_SR, &comunication::MasterVolume}, Rule::Range, 0, 1},
    {"isVibration_SR", Binding<bool>{&GameData::isVibration_SR, &comunication::isVibration}},
    {"isTiltControl_SR", Binding<bool>{&GameData::isTiltControl_SR, &comunication::isTiltControl}},
    {"unlockChecks_SR", Binding<std::map<int, int>>{&GameData::unlockChecks_SR, &comunication::unlockChecks}},
};

template <class F>
void ForEachMember(F&& f) {
    for (const Member& m : kBeforePowerUps) f(m);
    for (const Member& m : kPowerUpMembers) f(m);
    for (const Member& m : kAfterPowerUps) f(m);
}

// A date text is some twenty characters ("12/31/9999 11:59:59 PM"); a far longer one is no date,
// and whoever fails to read it later would quote it whole in the log.
constexpr std::size_t kMaxDateText = 64;

// Judges length alone: 64 characters pass, 65 are refused. A refused text is overwritten with the
// profile's own, so the copy that follows in CopyIntoProfile leaves the profile's date as it was.
bool RefuseOverlongDate(const Member& m, std::string& text, const std::string& own) {
    if (text.size() <= kMaxDateText) return false;
    eng::Log::Warning(std::string("JSON record: member '") + m.name + "' must be a date text, not " +
                      eng::Log::Quote(text) + "; the profile keeps its own value");
    text = own;
    return true;
}

template <class T>
void BringIntoRange(const Member& m, T& v) {
    // A player level of 0 becomes 1 and a volume of 1.5 becomes 1; a value on a limit passes
    // without a log line.
    const T clamped = std::clamp(v, static_cast<T>(m.min), static_cast<T>(m.max));
    if (clamped == v) return;
    eng::Log::Warning(std::string("The save record's ") + m.name + " is " + numtext::Num(v) + ", outside " +
                      numtext::Num(static_cast<T>(m.min)) + " to " + numtext::Num(static_cast<T>(m.max)) +
                      "; it loads as " + numtext::Num(clamped));
    v = clamped;
}

}  // namespace

void Describe(GameData& data, eng::RecordFields& fields) {
    ForEachMember([&](const Member& m) { std::visit([&](const auto& b) { fields.Field(m.name, b.In(data)); }, m.field); });
}

void CopyFromProfile(const comunication& profile, GameData& data) {
    ForEachMember([&](const Member& m) { std::visit([&](const auto& b) { b.In(data) = b.In(profile); }, m.field); });
}

bool CopyIntoProfile(GameData& data, comunication& profile) {
    bool refused = false;
    ForEachMember([&](const Member& m) {
        std::visit(
            [&](const auto& b) {
                auto& v = b.In(data);
                using T = std::decay_t<decltype(v)>;
                // The branch is chosen at compile time, since each helper accepts only its own
                // types. The |= does not short-circuit, so a second overlong date is still
                // replaced after a first refusal.
                if constexpr (std::is_same_v<T, std::string>) {
                    if (m.rule == Rule::Date) refused |= RefuseOverlongDate(m, v, b.In(profile));
                } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float>) {
                    if (m.rule == Rule::Range) BringIntoRange(m, v);
                }
                // Strings and the map are moved out, so the record's values must not be relied on
                // after this call.
                b.In(profile) = std::move(v);
            },
            m.field);
    });
    return refused;
}

}  // namespace save_record
