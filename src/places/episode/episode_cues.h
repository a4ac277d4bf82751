// Steps the scripted episodes share beyond the plain ones of episode_steps.h: an NPC's appearance
// and the field an episode acts on for a character. Free functions; under the global lock.
#pragma once

#include <cstdint>

#include "protocol/kel_packet.h"

class TChara;
class TEpisodeInstance;
class TField;

// The NPC appears at a cell, facing dir.
IKelPacket NpcCreatePacket(int32_t npcID, int32_t shellType, uint16_t x, uint16_t y, int32_t dir);
// The character's field when it is one of the instance's and the character is still inside;
// otherwise the instance's field with the fallback ID (a delayed step whose character has left
// still runs on the instance's own field, never outside it). Null when the instance has neither.
TField* EpisodeFieldOf(TEpisodeInstance& instance, const TChara* chara, int32_t fallbackFieldID);
