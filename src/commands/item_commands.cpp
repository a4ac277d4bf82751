/*
 * Hands items and TAFF to the caller's character. Each command checks that the type exists in the
 * world's item tables, adds to the matching list of the character, marks it modified and sends a
 * get-item notice listing only what was really added. Counted items go through AddCounted, which
 * stops at the 32-bit ceiling; equipment is added one piece per argument. TAFF changes are
 * reported by the difference they made, and a chat line repeats the amount as typed.
 */
#include "commands/item_commands.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "commands/args.h"
#include "data/items/item_code.h"
#include "places/game_world.h"
#include "protocol/messages/command_packets.h"
#include "protocol/messages/npc_packets.h"

using enum TCommandCategory;

const TCommandDecl TBeItemCmd::kDecl = {.ClassName = "TBeItemCmd", .Parent = &TCommand::kDecl,
                                        .Name = "beitem", .Category = ccGet,
                                        .Info = "装備系アイテムを入手する.",
                                        .Syntax = "beitem beitemid [beitemid beitemid...]"};

const TCommandDecl TCoItemCmd::kDecl = {.ClassName = "TCoItemCmd", .Parent = &TCommand::kDecl,
                                        .Name = "coitem", .Category = ccGet,
                                        .Info = "消費系アイテムを入手する.", .Syntax = "coitem coitemid [count]"};

const TCommandDecl TEnItemCmd::kDecl = {.ClassName = "TEnItemCmd", .Parent = &TCommand::kDecl,
                                        .Name = "enitem", .Category = ccGet,
                                        .Info = "強化系アイテムを入手する.", .Syntax = "enitem enitemid [count]"};

const TCommandDecl TTaffCmd::kDecl = {.ClassName = "TTaffCmd", .Parent = &TCommand::kDecl,
                                      .Name = "taff", .Category = ccGet,
                                      .Info = "指定した額のTAFFを入手する.", .Syntax = "taff value"};

namespace {

constexpr int32_t kTaffGotText = 965;  // the client's "got <amount> TAFF" line

// Adds up to `count` of a counted item type (consumable or enhancement item), stopping where the
// held count would pass the largest 32-bit number; the amount added, 0 when none.
template <class TList>
int32_t AddCounted(TList& list, int32_t type, int32_t count) {
  // The count already held, or 0 when the type is not in the list yet.
  int index = list.IndexOfItemType(type);
  int32_t held = index >= 0 ? list[index].Count : 0;
  // With 2147483600 held and 100 asked, the room left is 47, so 47 are added; a negative held
  // count is treated as 0.
  int32_t added = std::min(count, std::numeric_limits<int32_t>::max() - std::max(held, 0));
  // A count of 0 or less adds nothing, and a failing IncItem is reported as nothing added.
  if (added <= 0 || list.IncItem(type, added) < 0) return 0;
  return added;
}

}  // namespace

void TBeItemCmd::Execute(const TArgs& args) {
  TChara& chara = Chara();
  const TItemTables& tables = World().Data().Items;
  std::vector<TItemLine> got;
  for (int i = 0; i < args.Count(); ++i) {
    int32_t type = 0;
    // Non-numeric arguments and types missing from the equipment table are skipped, not reported.
    if (!args.TryToInt(i, type) || !tables.BeItems.Find(type)) continue;
    int index = chara.BeItemList.Add(type);
    // A failed Add skips that piece; the rest of the arguments are still tried.
    if (index < 0) continue;
    // The equipment line carries the new piece's ID where counted items carry a count.
    got.push_back({MakeItemCode(icEquipment, type), chara.BeItemList[index].ID});
  }
  // Nothing added means no save mark and no notice.
  if (got.empty()) return;
  chara.MarkModified();
  Caller()->ReplyPacket(MakePacket<TMsgGameGetItemNtf>(got));
}

void TCoItemCmd::Execute(const TArgs& args) {
  TChara& chara = Chara();
  int32_t type = 0;
  if (!args.TryToInt(0, type) || !World().Data().Items.CoItems.Find(type)) return;
  // Without a count argument, one is added.
  int32_t added = AddCounted(chara.CoItemList, type, args.ToIntDef(1, 1));
  if (added <= 0) return;
  chara.MarkModified();
  Caller()->ReplyPacket(MakePacket<TMsgGameGetItemNtf>(std::vector<TItemLine>{{MakeItemCode(icConsumable, type), added}}));
}

void TEnItemCmd::Execute(const TArgs& args) {
  TChara& chara = Chara();
  int32_t type = 0;
  if (!args.TryToInt(0, type) || !World().Data().Items.EnItems.Find(type)) return;
  int32_t added = AddCounted(chara.EnItemList, type, args.ToIntDef(1, 1));
  if (added <= 0) return;
  chara.MarkModified();
  Caller()->ReplyPacket(MakePacket<TMsgGameGetItemNtf>(std::vector<TItemLine>{{MakeItemCode(icEnhancement, type), added}}));
}

void TTaffCmd::Execute(const TArgs& args) {
  if (!CheckArgCount(args, 1)) return;
  int32_t value = 0;
  if (!args.TryToInt(0, value)) return;
  TChara& chara = Chara();
  // Taken before any change, so the notice below can carry the real difference: 50 held before and
  // 0 after gives -50.
  int64_t old = chara.Taff;
  // A loss larger than the money held empties it; a gain stops at the ceiling.
  chara.AddTaff(value);
  chara.TakeTaff(std::min<int64_t>(-int64_t(value), chara.Taff));
  chara.MarkModified();
  // The client adds the notice's amount to what it shows: it is told what really changed.
  Caller()->ReplyPacket(MakePacket<TMsgGameUpdateHandMoneyNtf>(chara.Taff - old));
  // The chat line repeats argument 0 as typed, not the amount that really changed.
  Caller()->ReplyPacket(MakePacket<TMsgGameChatNtf>(TChatSpeaker{}, TChatTextColor::ctcRed, 0, kTaffGotText,
                                                    std::vector<std::string>{args.GetItem(0)}, std::string()));
}
