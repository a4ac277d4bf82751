// Talking to NPCs: the action runner (dialogs, shops, windows, messages, warps, bus rides and
// scripts, with jumps followed in a loop under the request's guard) and the three talking
// operations the school service calls (talk, dialog answer, talk end), plus the special phone.
// Free functions over the character; all messages go to the talking character. Under the global
// lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TChara;
class TNpc;
class TNpcList;
struct TNpcEnv;

// Runs the action named `name` of the NPC for the character, following script jumps to other
// actions until one ends, `startTime` (the arrival of the request) being the guard's start.
// Errors reach the player as "NpcScriptError: %s" in red and the error log.
void RunNpcAction(TChara& chara, const std::shared_ptr<TNpc>& npc, const std::string& name, uint32_t startTime,
                  const TNpcEnv& env);

// A talk request: the NPC of that ID on the character's field, if any, becomes TalkNpc and runs
// its initial action (or answers the action end when it has none).
void NpcTalk(TChara& chara, int32_t npcID, const TNpcEnv& env);
// A dialog answer (selection with bit 31 already inverted). Taken only for the dialog this
// character was last shown by its TalkNpc.
void NpcDialogAnswer(TChara& chara, int32_t actionID, int32_t selection, const TNpcEnv& env);
void NpcTalkEnd(TChara& chara);
// A special phone call: 7002222 and 7002727 reach the first and second NPC of the list. True when
// the NPC's initial action exists and was run; false after the not-in-service line.
bool SpecialPhoneCall(TChara& chara, int32_t number, const TNpcList& phones, const TNpcEnv& env);
