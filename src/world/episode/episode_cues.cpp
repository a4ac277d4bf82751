/*
 * Helpers for episode scripts: queue an NPC dialog as a trigger on the instance, build the
 * NPC-creation message, and pick the field of the instance a character is in.
 */
#include "world/episode/episode_cues.h"

#include "protocol/messages/npc_packets.h"
#include "world/chara.h"
#include "world/episode/episode_instance.h"
#include "world/episode/episode_steps.h"

void QueueDialog(TEpisodeInstance& instance, int32_t npcID, int32_t dialogID, uint32_t ticks) {
  // Zero ticks makes the trigger use NoTime(); any other count waits that many ticks first.
  auto condition = ticks == 0 ? NoTime() : AfterTicks(ticks);
  // The callback captures the instance by reference and the IDs by value. When it fires, it offers
  // the dialog to everyone before sending the dialog packet.
  instance.AddTrigger(std::make_unique<TCallTrigger>(std::move(condition), [&instance, npcID, dialogID] {
    instance.OfferDialogToAll(dialogID);
    instance.SendPacket(DialogPacket(instance, npcID, dialogID));
  }));
}

IKelPacket NpcCreatePacket(int32_t npcID, int32_t shellType, uint16_t x, uint16_t y, int32_t dir) {
  return MakePacket<TMsgGameNpcCreateNtf>(npcID, shellType, x, y, dir);
}

TField* EpisodeFieldOf(TEpisodeInstance& instance, const TChara* chara, int32_t fallbackFieldID) {
  // The character's own field is used only when the character is non-null, belongs to the instance
  // and stands in a field the instance owns. Every other case looks up fallbackFieldID.
  if (chara && instance.Contains(*chara) && instance.OwnsField(chara->Field)) return chara->Field;
  return instance.FindField(fallbackFieldID);
}
