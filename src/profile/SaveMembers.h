#pragma once
// The save record's members, one row each (SaveMembers.cpp): the name a member is stored
// under, where the record and the live profile hold it, and what a loaded value must be. The
// record's fields, Save's copy, Load's copy, the ranges and their warnings all come from that
// one table, so a new member is a row there and a field in GameData and in the profile. The
// power-ups' counts are rows made from the power-up table (PowerUps.h), one per power-up.
//
// A member's value for a new player is the profile's own (its scene sets it, ProfileSettings.h):
// a member the record lacks, or holds in a form that does not read, keeps it.
class GameData;
class comunication;

namespace eng {
class RecordFields;
}

namespace save_record {

// Every member, under its stored name, for the JSON record.
void Describe(GameData& data, eng::RecordFields& fields);
// The record of the live profile, as Save writes it.
void CopyFromProfile(const comunication& profile, GameData& data);
// A loaded record brought into the profile. What the file put there is made fit first: a date
// text far too long to be a date keeps the profile's own value, a number outside its range is
// brought into it; each says so in one log line. Answers whether any date was refused (the
// record is then kept aside, as one that did not read in full).
bool CopyIntoProfile(GameData& data, comunication& profile);

}  // namespace save_record
