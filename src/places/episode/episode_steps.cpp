/*
 * Builds the packets the scripted episodes send and queues them as triggers on the instance.
 * Dialog text and answer are looked up in the episode's texts by key, and sending a dialog records
 * an offer for each receiver so one reply is accepted. Each queued form adds a trigger whose
 * condition is NoTime for zero ticks and AfterTicks otherwise, acting on every character of the
 * instance when it fires.
 */
#include "places/episode/episode_steps.h"

#include "places/episode/episode_instance.h"
#include "protocol/messages/episode_packets.h"
#include "protocol/messages/notice_packets.h"
#include "protocol/messages/npc_packets.h"
#include "world/chara/chara.h"
#include "world/field/field.h"

namespace {
constexpr int32_t kCloseEvent = 1;
// A scripted dialog stays until it is answered: no time-out (the first answer stands should one
// ever run out), no close button and no closing by a click beside the window.
constexpr int32_t kTimeOut = 0, kChoiceOnTimeOut = 1, kShowCloseButton = 0, kEnableBgFrameClick = 0;
// NPC 3 with dialog 2 gives "npc3.dialog2", and its single answer is read from
// "npc3.dialog2.answer".
std::string DialogKey(int32_t npcID, int32_t dialogID) {
  return "npc" + std::to_string(npcID) + ".dialog" + std::to_string(dialogID);
}
}  // namespace

IKelPacket DialogPacket(const TEpisodeInstance& instance, int32_t npcID, int32_t dialogID) {
  std::string key = DialogKey(npcID, dialogID);
  return MakePacket<TMsgGameNpcDialogExResponseNtf>(npcID, dialogID, 0, instance.Line(key),
                                                    std::vector<std::string>{instance.Line(key + ".answer")},
                                                    kTimeOut, kChoiceOnTimeOut, kShowCloseButton, kEnableBgFrameClick);
}

void DialogTo(TEpisodeInstance& instance, TChara& chara, int32_t npcID, int32_t dialogID) {
  // The offer is recorded before the packet goes out, so the answer is accepted whenever it
  // arrives.
  instance.OfferDialog(chara, dialogID);
  chara.SendPacket(DialogPacket(instance, npcID, dialogID));
}

void DialogToField(TEpisodeInstance& instance, TField& field, int32_t npcID, int32_t dialogID) {
  // The packet is built once and sent to each character standing on the field, and each of them
  // gets its own offer.
  IKelPacket packet = DialogPacket(instance, npcID, dialogID);
  for (auto& [id, chara] : field.CharaList()) {
    instance.OfferDialog(*chara, dialogID);
    chara->SendPacket(packet);
  }
}

IKelPacket ClosePacket(int32_t npcID) { return MakePacket<TMsgGameNpcDialogEventNtf>(npcID, kCloseEvent); }

IKelPacket ObjectivePacket(const TEpisodeInstance& instance, const std::string& key) {
  return MakePacket<TMsgGameMessageNtf>(std::string("クリア条件"), instance.Line(key));
}

IKelPacket NoticePacket(const TEpisodeInstance& instance, const std::string& key) {
  return MakePacket<TMsgGameMessageNtf>(instance.Line(key));
}

IKelPacket TimerPacket(int32_t startSeconds, int32_t visibleType) {
  // Every timer packet carries kEpisodeTimerID.
  return MakePacket<TMsgGameBeginTimerNtf>(kEpisodeTimerID, startSeconds, visibleType);
}

void QueuePacket(TEpisodeInstance& instance, IKelPacket packet, uint32_t ticks) {
  auto condition = ticks == 0 ? NoTime() : AfterTicks(ticks);
  instance.AddTrigger(std::make_unique<TSendPacketTrigger>(std::move(condition), instance, std::move(packet)));
}

void QueueDialog(TEpisodeInstance& instance, int32_t npcID, int32_t dialogID, uint32_t ticks) {
  auto condition = ticks == 0 ? NoTime() : AfterTicks(ticks);
  // The instance is captured by reference, and the trigger lives in the instance's own list. The
  // offers are made when the trigger fires, so characters who entered in between are offered too.
  instance.AddTrigger(std::make_unique<TCallTrigger>(std::move(condition), [&instance, npcID, dialogID] {
    instance.OfferDialogToAll(dialogID);
    instance.SendPacket(DialogPacket(instance, npcID, dialogID));
  }));
}

void QueueResult(TEpisodeInstance& instance, uint32_t ticks) {
  auto condition = ticks == 0 ? NoTime() : AfterTicks(ticks);
  instance.AddTrigger(std::make_unique<TResultTrigger>(std::move(condition), instance));
}
