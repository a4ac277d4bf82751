// Rows of the episode table (db/EpisodeDetail.txt): an episode's kind (2 lets players fight each
// other), required level and the bounds of party size and team count. Owned by TEpisodeDB in
// TGameData; read-only after loading.
#pragma once

#include "data/column_binding.h"
#include "data/kel_db.h"

struct TEpisodeData {
  int32_t ID = 0;
  int32_t Kind = 0;
  int32_t RequiredLevel = 0;
  int32_t MinUserCount = 0;
  int32_t MaxUserCount = 0;
  int32_t MinTeamCount = 0;
  int32_t MaxTeamCount = 0;

  static const TColumnList<TEpisodeData>& Columns();
};

class TEpisodeDB : public TKelDB<TEpisodeData> {
 public:
  // Index of the first row with that ID, or -1.
  int IndexOf(int32_t id) const;
  const TEpisodeData* Find(int32_t id) const;
};
