/*
 * Battle commands on the caller's own character and field. charge fills the charge points and
 * tells only the caller. spawn checks, in order, the field state, the "count" query, the monster
 * kind, the batch size, the field's spawn limit and a walkable cell, stopping with a red reply at
 * the first failure. It then adds the monsters one by one and announces each to the area around
 * it.
 */
#include "commands/battle_commands.h"

#include <algorithm>

#include "base/settings.h"
#include "commands/args.h"
#include "places/game_world.h"
#include "protocol/messages/combat_packets.h"
#include "world/chara/wire_records.h"
#include "world/field/field.h"
#include "world/monster/monster.h"

using enum TCommandCategory;

const TCommandDecl TChargeCmd::kDecl = {.ClassName = "TChargeCmd", .Parent = &TCommand::kDecl,
                                        .Name = "charge", .Category = ccBattle,
                                        .Info = "パワーゲージを1溜める.", .Syntax = "charge"};

const TCommandDecl TSpawnCmd::kDecl = {.ClassName = "TSpawnCmd", .Parent = &TCommand::kDecl,
                                       .Name = "spawn", .Category = ccBattle, .Visible = false,
                                       .Info = "指定したモンスターを召喚する.", .Syntax = "spawn typeMonster"};

namespace {
constexpr int32_t kMaxSpawnAtOnce = 50;
constexpr int32_t kDefaultSpawnType = 36;  // a first argument that is no number calls this kind
}  // namespace

void TChargeCmd::Execute(const TArgs& args) {
  TChara& chara = Chara();
  // A full gauge ends the command silently, with no packet. Otherwise the points jump straight to
  // ChargeMax and the gauge restarts at 0.
  if (chara.ChargePoint >= chara.ChargeMax) return;
  chara.ChargePoint = chara.ChargeMax;
  chara.GaugeCurrent = 0;
  Caller()->ReplyPacket(MakePacket<TMsgGameUpdateChargePointNtf>(chara.ChargePoint, chara.GaugeMax, chara.GaugeCurrent));
}

void TSpawnCmd::Execute(const TArgs& args) {
  TChara& chara = Chara();
  // Inside an episode the command returns without any reply, unlike the field checks below.
  if (chara.FieldState() == TFieldState::fsEpisode) return;  // an episode's waves are its own
  TField* field = chara.Field;
  if (chara.FieldState() != TFieldState::fsNormal || !field || !field->IsHuntField()) {
    Reply("戦闘フィールド上のみ使用できます.");
    return;
  }
  int32_t present = int32_t(field->MonsterList().size());
  // Items keep their case, so only the lower-case "count" queries. It is checked before any kind
  // lookup.
  if (args.GetItem(0) == "count") {
    ReplyFmt(TChatTextColor::ctcRed, "現在フィールド上に存在するモンスターの数は %d 体です.", present);
    return;
  }

  const THuntMonsterDB& kinds = World().Data().HuntMonsters;
  const THuntMonsterData* kind = nullptr;
  // Without arguments, the first kind in the database whose HuntFieldID equals the field's is
  // used.
  if (args.Count() == 0) {
    for (int i = 0; i < kinds.Count() && !kind; ++i)
      if (kinds[i].HuntFieldID == field->HuntFieldID()) kind = &kinds[i];
    if (!kind) {
      Reply("現在のフィールドで呼び出せるモンスターが存在しません.");
      return;
    }
  } else {
    // A first argument that is not a whole number falls back to kDefaultSpawnType instead of
    // failing.
    int32_t type = args.ToIntDef(0, kDefaultSpawnType);
    if (!(kind = kinds.Find(type))) {
      ReplyFmt(TChatTextColor::ctcRed, "存在しないモンスター定義です. (%d)", type);
      return;
    }
  }

  // A missing, non-numeric, zero or negative count becomes 1. A count above 50 is refused, not
  // clipped.
  int32_t count = std::max(args.ToIntDef(1, 1), 1);
  if (count > kMaxSpawnAtOnce) {
    ReplyFmt(TChatTextColor::ctcRed, "一度に召喚できるモンスターの数は最大 %d 体です.", kMaxSpawnAtOnce);
    return;
  }
  int32_t limit = std::max(1, World().Settings().FieldSpawnLimit);
  // Example: a limit of 30 with 28 present and count 5 gives 33 > 30, so nothing spawns and 2 is
  // reported as left.
  if (present + count > limit) {
    ReplyFmt(TChatTextColor::ctcRed, "このフィールド上に召喚できるモンスターの数は残り %d 体です.",
             std::max(0, limit - present));
    return;
  }
  // The caller's cell, or the first free neighbour when the caller stands where no monster may.
  TMapPoint cell = chara.Point();
  // HasEmptyPos runs only when the caller's own cell is not walkable, and it writes the neighbour
  // it finds into cell.
  if (!field->MData().CanMove(cell.X, cell.Y) && !field->HasEmptyPos(chara.Point(), &cell)) {
    Reply("ここには召喚できません.");
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    // Every monster in a batch goes on the same cell, and each one gets its own spawn packet and
    // id reply.
    TMonster& added = field->Add(std::make_unique<TMonster>(*field, cell.X, cell.Y, *kind));
    field->SendPacketToArea(MakePacket<TMsgGameMonSpawnNtf>(MonsterInfoOf(added)), added.Point(), nullptr);
    ReplyFmt(TChatTextColor::ctcRed, "idMonster: %d", added.Id());
  }
}
