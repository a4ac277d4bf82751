// The steps the scripted episodes are written in: an NPC's dialog with its one answer, closing
// it, objective and notice lines, sounds, the timer, and the queued forms that reach every
// character of the instance in a later update. Free functions over an instance; under the
// global lock.
#pragma once

#include <cstdint>
#include <string>

#include "protocol/kel_packet.h"

class TChara;
class TEpisodeInstance;
class TField;

constexpr int32_t kEpisodeTimerID = 801;

// The NPC's text and answer come from the episode's texts under "npc<n>.dialog<d>" and
// "npc<n>.dialog<d>.answer". The dialog is offered to whoever receives it.
IKelPacket DialogPacket(const TEpisodeInstance& instance, int32_t npcID, int32_t dialogID);
void DialogTo(TEpisodeInstance& instance, TChara& chara, int32_t npcID, int32_t dialogID);
void DialogToField(TEpisodeInstance& instance, TField& field, int32_t npcID, int32_t dialogID);
IKelPacket ClosePacket(int32_t npcID);
// The objective ("クリア条件") and notice lines, by key in the episode's texts.
IKelPacket ObjectivePacket(const TEpisodeInstance& instance, const std::string& key);
IKelPacket NoticePacket(const TEpisodeInstance& instance, const std::string& key);
IKelPacket TimerPacket(int32_t startSeconds, int32_t visibleType);

// Every character of the instance gets the packet after the ticks (the next update for 0).
void QueuePacket(TEpisodeInstance& instance, IKelPacket packet, uint32_t ticks);
// The NPC's dialog to every character of the instance after the ticks, offered to them then.
void QueueDialog(TEpisodeInstance& instance, int32_t npcID, int32_t dialogID, uint32_t ticks);
// The result (one-team or race form) after the ticks.
void QueueResult(TEpisodeInstance& instance, uint32_t ticks);
