// TNpc and its actions: a non-player character on a field (or behind a special phone number)
// with named actions (dialogs with choices, shops, skill shops, the enhancement windows,
// messages, warps, bus rides and scripts), read from the "npc" element of the score files.
// NPCs are held by shared pointers (field NPC list, special-phone list) so that the links a
// character keeps into them (TChara's TalkNpc, EnterShop, EnterSkill, ShownDialog) are weak and
// never dangle when a field's NPCs are rebuilt. Definitions never change by play. Used under the
// global lock.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/points.h"
#include "world/npc/npc_script.h"
#include "world/npc/script_value.h"

class TField;
class TNpc;
class TGameData;

class TNpcAction {
 public:
  virtual ~TNpcAction() = default;
  int32_t ID = 0;
  std::string Name;
};

using TNpcActionList = std::vector<std::unique_ptr<TNpcAction>>;

enum class TNpcDialogSelectionOperator : uint8_t { soNone, soSet, soInc, soDec };

struct TNpcDialogSelection {
  std::string Next;
  TScoreText Text;
  TNpcDialogSelectionOperator Op = TNpcDialogSelectionOperator::soNone;
  std::string VarName;
  TScoreConst Value;
  // Applies the variable operation; errors are EScriptException.
  void Execute(TNpcScriptContext& context) const;
};

class TNpcDialog : public TNpcAction {
 public:
  // 1..count: that selection; 101: the first; anything else: null.
  const TNpcDialogSelection* GetNextBySelectionIndex(int32_t index) const;

  int32_t NpcID = 0;
  TScoreConst CutInType;
  TScoreText Text;
  std::vector<std::unique_ptr<TNpcDialogSelection>> Selection;
  int32_t TimeOut = 0, ChoiceOnTimeOut = 0, ShowCloseButton = 0, EnableBgFrameClick = 0;
};

struct TNpcBuyItem {
  int32_t ItemType = 0;
  int32_t Category = 0;
  int64_t Price = 0;
};

class TNpcBuy : public TNpcAction {
 public:
  // The price of the first entry of that type and category, or -1.
  int64_t GetPriceByItemType(int32_t itemType, int32_t category) const;
  std::vector<TNpcBuyItem> BuyItemList;
};

// The enhancement and sell windows: each opens a window on the client by its event number.
class TNpcWindow : public TNpcAction {
 public:
  explicit TNpcWindow(int32_t event) : Event(event) {}
  int32_t Event;
};

struct TNpcSkillItem {
  int32_t IdAtk = 0;
  int64_t Price = 0;
};

class TNpcSkill : public TNpcAction {
 public:
  // The price the shop asks for the type, or -1 when it does not list it.
  int64_t PriceOf(int32_t idAtk) const;
  std::vector<TNpcSkillItem> SkillList;
};

class TNpcMessage : public TNpcAction {
 public:
  TScoreText Text;
};

class TNpcWarp : public TNpcAction {
 public:
  int32_t DestFieldID = 0;
  uint16_t DestX = 0, DestY = 0;
};

class TNpcBus : public TNpcWarp {
 public:
  int32_t School = 0;
};

class TNpcScript : public TNpcAction {
 public:
  TNpcScriptInstructions Instructions;
};

class TNpc {
 public:
  TField* Field() const { return FField; }
  void SetField(TField* field) { FField = field; }
  // The first action of that ID or name (exact), or null.
  const TNpcAction* ActionByID(int32_t id) const;
  const TNpcAction* ActionByName(const std::string& name) const;

  int32_t ID = 0;
  int32_t ShellID = 0;
  TMapPoint Point;
  uint8_t Dir = 0;
  TNpcActionList Actions;
  std::string InitAction;

 private:
  TField* FField = nullptr;
};

// NPCs in file order; shares them with the links characters hold.
class TNpcList {
 public:
  void Add(std::shared_ptr<TNpc> npc) { FItems.push_back(std::move(npc)); }
  // Index of the first NPC of that ID, or -1.
  int IndexOfID(int32_t id) const;
  std::shared_ptr<TNpc> FindByID(int32_t id) const;
  void Clear() { FItems.clear(); }
  size_t Count() const { return FItems.size(); }
  const std::shared_ptr<TNpc>& operator[](size_t i) const { return FItems[i]; }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  std::vector<std::shared_ptr<TNpc>> FItems;
};

// Reads an "npc" element; throws (TXmlValueError, EScriptException) on any error inside, so the
// caller drops the whole NPC with an element error entry.
std::shared_ptr<TNpc> ReadNpc(const pugi::xml_node& node, const TGameData& data);
// Reads the "npc" children of a root (the special-phone file) into the list; an NPC that fails
// is dropped with an element error entry.
void ReadNpcList(const pugi::xml_node& root, const TGameData& data, TNpcList& list);
