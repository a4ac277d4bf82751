/*
 * Builds the wire records of an instance from its character list alone, so characters still
 * arriving are left out. Each list follows the order of that list, and nothing in the instance is
 * changed.
 */
#include "places/episode/episode_records.h"

#include "places/episode/episode_instance.h"
#include "world/chara/chara.h"
#include "world/chara/wire_records.h"

TEpisodeInfoRec EpisodeInfoOf(const TEpisodeInstance& instance) {
  const TEpisodeRoomInfo& room = instance.RoomInfo();
  TEpisodeInfoRec info{room.EpisodeID, room.Kind, room.CanPK, room.Title, {}};
  for (const TChara* c : instance.CharaList()) info.Players.push_back(EpisodePlayerOf(*c));
  return info;
}

// Characters of other teams are skipped; a team with nobody inside gives an empty list.
std::vector<TPlayerHpRec> TeamHpOf(const TEpisodeInstance& instance, uint8_t team) {
  std::vector<TPlayerHpRec> lines;
  for (const TChara* c : instance.CharaList())
    if (c->TeamID == team) lines.push_back({c->ID, c->CurrentHP(), c->MaxHP(), c->Grade});
  return lines;
}

std::vector<TEpisodeResultLine> EpisodeResultOf(const TEpisodeInstance& instance) {
  std::vector<TEpisodeResultLine> lines;
  for (const TChara* c : instance.CharaList())
    lines.push_back({c->ID, c->Name, c->TeamID, c->EpisodePoint, c->EpisodeRank});
  return lines;
}

std::vector<TRaceResultLine> RaceResultOf(const TEpisodeInstance& instance) {
  std::vector<TRaceResultLine> lines;
  for (const TChara* c : instance.CharaList()) lines.push_back({c->ID, c->TeamID, c->EpisodePoint});
  return lines;
}
