// The attack and skill requests as the school and the attraction service both handle them: the
// world carries them out on the request, which it fills with each target's result (the answers
// go to the attacker's area).
// Free functions over the request read; under the global lock.
#pragma once

#include "protocol/messages/attack_requests.h"

class TChara;
class TGameData;

// 31001: ignored without a weapon; otherwise the character faces the main target and attacks.
void HandleAttackReq(TAttackRequest request, TChara& chara, const TGameData& data);
// 31011: the character faces the main target and uses the skill.
void HandleSkillActiveReq(TSkillActiveRequest request, TChara& chara, const TGameData& data);
