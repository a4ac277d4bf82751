/*
 * Dispatches the developer's test command on its first argument: a table maps each sub-command
 * name to the argument count it demands and a lambda that does the work. The lambdas capture the
 * caller's character, the caller and the arguments by reference, so the table is rebuilt on every
 * call and used only while Execute runs. Most sub-commands send one test packet back to the caller
 * alone; a few change the character (move interval, HP, skills, state) or reach the area or the
 * whole field. Arguments after the name are read from index 1 on, with the constants below as
 * defaults or fixed values.
 */
#include "commands/debug_command.h"

#include <functional>
#include <map>

#include "commands/args.h"
#include "data/items/item_code.h"
#include "places/game_world.h"
#include "protocol/messages/combat_packets.h"
#include "protocol/messages/command_packets.h"
#include "protocol/messages/entry_packets.h"
#include "protocol/messages/episode_packets.h"
#include "protocol/messages/notice_packets.h"
#include "protocol/messages/npc_packets.h"
#include "protocol/messages/trigger_action_packets.h"
#include "world/accounts/chara_db.h"
#include "world/chara/wire_records.h"
#include "world/field/episode_object.h"
#include "world/field/field.h"
#include "world/monster/monster.h"

const TCommandDecl TDebugCmd::kDecl = {.ClassName = "TDebugCmd", .Parent = &TCommandAdmin::kDecl,
                                       .Name = "debug", .Info = "デバッグ用コマンドを実行する.",
                                       .Syntax = "debug cmdname [...]"};

namespace {

// Defaults for a movie's wait, a message's kind and a trigger's kind when the argument is missing
// or not a number; the values after them are fixed test data for trigger0 and getbeitem.
constexpr int32_t kDefaultMovieWait = 7000;
constexpr int32_t kDefaultMessageKind = 2;
constexpr int32_t kDefaultTriggerKind = 24;
constexpr int32_t kTestObjectID = 45;
constexpr int32_t kTestEquipmentType = 110002;
constexpr int32_t kTestConsumableTypes[] = {39001, 10005};
constexpr int32_t kTestMoney = 100;

}  // namespace

void TDebugCmd::Execute(const TArgs& args) {
  TChara& chara = Chara();
  ICommandCaller& caller = *Caller();
  using TSub = std::function<void()>;
  // Each sub-command with the argument count it needs (0: any).
  const std::map<std::string, std::pair<int, TSub>> subs = {
      {"move", {0, [&] {
         int32_t id = 0;
         // Nothing happens without a field or a numeric id, and an id not in the field's monster
         // list is ignored.
         if (!chara.Field || !args.TryToInt(1, id)) return;
         auto it = chara.Field->MonsterList().find(id);
         if (it != chara.Field->MonsterList().end()) it->second->MoveTo(chara.Point().X, chara.Point().Y);
       }}},
      {"gradeup", {0, [&] { caller.ReplyPacket(MakePacket<TMsgGameGradeUpNtf>(chara.Grade + 1)); }}},
      {"demo", {0, [&] {
         int32_t id = 0;
         if (!args.TryToInt(1, id)) return;
         // The wait is argument 2, falling back to kDefaultMovieWait; a resume notice is sent
         // right after the movie.
         caller.ReplyPacket(TMsgGameTriggerActionNtf::CreateMovie(id, args.ToIntDef(2, kDefaultMovieWait)));
         caller.ReplyPacket(MakePacket<TMsgGameEpisodePlayResumeNtf>());
       }}},
      {"eraseobj", {2, [&] { caller.ReplyPacket(MakePacket<TMsgGameEraseObjectNtf>(args.ToIntDef(1, 0))); }}},
      {"interval", {2, [&] {
         // A non-number keeps the current interval, and the notice and reply are still sent with
         // it.
         chara.MoveInterval = args.ToIntDef(1, chara.MoveInterval);
         caller.ReplyPacket(MakePacket<TMsgGameMoveIntervalNtf>(chara.MoveInterval));
         ReplyFmt(TChatTextColor::ctcRed, "移動間隔を%dに変更.", chara.MoveInterval);
       }}},
      {"damage", {0, [&] {
         // Asks for a damage of one less than the current HP, then tells the client whatever HP
         // results.
         chara.Damage(chara.CurrentHP() - 1, nullptr);
         caller.ReplyPacket(MakePacket<TMsgGameSetHpNtf>(chara.CurrentHP()));
       }}},
      {"hp", {0, [&] { ReplyFmt(TChatTextColor::ctcRed, "CurrentHP: %d", chara.CurrentHP()); }}},
      {"getbeitem", {0, [&] {
         // Shown only: nothing is added to the character.
         std::vector<TItemLine> lines = {{kTaffItemCode, kTestMoney},
                                         {MakeItemCode(icEquipment, kTestEquipmentType), World().ItemSerials().NextBeItemSerial()}};
         // Each consumable type gets a count of 1, while the equipment line carries a fresh serial
         // where the others carry a count.
         for (int32_t type : kTestConsumableTypes) lines.push_back({MakeItemCode(icConsumable, type), 1});
         caller.ReplyPacket(MakePacket<TMsgGameUpdateItemNtf>(lines));
       }}},
      {"getskill", {2, [&] {
         int32_t type = 0;
         // The skill table is searched only when argument 1 is a number.
         const TSkillDesc2Data* row = args.TryToInt(1, type) ? World().Data().SkillLevels.Find(type) : nullptr;
         if (!row) return;  // an unknown type adds nothing
         // The table row itself is kept in the skill list, then the character is marked for
         // saving.
         chara.SkillList.push_back(row);
         chara.MarkModified();
         caller.ReplyPacket(MakePacket<TMsgGameNpcBuySkillAns>(1, std::vector<int32_t>{row->ItemType}, 0));
       }}},
      {"psvefx", {3, [&] {
         caller.ReplyPacket(MakePacket<TMsgGamePassiveEffectNtf>(uint8_t(args.ToIntDef(1, 0)), args.ToIntDef(2, 0)));
       }}},
      {"state", {2, [&] {
         chara.SetState(args.ToIntDef(1, 0));
         ReplyFmt(TChatTextColor::ctcRed, "State: %d", chara.State());
       }}},
      {"nick", {0, [&] {
         // Lists every character the world holds, not only those near the caller.
         for (const auto& account : World().Charas())
           ReplyFmt(TChatTextColor::ctcRed, "Name: %s Nick: %s", account->Name, account->Nick());
       }}},
      {"attraction", {0, [&] {
         TAttractionTestChara shown{chara.ID,
                                    chara.Name,
                                    uint8_t(chara.Sex),
                                    uint8_t(chara.Grade),
                                    uint8_t(chara.Weapon ? chara.Weapon->GetWeaponType() : 0),
                                    chara.TelNumber,
                                    chara.Point().X,
                                    chara.Point().Y,
                                    chara.CurrentHP(),
                                    chara.MaxHP()};
         // The packets of the test sequence are sent in the order the sequence returns them.
         for (const IKelPacket& packet : AttractionEntryTestSequence(shown)) caller.ReplyPacket(packet);
       }}},
      {"effect", {3, [&] {
         caller.ReplyPacket(MakePacket<TMsgGameEffectNtf>(args.ToIntDef(1, 0), chara.ID, args.ToIntDef(2, 0)));
       }}},
      {"message", {4, [&] {
         // Argument 1 is the kind and arguments 2 and 3 the two texts, so the count of 4 includes
         // the sub-command name.
         caller.ReplyPacket(MakePacket<TMsgGameMessageNtf>(args.GetItem(2), args.GetItem(3),
                                                           args.ToIntDef(1, kDefaultMessageKind)));
       }}},
      {"trigger", {2, [&] {
         caller.ReplyPacket(MakePacket<TMsgGameTriggerActionNtf>(args.ToIntDef(1, kDefaultTriggerKind),
                                                                 std::initializer_list<int32_t>{}));
       }}},
      {"trigger0", {0, [&] {
         if (!chara.Field) return;
         TEpisodeObject& object = chara.Field->AddEpisodeObj(chara.Point().X, chara.Point().Y, kTestObjectID,
                                                             kTestObjectID, 0, 0, 0, 0, 0, 0, 0, 0, true);
         // Places a test object at the caller's cell and announces it to everyone on the field,
         // not only to the caller.
         chara.Field->SendPacketToAll(TMsgGameTriggerActionNtf::CreateObject(EpisodeObjectInfoOf(object)), nullptr);
       }}},
      {"trigger9", {0, [&] {
         // Sent to the area around the character, unlike the other trigger tests, which reach the
         // caller only.
         chara.SendPacketToArea(MakePacket<TMsgGameTriggerActionNtf>(
                                    9, std::initializer_list<int32_t>{chara.ID, chara.Point().X, chara.Point().Y}),
                                nullptr);
       }}},
      {"triggerD", {0, [&] {
         caller.ReplyPacket(MakePacket<TMsgGameTriggerActionNtf>(
             13, std::initializer_list<int32_t>{chara.ID, chara.Point().X, chara.Point().Y}));
       }}},
      {"trigger2C", {0, [&] {
         caller.ReplyPacket(MakePacket<TMsgGameTriggerActionNtf>(0x2C, std::initializer_list<int32_t>{1, 0, 1}));
       }}},
  };
  // No argument or an unknown name ends the command silently.
  if (args.Count() == 0) return;
  auto it = subs.find(args.GetItem(0));
  if (it == subs.end()) return;
  auto& [count, run] = it->second;
  // The count includes the name: "debug state 5" has 2 arguments, as state demands; a count of 0
  // skips the check.
  if (count != 0 && !CheckArgCount(args, count)) return;
  run();
}
