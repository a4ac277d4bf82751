/*
 * Builds the NPC-appearance notice and picks an episode step's field, preferring the character's
 * own field only while both the field and the character belong to the instance.
 */
#include "places/episode/episode_cues.h"

#include "places/episode/episode_instance.h"
#include "protocol/messages/npc_packets.h"
#include "world/chara/chara.h"

IKelPacket NpcCreatePacket(int32_t npcID, int32_t shellType, uint16_t x, uint16_t y, int32_t dir) {
  return MakePacket<TMsgGameNpcCreateNtf>(npcID, shellType, x, y, dir);
}

TField* EpisodeFieldOf(TEpisodeInstance& instance, const TChara* chara, int32_t fallbackFieldID) {
  if (chara && instance.Contains(*chara) && instance.OwnsField(chara->Field)) return chara->Field;
  return instance.FindField(fallbackFieldID);
}
