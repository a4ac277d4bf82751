/*
 * Forwards each character rule to the character's own EpisodeInstance and does nothing for a
 * character outside any episode.
 */
#include "places/episode/episode_rules.h"

#include "places/episode/episode_instance.h"
#include "places/episode/episode_object_actions.h"
#include "world/chara/chara.h"

void TEpisodeRules::LetGo(TChara& chara) {
  if (chara.EpisodeInstance) chara.EpisodeInstance->LeaveCharacter(chara);
}

void TEpisodeRules::Leave(TChara& chara, const std::function<void()>& leaveField) {
  TEpisodeInstance* episode = chara.EpisodeInstance;
  // The character is released while still on its field, so a carried object is dropped there. The
  // others are told only after the field is left, and only when the character was inside rather
  // than merely arriving.
  bool wasInside = episode && episode->ReleaseCharacter(chara);
  leaveField();
  if (wasInside) episode->AnnounceLeave(chara);
}

TFieldList* TEpisodeRules::Fields(const TChara& chara) {
  return chara.EpisodeInstance ? &chara.EpisodeInstance->FieldList() : nullptr;
}

// Characters may hit each other only where the room allows it, and only until the episode is
// cleared: the fight is over once the party has won.
bool TEpisodeRules::FightsAllowed(const TChara& chara) {
  const TEpisodeInstance* episode = chara.EpisodeInstance;
  return episode && episode->RoomInfo().CanPK && !episode->Cleared();
}

void TEpisodeRules::DamageObject(TChara& attacker, TEpisodeObject& object, int32_t value) {
  // The global scope selects the free function from the object actions, not this member.
  if (attacker.EpisodeInstance) ::DamageObject(*attacker.EpisodeInstance, object, value, attacker);
}

void TEpisodeRules::DropCarried(TChara& chara) {
  if (chara.EpisodeInstance && chara.KeepObject)
    TakeDownObject(*chara.EpisodeInstance, *chara.KeepObject, chara, chara.Point().X, chara.Point().Y, true);
}

void TEpisodeRules::Fell(TChara& fallen, TChara& attacker) {
  if (fallen.EpisodeInstance) fallen.EpisodeInstance->OnCharacterDied(fallen, attacker);
}
