/*
 * Passes the record's JSON description on to the member table in save_record.
 */
#include "profile/GameData.h"

#include "profile/SaveMembers.h"

void GameData::Describe(eng::RecordFields& f) { save_record::Describe(*this, f); }
