/*
 * Gives the episode table its column map and its ID lookups, which pass the loaded rows and the ID
 * member to the shared key-search helpers.
 */
#include "data/episode_data.h"

#include "data/table_lookup.h"

const TColumnList<TEpisodeData>& TEpisodeData::Columns() {
  using T = TEpisodeData;
  // The list is built once, on the first call, and then shared by every caller; column numbers
  // that are not listed map to no member.
  static const TColumnList<T> columns = {Bind(0, &T::ID),           Bind(13, &T::Kind),
                                         Bind(14, &T::RequiredLevel), Bind(16, &T::MinUserCount),
                                         Bind(17, &T::MaxUserCount),  Bind(18, &T::MinTeamCount),
                                         Bind(19, &T::MaxTeamCount)};
  return columns;
}

int TEpisodeDB::IndexOf(int32_t id) const { return IndexOfKey(FItems, &TEpisodeData::ID, id); }

const TEpisodeData* TEpisodeDB::Find(int32_t id) const { return FindByKey(FItems, &TEpisodeData::ID, id); }
