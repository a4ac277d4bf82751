// The attack and skill requests as the school and the attraction service both handle them: the
// body is read here and the world carries them out (the answers go to the attacker's area).
// Free functions over the message being handled; under the global lock.
#pragma once

#include <cstdint>
#include <vector>

#include "protocol/messages/combat_packets.h"
#include "protocol/packet_reader.h"

class TChara;
class TGameData;

// The most target entries one request may name: the widest area skill reaches this many; the
// rest of a longer list is read and dropped.
constexpr int kMaxAttackTargets = 16;

// 31001: ignored without a weapon; otherwise the character faces the main target and attacks.
void HandleAttackReq(TPacketReader& body, TChara& chara, const TGameData& data);
// 31011: the character faces the main target and uses the skill.
void HandleSkillActiveReq(TPacketReader& body, TChara& chara, const TGameData& data);

// Reads a main target and the list of targets as the requests carry them.
void ReadAttackTargets(TPacketReader& body, TAttackTargetRec& mainTarget, std::vector<TAttackTargetRec>& targets);
