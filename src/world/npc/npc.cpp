/*
 * Reads NPC definitions from score XML into TNpc objects with typed actions, and answers the
 * lookups play makes on them. ReadNpcList calls ReadNpc for each "npc" element, and ReadNpc passes
 * each element child to ReadAction. ReadAction picks a reader by the child's name; unknown names
 * yield null and are skipped. Dialog selections carry variable operations that Execute applies to
 * a script context's variables. Action IDs come from each action's place among the NPC's children.
 */
#include "world/npc/npc.h"

#include "data/game_data.h"
#include "data/xml_file.h"

// soSet creates the variable if it is missing and stores the constant as text. soInc and soDec
// need an existing variable read as an integer. An overflowing step, such as incrementing the
// largest int64, throws before SetInt, so the variable keeps its old value.
void TNpcDialogSelection::Execute(TNpcScriptContext& context) const {
  using O = TNpcDialogSelectionOperator;
  if (Op == O::soNone) return;
  TScriptValue* value = context.Variables->GetValue(VarName);
  if (Op == O::soSet) {
    if (!value) value = &context.Variables->Add(VarName, std::string());
    value->SetStr(ScoreConstAsText(Value, *context.Variables));
    return;
  }
  if (!value) throw EScriptException("未定義の変数です. (" + VarName + ")");
  int64_t number = ScriptValueAsInteger(*value, VarName);
  int64_t result = 0;
  // The GCC/Clang builtins return true on overflow, leaving the wrapped value in result.
  bool overflow = Op == O::soInc ? __builtin_add_overflow(number, int64_t(1), &result)
                                 : __builtin_sub_overflow(number, int64_t(1), &result);
  if (overflow) throw EScriptException("整数の計算結果が範囲外です. (" + VarName + ")");
  value->SetInt(result);
}

// 101 is tested first, so it always means the first selection. With three selections, 3 gives
// Selection[2], while 0 and 4 give null.
const TNpcDialogSelection* TNpcDialog::GetNextBySelectionIndex(int32_t index) const {
  constexpr int32_t kFirstSelection = 101;  // the client's "default answer"
  if (index == kFirstSelection) return Selection.empty() ? nullptr : Selection.front().get();
  if (index >= 1 && size_t(index) <= Selection.size()) return Selection[size_t(index) - 1].get();
  return nullptr;
}

// Linear scan; on duplicates the earliest entry's price wins.
int64_t TNpcBuy::GetPriceByItemType(int32_t itemType, int32_t category) const {
  for (const auto& item : BuyItemList)
    if (item.ItemType == itemType && item.Category == category) return item.Price;
  return -1;
}

int64_t TNpcSkill::PriceOf(int32_t idAtk) const {
  for (const auto& item : SkillList)
    if (item.IdAtk == idAtk) return item.Price;
  return -1;
}

const TNpcAction* TNpc::ActionByID(int32_t id) const {
  for (const auto& action : Actions)
    if (action->ID == id) return action.get();
  return nullptr;
}

const TNpcAction* TNpc::ActionByName(const std::string& name) const {
  for (const auto& action : Actions)
    if (action->Name == name) return action.get();
  return nullptr;
}

// Linear scan in file order; duplicate IDs resolve to the first.
int TNpcList::IndexOfID(int32_t id) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->ID == id) return int(i);
  return -1;
}

// Shares ownership of the found NPC; null when the ID is absent.
std::shared_ptr<TNpc> TNpcList::FindByID(int32_t id) const {
  int index = IndexOfID(id);
  return index < 0 ? nullptr : FItems[size_t(index)];
}

namespace {

// Accepts only 0..65535. A value such as 70000 throws TXmlValueError naming the attribute.
uint16_t WordValue(const pugi::xml_node& node, const char* name) {
  int32_t value = GetRequiredInt(node, name);
  if (value < 0 || value > 0xFFFF) throw TXmlValueError(std::string("Attribute \"") + name + "\" out of range.");
  return uint16_t(value);
}

// npcid defaults to the owning NPC's ID, and the other optional attributes default to 0.
// Selections keep document order, which gives the 1-based indices GetNextBySelectionIndex uses. An
// unrecognised op leaves soNone. varname is required only with an op, and value only with set.
std::unique_ptr<TNpcDialog> ReadDialog(const pugi::xml_node& node, const TNpc& npc) {
  auto dialog = std::make_unique<TNpcDialog>();
  dialog->NpcID = GetOptionalInt(node, "npcid", npc.ID);
  dialog->CutInType = ParseScoreConst(GetRequiredValue(node, "cutin"));
  dialog->Text.LoadFromString(GetRequiredValue(node, "text"));
  dialog->TimeOut = GetOptionalInt(node, "timeout", 0);
  dialog->ChoiceOnTimeOut = GetOptionalInt(node, "choiceontimeout", 0);
  dialog->ShowCloseButton = GetOptionalInt(node, "closebutton", 0);
  dialog->EnableBgFrameClick = GetOptionalInt(node, "bgframeclick", 0);
  for (pugi::xml_node child : node.children("selection")) {
    auto selection = std::make_unique<TNpcDialogSelection>();
    selection->Next = GetOptionalValue(child, "next", "");
    selection->Text.LoadFromString(GetRequiredValue(child, "text"));
    std::string op = GetOptionalValue(child, "op", "");
    using O = TNpcDialogSelectionOperator;
    selection->Op = op == "set" ? O::soSet : op == "inc" ? O::soInc : op == "dec" ? O::soDec : O::soNone;
    if (selection->Op != O::soNone) selection->VarName = GetRequiredValue(child, "varname");
    if (selection->Op == O::soSet) selection->Value = ParseScoreConst(GetRequiredValue(child, "value"));
    dialog->Selection.push_back(std::move(selection));
  }
  return dialog;
}

// Category comes from the element name: beitem 2, coitem 3, enitem 5. Other elements, text and
// comments are skipped.
std::unique_ptr<TNpcBuy> ReadBuy(const pugi::xml_node& node) {
  auto buy = std::make_unique<TNpcBuy>();
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    std::string_view name = child.name();
    int32_t category = name == "beitem" ? 2 : name == "coitem" ? 3 : name == "enitem" ? 5 : 0;
    if (category == 0) continue;
    buy->BuyItemList.push_back({GetRequiredInt(child, "type"), category, GetRequiredInt64(child, "price")});
  }
  return buy;
}

std::unique_ptr<TNpcSkill> ReadSkillShop(const pugi::xml_node& node, const TGameData& data) {
  auto shop = std::make_unique<TNpcSkill>();
  for (pugi::xml_node child : node.children("skill")) {
    int32_t type = GetRequiredInt(child, "type");
    // The price is read before the lookup, so a missing price throws even for a row that would
    // then be skipped.
    int64_t price = GetRequiredInt64(child, "price");
    const TSkillDesc2Data* row = data.SkillLevels.Find(type);
    // Only the first level of an active skill is sold.
    if (!row || row->BaseID != type || row->SkillType == 1) continue;
    shop->SkillList.push_back({type, price});
  }
  return shop;
}

// An unknown element name returns null before its name attribute is read, so ReadNpc ignores it.
// Every recognised action requires a name.
std::unique_ptr<TNpcAction> ReadAction(const pugi::xml_node& node, const TNpc& npc, const TGameData& data) {
  std::string_view name = node.name();
  std::unique_ptr<TNpcAction> action;
  if (name == "dialog") action = ReadDialog(node, npc);
  else if (name == "buy") action = ReadBuy(node);
  else if (name == "sell") action = std::make_unique<TNpcWindow>(2);
  else if (name == "crystal") action = std::make_unique<TNpcWindow>(3);
  else if (name == "attachstone") action = std::make_unique<TNpcWindow>(9);
  else if (name == "detachstone") action = std::make_unique<TNpcWindow>(10);
  else if (name == "breakstone") action = std::make_unique<TNpcWindow>(11);
  else if (name == "buyskill") action = ReadSkillShop(node, data);
  else if (name == "message") {
    auto message = std::make_unique<TNpcMessage>();
    message->Text.LoadFromString(GetRequiredValue(node, "text"));
    action = std::move(message);
  } else if (name == "warp" || name == "bus") {
    // Both branches convert to a pointer to TNpcWarp, so the dynamic_cast recovers the bus to set
    // School.
    auto warp = name == "bus" ? std::make_unique<TNpcBus>() : std::make_unique<TNpcWarp>();
    if (auto* bus = dynamic_cast<TNpcBus*>(warp.get())) bus->School = GetRequiredInt(node, "school");
    warp->DestFieldID = GetRequiredInt(node, "idDestField");
    warp->DestX = WordValue(node, "xDest");
    warp->DestY = WordValue(node, "yDest");
    action = std::move(warp);
  } else if (name == "script") {
    auto script = std::make_unique<TNpcScript>();
    ReadInstructionBlock(node, script->Instructions);
    action = std::move(script);
  } else {
    return nullptr;
  }
  action->Name = GetRequiredValue(node, "name");
  return action;
}

}  // namespace

// x and y must fit 16 bits, and dir 0..255. The init action's name is stored as text and not
// checked against the actions read.
std::shared_ptr<TNpc> ReadNpc(const pugi::xml_node& node, const TGameData& data) {
  auto npc = std::make_shared<TNpc>();
  npc->ID = GetRequiredInt(node, "id");
  npc->ShellID = GetRequiredInt(node, "shell");
  npc->Point = TMapPoint{WordValue(node, "x"), WordValue(node, "y")};
  int32_t dir = GetRequiredInt(node, "dir");
  if (dir < 0 || dir > 0xFF) throw TXmlValueError("Attribute \"dir\" out of range.");
  npc->Dir = uint8_t(dir);
  npc->InitAction = GetRequiredValue(node, "init");
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    std::unique_ptr<TNpcAction> action = ReadAction(child, *npc, data);
    if (!action) continue;
    // The action's ID is its place among the NPC's actions; scripts are never answered by ID.
    if (!dynamic_cast<TNpcScript*>(action.get())) action->ID = int32_t(npc->Actions.size()) + 1;
    npc->Actions.push_back(std::move(action));
  }
  return npc;
}

// Each NPC is read in its own try, so one failure drops only that NPC; the rest are still added in
// order.
void ReadNpcList(const pugi::xml_node& root, const TGameData& data, TNpcList& list) {
  for (pugi::xml_node child : root.children("npc")) {
    try {
      list.Add(ReadNpc(child, data));
    } catch (const std::exception& e) {
      LogElementError(child, e.what());
    }
  }
}
