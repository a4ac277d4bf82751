/*
 * Carries out what episode characters do to objects. Each action first checks that object and
 * character share one of the instance's own fields, then the object's flags, the character's state
 * and the distance. On refusal only the acting character is answered; on success the object's cell
 * or carry links change, the whole field is told, and the instance's hook runs last. Keeper on the
 * object and KeepObject on the character point at each other, and the paths that end a carry clear
 * both.
 */
#include "places/episode/episode_object_actions.h"

#include <cstdlib>

#include "places/episode/episode_instance.h"
#include "protocol/messages/episode_packets.h"
#include "protocol/result_codes.h"
#include "world/chara/chara.h"
#include "world/field/episode_object.h"
#include "world/field/field.h"

namespace {

// The null check on the object's field comes first, so an object with no field never counts as
// sharing a null field with a character.
bool OnSameField(const TEpisodeInstance& instance, const TEpisodeObject& object, const TChara& chara) {
  return object.Field && object.Field == chara.Field && instance.OwnsField(object.Field);
}

// Square reach, each axis on its own: from (5,5), cell (7,3) is within kObjectReach and (8,5) is
// not.
bool WithinReach(const TChara& chara, int x, int y) {
  return std::abs(int(chara.Point().X) - x) <= kObjectReach && std::abs(int(chara.Point().Y) - y) <= kObjectReach;
}

bool FreeCell(TField& field, int x, int y) { return field.CanMove(x, y) && !field.IsAnybodyThere(x, y); }

void SetCell(TEpisodeObject& object, int x, int y) {
  object.X = float(x);
  object.Y = float(y);
}
}  // namespace

void PushObject(TEpisodeInstance& instance, TEpisodeObject& object, TChara& chara) {
  auto refuse = [&] { chara.SendPacket(MakePacket<TMsgGamePushObjectAns>(chara.ID, object.ObjectID, kRcFailure, 0, 0)); };
  if (!object.CanPush || object.Keeper || !OnSameField(instance, object, chara) || chara.CurrentHP() <= 0)
    return refuse();
  TMapPoint from = chara.Point();
  int ox = object.CellX(), oy = object.CellY();
  int dx = ox - int(from.X), dy = oy - int(from.Y);
  // Only an orthogonal neighbour is pushed. Character (4,4) and object (5,4) give dx 1, dy 0 and a
  // target of (6,4); a diagonal neighbour sums to 2 and is refused.
  if (std::abs(dx) + std::abs(dy) != 1) return refuse();
  int tx = ox + dx, ty = oy + dy;
  TField& field = *object.Field;
  if (!FreeCell(field, tx, ty)) return refuse();
  SetCell(object, tx, ty);
  field.SendPacketToAll(MakePacket<TMsgGamePushObjectAns>(chara.ID, object.ObjectID, kRcSuccess, uint16_t(tx), uint16_t(ty)),
                        nullptr);
  // The pusher already has its success answer, so the stop notice goes to everyone else on the
  // field.
  field.SendPacketToAll(MakePacket<TMsgGameStopPushObjectNtf>(chara.ID, object.ObjectID), &chara);
  // The character takes the cell the object left, (5,4) in the example, and faces the push
  // direction.
  chara.SetPoint({uint16_t(ox), uint16_t(oy)});
  chara.SetDir({dx, dy});
  instance.OnPushObject(chara, object);
}

void TakeUpObject(TEpisodeInstance& instance, TEpisodeObject& object, TChara& chara) {
  if (!object.CanTake || object.Keeper || chara.KeepObject || !OnSameField(instance, object, chara) ||
      chara.CurrentHP() <= 0 || !WithinReach(chara, object.CellX(), object.CellY())) {
    chara.SendPacket(MakePacket<TMsgGameTakeUpObjectAns>(chara.ID, object.ObjectID, kRcFailure));
    return;
  }
  // Both links are set together; KeepObject on the character is what the take-up check and a
  // forced drop look at.
  object.Keeper = &chara;
  chara.KeepObject = &object;
  object.Field->SendPacketToAll(MakePacket<TMsgGameTakeUpObjectAns>(chara.ID, object.ObjectID, kRcSuccess), nullptr);
  instance.OnTakeUpObject(chara, object);
}

void TakeDownObject(TEpisodeInstance& instance, TEpisodeObject& object, TChara& chara, int x, int y, bool forced) {
  TField* field = object.Field;
  if (forced) {
    // A forced drop takes (x, y) as given, with no reach, owner or free-cell check and no hook;
    // only an object without a field is left alone.
    if (!field) return;
    SetCell(object, x, y);
    field->SendPacketToAll(MakePacket<TMsgGameTakeDownObjectAns>(chara.ID, object.ObjectID, kRcSuccess,
                                                                 uint16_t(object.CellX()), uint16_t(object.CellY())),
                           nullptr);
    // The keeper's link is cleared only while it still points at this object, so a different
    // object it now holds stays held.
    if (object.Keeper && object.Keeper->KeepObject == &object) object.Keeper->KeepObject = nullptr;
    object.Keeper = nullptr;
    return;
  }
  // OnSameField runs before FreeCell, so field is known to be non-null when it is dereferenced.
  if (object.Keeper != &chara || chara.KeepObject != &object || !OnSameField(instance, object, chara) ||
      !WithinReach(chara, x, y) || !FreeCell(*field, x, y)) {
    chara.SendPacket(MakePacket<TMsgGameTakeDownObjectAns>(chara.ID, object.ObjectID, kRcFailure,
                                                          uint16_t(object.CellX()), uint16_t(object.CellY())));
    return;
  }
  SetCell(object, x, y);
  field->SendPacketToAll(
      MakePacket<TMsgGameTakeDownObjectAns>(chara.ID, object.ObjectID, kRcSuccess, uint16_t(x), uint16_t(y)), nullptr);
  // The hook runs before the links are cleared, so it still sees this character as Keeper.
  instance.OnTakeDownObject(chara, object);
  object.Keeper = nullptr;
  chara.KeepObject = nullptr;
}

void DamageObject(TEpisodeInstance& instance, TEpisodeObject& object, int32_t value, TChara& chara) {
  if (!object.CanDestroy || object.CurrentHp <= 0 || !object.Field || !instance.OwnsField(object.Field)) return;
  // HP 3 hit for 5 drops to 0 and is destroyed; HP 3 hit for 3 or for 1 drops to 2.
  if (value > object.CurrentHp)
    object.CurrentHp = 0;
  else
    object.CurrentHp -= 1;
  if (object.CurrentHp > 0) return;
  // The field is told first, the hook runs while the object is still on its field, and only then
  // is it removed.
  object.Field->SendPacketToAll(MakePacket<TMsgGameDestroyObjectNtf>(object.ObjectID), nullptr);
  instance.OnDestroyObject(chara, object);
  ReserveDelete(object);
}

void ReserveDelete(TEpisodeObject& object) {
  // The carrier lets go before removal, so no character keeps pointing at an object that is off
  // the field.
  if (object.Keeper && object.Keeper->KeepObject == &object) object.Keeper->KeepObject = nullptr;
  object.Keeper = nullptr;
  if (object.Field) object.Field->Remove(object);
}
