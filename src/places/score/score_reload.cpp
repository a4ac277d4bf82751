#include "places/score/score_reload.h"

#include <memory>
#include <utility>
#include <vector>

#include "places/game_world.h"
#include "places/lobby/episode_gate.h"
#include "places/score/score_loader.h"
#include "protocol/messages/npc_packets.h"
#include "protocol/messages/object_packets.h"
#include "protocol/messages/trigger_action_packets.h"
#include "world/chara/chara.h"
#include "world/chara/wire_records.h"
#include "world/field/field.h"
#include "world/monster/generator.h"

namespace {

constexpr int32_t kObjectTypeEpisodeGate = 2;
constexpr int32_t kObjectTypeVMachine = 3;
constexpr uint8_t kLobbyOpen = 1;

// The characters whose client shows the field's objects: standing on it in the normal state with
// the field loaded. One still loading is sent the new objects when it reports the field loaded.
std::vector<TChara*> Watchers(const TField& field) {
  std::vector<TChara*> watchers;
  for (const auto& [id, chara] : field.CharaList())
    if (chara->FieldState() == TFieldState::fsNormal && chara->Field == &field && !chara->IsFieldLoading)
      watchers.push_back(chara);
  return watchers;
}

void SendToAll(const std::vector<TChara*>& watchers, const IKelPacket& packet) {
  for (TChara* chara : watchers) chara->SendPacket(packet);
}

void SendRemovals(const TField& field, const std::vector<TChara*>& watchers) {
  for (const auto& object : field.FieldObjectList) SendToAll(watchers, MakePacket<TMsgObjectDestroyNtf>(object->ID));
  for (const auto& npc : field.NpcList) SendToAll(watchers, MakePacket<TMsgGameNpcDeleteNtf>(npc->ID));
  for (const auto& [id, gate] : field.WarpGateList)
    SendToAll(watchers, TMsgGameTriggerActionNtf::CreateRemoveWarpGate(gate->ID));
}

void SendCreations(const TField& field, const std::vector<TChara*>& watchers) {
  for (const auto& object : field.FieldObjectList) {
    SendToAll(watchers, MakePacket<TMsgObjectCreateNtf>(FieldObjectInfoOf(*object)));
    if (object->ObjectType == kObjectTypeEpisodeGate)
      SendToAll(watchers, MakePacket<TMsgLobbyStateNtf>(object->ID, kLobbyOpen));
  }
  for (const auto& npc : field.NpcList)
    SendToAll(watchers, MakePacket<TMsgGameNpcCreateNtf>(npc->ID, npc->ShellID, npc->Point.X, npc->Point.Y, npc->Dir));
  for (const auto& [id, gate] : field.WarpGateList)
    SendToAll(watchers, TMsgGameTriggerActionNtf::CreateWarpGate(WarpGateInfoOf(*gate)));
}

// A link into an action of one of the field's old NPCs moves to the action of the same ID and kind
// on the new NPC of the same ID, or lapses when there is none. A link into another NPC's action
// (a special-phone NPC, another field's NPC) is left as it is.
template <class TAction>
void Relink(std::weak_ptr<const TAction>& link, const TNpcList& oldNpcs, const TNpcList& newNpcs) {
  std::shared_ptr<const TAction> old = link.lock();
  if (!old) return;
  for (const auto& owner : oldNpcs)
    for (const auto& action : owner->Actions) {
      if (action.get() != old.get()) continue;
      link.reset();
      if (std::shared_ptr<TNpc> npc = newNpcs.FindByID(owner->ID))
        for (const auto& candidate : npc->Actions)
          if (auto* same = dynamic_cast<const TAction*>(candidate.get()); same && candidate->ID == old->ID) {
            link = std::shared_ptr<const TAction>(npc, same);
            break;
          }
      return;
    }
}

void RelinkNpcs(TChara& chara, const TNpcList& oldNpcs, const TNpcList& newNpcs) {
  if (std::shared_ptr<TNpc> old = chara.TalkNpc.lock())
    for (const auto& npc : oldNpcs)
      if (npc == old) chara.TalkNpc = newNpcs.FindByID(old->ID);
  Relink(chara.EnterShop, oldNpcs, newNpcs);
  Relink(chara.EnterSkill, oldNpcs, newNpcs);
  Relink(chara.ShownDialog, oldNpcs, newNpcs);
}

// A character at a vending machine stays at the new machine of the same SubID, else leaves it.
void RelinkVMachine(TChara& chara, const std::vector<std::unique_ptr<TFieldObject>>& oldObjects,
                    const TField& field) {
  if (!chara.EnterVMachineID) return;
  std::optional<int32_t> successor;
  for (const auto& old : oldObjects) {
    // (a kept gate has left the list)
    if (!old || old->ID != *chara.EnterVMachineID || old->ObjectType != kObjectTypeVMachine) continue;
    for (const auto& object : field.FieldObjectList)
      if (object->SubID == old->SubID && object->ObjectType == kObjectTypeVMachine) {
        successor = object->ID;
        break;
      }
  }
  chara.EnterVMachineID = successor;
}

// The episode gates of the old objects hand their lobbies on. A gate with a lobby and no
// successor of its SubID is kept on the field (with a new object ID), so its lobby and rooms
// never lose their gate while characters may be in them.
void HandOverLobbies(TField& field, std::vector<std::unique_ptr<TFieldObject>>& oldObjects) {
  const size_t fresh = field.FieldObjectList.Count();  // kept gates go after the new objects
  for (auto& old : oldObjects) {
    auto* oldGate = dynamic_cast<TEpisodeGate*>(old.get());
    if (!oldGate) continue;
    TEpisodeGate* newGate = nullptr;
    for (size_t i = 0; i < fresh && !newGate; ++i)
      if (auto* gate = dynamic_cast<TEpisodeGate*>(&field.FieldObjectList[i]); gate && gate->SubID == oldGate->SubID)
        newGate = gate;
    if (newGate) TakeOverLobby(*oldGate, *newGate);
    else if (oldGate->Lobby) field.Add(std::move(old));
  }
}

}  // namespace

void TakeOverLobby(TEpisodeGate& oldGate, TEpisodeGate& newGate) { std::swap(oldGate.Lobby, newGate.Lobby); }

int TGameWorld::ReloadScores() {
  FLock.AssertHeld();
  std::vector<std::vector<TChara*>> watchers;
  for (const auto& field : FFields) {
    watchers.push_back(Watchers(*field));
    SendRemovals(*field, watchers.back());
  }

  int failed = 0;
  for (const auto& field : FFields) {
    std::vector<std::unique_ptr<TFieldObject>> oldObjects = field->FieldObjectList.TakeAll();
    TNpcList oldNpcs = field->NpcList;  // keeps the old NPCs alive while links move
    // A generator that never started holds what a failed reading left; it is read afresh. A
    // running one is kept: its monsters count back into it.
    if (auto* generator = dynamic_cast<TGenerator*>(field->Generator.get()); generator && !generator->Initialized())
      field->Generator = std::make_unique<TGenerator>(*field, &FSettings);
    failed += LoadScore(*field, FRoot / "score" / field->Code(), FData);
    HandOverLobbies(*field, oldObjects);
    OpenGateLobbies(*field);  // gates new to the field
    // Characters in a lobby, a room or an episode are left alone: a link of theirs into a
    // replaced NPC lapses, and their vending machine link went when they left the field.
    for (const auto& [id, chara] : field->CharaList()) {
      if (chara->FieldState() != TFieldState::fsNormal) continue;
      RelinkNpcs(*chara, oldNpcs, field->NpcList);
      RelinkVMachine(*chara, oldObjects, *field);
    }
  }
  failed += FLibrary.LoadFromFolder(FRoot / "score" / "lib");

  for (size_t i = 0; i < FFields.Count(); ++i) SendCreations(FFields[i], watchers[i]);
  return failed;
}
