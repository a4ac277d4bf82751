/*
 * Turns NPC script XML into a tree of instruction objects and runs that tree against one
 * character. ReadInstructionBlock walks an element's children, and ReadInstruction maps each
 * lowercased tag to an instruction class; an else block is attached to the compare before it, and
 * unknown tags are skipped. At run time RunScriptBlock keeps an explicit stack of blocks. Each
 * instruction works on the context's variables, character and environment, and may name a nested
 * block (a branch, a switch case or a library function) that runs before the rest of its parent. A
 * TNpcRunGuard bounds each run by elapsed time, instruction count and open depth, and
 * TNpcScoreLibrary loads functions keyed by namespace and name and runs them through CallFunction.
 */
#include "world/npc/npc_script.h"

#include <algorithm>
#include <climits>
#include <ctime>

#include "base/ascii_text.h"
#include "base/log.h"
#include "base/random.h"
#include "base/tick.h"
#include "data/items/item_code.h"
#include "data/items/item_tables.h"
#include "data/xml_file.h"
#include "protocol/messages/chat_packets.h"
#include "protocol/messages/combat_packets.h"
#include "protocol/messages/npc_packets.h"
#include "protocol/messages/trigger_action_packets.h"
#include "world/chara/chara.h"
#include "world/field/field.h"
#include "world/field/field_list.h"
#include "world/npc/npc_env.h"

// Tests or the world can inject a clock; without one the system tick count is used, so time limits
// can be checked against a fake clock.
uint32_t TNpcEnv::Now() const { return Clock ? Clock() : TickCount(); }

namespace {

std::string Undefined(const std::string& name) { return "未定義の変数です. (" + name + ")"; }

// Only the first "%d" is replaced. For example, "(type:%d)" with value 5 becomes "(type:5)". A
// text without "%d" comes back unchanged.
std::string WithNumber(const char* text, int64_t value) {
  std::string result = text;
  size_t at = result.find("%d");
  if (at != std::string::npos) result.replace(at, 2, std::to_string(value));
  return result;
}

// Lookup for instructions that need the variable to exist already: comparisons, switch and
// arithmetic. A missing name throws the undefined-variable script error instead of creating the
// variable.
TScriptValue& Variable(TNpcScriptContext& context, const std::string& name) {
  TScriptValue* value = context.Variables->GetValue(name);
  if (!value) throw EScriptException(Undefined(name));
  return *value;
}

// Lookup for instructions that only write. A missing name is added with an empty string value, so
// set, rnd and the get instructions can create variables.
TScriptValue& VariableOrNew(TNpcScriptContext& context, const std::string& name) {
  TScriptValue* value = context.Variables->GetValue(name);
  return value ? *value : context.Variables->Add(name, std::string());
}

int64_t AsInt(const TScoreConst& value, const TNpcScriptContext& context) {
  return ScoreConstAsInteger(value, *context.Variables);
}

// Narrows a script value for APIs that take int32_t, such as item types and sound IDs. Anything
// outside the int32 range throws instead of being truncated.
int32_t AsInt32(const TScoreConst& value, const TNpcScriptContext& context) {
  int64_t number = AsInt(value, context);
  if (number < INT32_MIN || number > INT32_MAX)
    throw EScriptException("値が範囲外です. (" + std::to_string(number) + ")");
  return int32_t(number);
}

// Shared by every arithmetic path so that each overflow reports the variable involved.
[[noreturn]] void Overflow(const std::string& name) {
  throw EScriptException("整数の計算結果が範囲外です. (" + name + ")");
}

// --- Compare ---

class TNpcScriptCompare : public TNpcScriptInstruction {
 public:
  // The chosen branch is handed to RunScriptBlock through NextInstructions. The branch runs before
  // the instructions that follow the compare in its parent block.
  void Execute(TNpcScriptContext& context) const override {
    context.NextInstructions = Holds(context) ? &FInstructions : &FElseInstructions;
  }

  // The then-block, read from the compare element's own children.
  TNpcScriptInstructions FInstructions;
  // Filled later by a following else element. It stays empty when there is none, so a false test
  // then runs an empty block.
  TNpcScriptInstructions FElseInstructions;
  TNpcScriptOperator Op = TNpcScriptOperator::nsoEqual;
  std::string VarName;
  TScoreConst Value, ItemType, Amount;

 private:
  // Existence and item tests are answered first and never read VarName's value. Every other
  // operator reads the variable as an integer, so an undefined variable throws here.
  bool Holds(TNpcScriptContext& context) const {
    using O = TNpcScriptOperator;
    switch (Op) {
      case O::nsoDefined: return context.Variables->GetValue(VarName) != nullptr;
      case O::nsoNotDefined: return context.Variables->GetValue(VarName) == nullptr;
      // Only items that are not equipped count toward this test.
      case O::nsoBeItem: return context.Chara->ContainsBeItemByItemTypeWithoutEquip(AsInt32(ItemType, context));
      case O::nsoCoItem: {
        int index = context.Chara->CoItemList.IndexOfItemType(AsInt32(ItemType, context));
        // The character must hold the consumable and have at least Amount of it. For example,
        // holding 3 with an amount of 5 gives false.
        return index >= 0 && context.Chara->CoItemList[index].Count >= AsInt(Amount, context);
      }
      case O::nsoEnItem: {
        int index = context.Chara->EnItemList.IndexOfItemType(AsInt32(ItemType, context));
        return index >= 0 && context.Chara->EnItemList[index].Count >= AsInt(Amount, context);
      }
      default: break;
    }
    int64_t left = ScriptValueAsInteger(Variable(context, VarName), VarName);
    int64_t right = AsInt(Value, context);
    switch (Op) {
      case O::nsoEqual: return left == right;
      case O::nsoNotEqual: return left != right;
      case O::nsoGreaterEqual: return left >= right;
      // nsoLessEqual falls through to here, as does any other operator not listed above.
      default: return left <= right;
    }
  }
};

// --- Switch ---

struct TNpcScriptSwitchCase {
  TNpcScriptInstructions FInstructions;
  TScoreConst Value;
};

class TNpcScriptSwitch : public TNpcScriptInstruction {
 public:
  // Cases are tried in their reading order, and the first whose value equals the variable wins.
  // When no case matches, NextInstructions is left as it is.
  void Execute(TNpcScriptContext& context) const override {
    int64_t value = ScriptValueAsInteger(Variable(context, VarName), VarName);
    for (const auto& entry : FCases) {
      if (AsInt(entry->Value, context) == value) {
        context.NextInstructions = &entry->FInstructions;
        return;
      }
    }
  }

  std::vector<std::unique_ptr<TNpcScriptSwitchCase>> FCases;
  std::string VarName;
};

// --- Variables ---

class TNpcScriptHandleVariable : public TNpcScriptInstruction {
 public:
  // set and rnd may create their variable. Every other function needs an existing integer-valued
  // variable.
  void Execute(TNpcScriptContext& context) const override {
    using F = TNpcScriptFunction;
    if (Func == F::nsfSet) {
      // set always stores text, so a later numeric use depends on ScriptValueAsInteger parsing it.
      VariableOrNew(context, VarName).SetStr(ScoreConstAsText(Value, *context.Variables));
      return;
    }
    if (Func == F::nsfRnd) {
      int32_t bound = AsInt32(Value, context);
      // A bound of zero or less stores 0 without touching the random source. Otherwise the world's
      // Random->Below(bound) supplies the value.
      VariableOrNew(context, VarName).SetInt(bound > 0 ? context.Env->Random->Below(bound) : 0);
      return;
    }
    TScriptValue& target = Variable(context, VarName);
    int64_t left = ScriptValueAsInteger(target, VarName);
    int64_t result = 0;
    switch (Func) {
      case F::nsfInc:
        if (__builtin_add_overflow(left, int64_t(1), &result)) Overflow(VarName);
        break;
      case F::nsfDec:
        if (__builtin_sub_overflow(left, int64_t(1), &result)) Overflow(VarName);
        break;
      default: {
        int64_t right = AsInt(Value, context);
        if (Func == F::nsfAdd && __builtin_add_overflow(left, right, &result)) Overflow(VarName);
        if (Func == F::nsfSub && __builtin_sub_overflow(left, right, &result)) Overflow(VarName);
        if (Func == F::nsfMul && __builtin_mul_overflow(left, right, &result)) Overflow(VarName);
        // Division and modulo use C++ truncation. For example, -7 div 2 gives -3 and -7 mod 2
        // gives -1.
        if (Func == F::nsfDiv || Func == F::nsfMod) {
          if (right == 0) throw EScriptException("0で割ることはできません. (" + VarName + ")");
          // INT64_MIN / -1 cannot be represented, so it is reported as an overflow rather than
          // performed.
          if (left == INT64_MIN && right == -1) Overflow(VarName);
          result = Func == F::nsfDiv ? left / right : left % right;
        }
      }
    }
    // The result is written only after every check has passed, so a throwing instruction leaves
    // the variable unchanged.
    target.SetInt(result);
  }

  TNpcScriptFunction Func = TNpcScriptFunction::nsfSet;
  std::string VarName;
  TScoreConst Value;
};

// --- Character and system values ---

class TNpcScriptCharInfo : public TNpcScriptInstruction {
 public:
  void Execute(TNpcScriptContext& context) const override { IsRead ? Read(context) : Write(context); }

  bool IsRead = true;
  TNpcScriptCharInfoType CharInfoType = TNpcScriptCharInfoType::citName;
  std::string VarName;
  TScoreConst Value;

 private:
  // The target variable is created if it is missing. Each case copies one character value into it
  // as text or as an integer.
  void Read(TNpcScriptContext& context) const {
    const TChara& chara = *context.Chara;
    TScriptValue& target = VariableOrNew(context, VarName);
    using T = TNpcScriptCharInfoType;
    switch (CharInfoType) {
      case T::citName: target.SetStr(chara.Name); break;
      case T::citGrade: target.SetInt(chara.Grade); break;
      case T::citBlood: target.SetInt(chara.BloodType); break;
      case T::citTaff: target.SetInt(chara.Taff); break;
      case T::citSchool: target.SetInt(chara.School); break;
      case T::citSex: target.SetInt(chara.Sex); break;
      case T::citLevel: target.SetInt(chara.Level()); break;
      case T::citHp: target.SetInt(chara.CurrentHP()); break;
      case T::citMaxHp: target.SetInt(chara.MaxHP()); break;
      case T::citExp: target.SetInt(chara.Exp); break;
      case T::citMaxExp: target.SetInt(chara.MaxExp()); break;
    }
  }

  // Read-only fields are rejected before Value is evaluated, so writing to them throws even when
  // the value itself is invalid.
  void Write(TNpcScriptContext& context) const {
    TChara& chara = *context.Chara;
    using T = TNpcScriptCharInfoType;
    switch (CharInfoType) {
      case T::citName: throw EScriptException("キャラクター名は読み込み専用です.");
      case T::citBlood: throw EScriptException("血液型は読み込み専用です.");
      case T::citSchool: throw EScriptException("学校は読み込み専用です.");
      case T::citSex: throw EScriptException("性別は読み込み専用です.");
      case T::citLevel: throw EScriptException("レベルは読み込み専用です.");
      case T::citMaxHp: throw EScriptException("最大HPは読み込み専用です.");
      case T::citMaxExp: throw EScriptException("最大経験値は読み込み専用です.");
      default: break;
    }
    int64_t value = AsInt(Value, context);
    switch (CharInfoType) {
      case T::citGrade:
        // Grades outside 1 to 6 are refused. A valid grade is stored and announced with a grade-up
        // message.
        if (value < 1 || value > 6) throw EScriptException(WithNumber("学年は1～6の値以外指定できません. (%d)", value));
        chara.Grade = int32_t(value);
        chara.SendPacket(MakePacket<TMsgGameGradeUpNtf>(chara.Grade));
        break;
      case T::citTaff: {
        if (value < 0) throw EScriptException(WithNumber("Taffはマイナス値を指定できません. (%d)", value));
        int64_t old = chara.Taff;
        // The change is first tried as TakeTaff of the difference, and AddTaff of the opposite
        // difference is used when that reports false. For example, Taff 100 and a value of 30
        // calls TakeTaff(70). A value of 150 calls TakeTaff(-50), then AddTaff(50) if that fails.
        if (!chara.TakeTaff(old - value)) chara.AddTaff(value - old);
        // The hand-money message carries the change actually applied, not the new total.
        if (!context.IsStatic) chara.SendPacket(MakePacket<TMsgGameUpdateHandMoneyNtf>(chara.Taff - old));
        break;
      }
      case T::citHp:
        if (value <= 0) throw EScriptException(WithNumber("HPは0以下の値を指定できません. (%d)", value));
        // HP is capped at MaxHP, so with a MaxHP of 80 a value of 500 sets 80.
        chara.SetCurrentHP(int32_t(std::min<int64_t>(value, chara.MaxHP())));
        if (!context.IsStatic) chara.SendPacket(MakePacket<TMsgGameSetHpNtf>(chara.CurrentHP()));
        break;
      case T::citExp:
        if (value < 0) throw EScriptException(WithNumber("現在経験値はマイナス値を指定できません. (%d)", value));
        // Exp is clamped into 0 to MaxExp-1. For example, with a MaxExp of 500 a value of 800
        // stores 499.
        chara.Exp = int32_t(std::max<int64_t>(0, std::min<int64_t>(value, int64_t(chara.MaxExp()) - 1)));
        if (!context.IsStatic) chara.SendPacket(MakePacket<TMsgGameHuntCharExpUpNtf>(chara.Exp));
        break;
      default: break;
    }
    // Reached only by the writable fields; every other case has already thrown.
    chara.MarkModified();
  }
};

class TNpcScriptSysInfo : public TNpcScriptInstruction {
 public:
  void Execute(TNpcScriptContext& context) const override {
    const TNpcEnv& env = *context.Env;
    if (IsRead) {
      TScriptValue& target = VariableOrNew(context, VarName);
      // An environment without a WorldTime or PlayerCount callback reads as 0.
      if (SysInfoType == TNpcScriptSysInfoType::sitClock) target.SetInt(env.WorldTime ? env.WorldTime() : 0);
      else target.SetInt(env.PlayerCount ? env.PlayerCount() : 0);
      return;
    }
    if (SysInfoType == TNpcScriptSysInfoType::sitPlayer) throw EScriptException("接続人数は読み込み専用です.");
    int64_t value = AsInt(Value, context);
    // The world clock accepts only 0 to 3. Without a SetWorldTime callback a valid value is
    // accepted and has no effect.
    if (value < 0 || value > 3) throw EScriptException(WithNumber("時刻は0～3以外指定できません. (%d)", value));
    if (env.SetWorldTime) env.SetWorldTime(uint8_t(value));
  }

  bool IsRead = true;
  TNpcScriptSysInfoType SysInfoType = TNpcScriptSysInfoType::sitClock;
  std::string VarName;
  TScoreConst Value;
};

class TNpcScriptGetDateTime : public TNpcScriptInstruction {
 public:
  void Execute(TNpcScriptContext& context) const override {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The order of these values is the order of kDateNames, which NameOf turns into DateTimeType.
    // The array index therefore depends on that order matching.
    int values[] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
    VariableOrNew(context, VarName).SetInt(values[int(DateTimeType)]);
  }

  TNpcScriptDateTimeType DateTimeType = TNpcScriptDateTimeType::dttYear;
  std::string VarName;
};

// --- Items ---

class TNpcScriptHandleItem : public TNpcScriptInstruction {
 public:
  void Execute(TNpcScriptContext& context) const override {
    TChara& chara = *context.Chara;
    int32_t type = AsInt32(ItemType, context);
    using K = TNpcScriptHandleItemKind;
    // Builds the error for the given message with the item type filled into its "%d".
    auto missing = [&](const char* text) { return EScriptException(WithNumber(text, type)); };
    // In a static run nothing is sent. Otherwise one item line goes to the exchange message: in
    // the second list when gained, in the first when taken.
    auto report = [&](bool gained, TNpcItemLine line) {
      if (context.IsStatic) return;
      std::vector<TNpcItemLine> one{line};
      chara.SendPacket(gained ? MakePacket<TMsgGameNpcItemExchangeNtf>(std::vector<TNpcItemLine>{}, one)
                              : MakePacket<TMsgGameNpcItemExchangeNtf>(one, std::vector<TNpcItemLine>{}));
    };
    if (Kind == K::ikAddBeItem) {
      // The type is checked against the equipment tables first. The Add result is still checked,
      // since a negative index also means failure.
      if (!chara.BeItemList.Tables().BeItems.Find(type)) throw missing("存在しないアイテムです. (type:%d)");
      int index = chara.BeItemList.Add(type);
      if (index < 0) throw missing("存在しないアイテムです. (type:%d)");
      report(true, {MakeItemCode(icEquipment, type), chara.BeItemList[index].ID});
      // Equipping on add happens only in a static run.
      if (DoEquip && context.IsStatic) chara.DoEquipByIndex(index, false);
      chara.MarkModified();
      return;
    }
    if (Kind == K::ikDelBeItem) {
      TBeItem* item = nullptr;
      if (!chara.TryGetBeItemByItemTypeWithoutEquip(type, item)) throw missing("所持していないアイテムです. (type:%d)");
      // The report is sent before Delete, because the item pointer is still needed for its ID.
      report(false, {MakeItemCode(icEquipment, type), item->ID});
      chara.BeItemList.Delete(chara.BeItemList.IndexOf(item));
      chara.MarkModified();
      return;
    }
    int64_t count = AsInt(Count, context);
    // An amount of zero does nothing and sends nothing, even for an item type that does not exist.
    if (count == 0) return;
    if (count < 0) throw EScriptException(WithNumber("個数は1以上の値を指定して下さい. (%d)", count));
    bool enhancement = Kind == K::ikAddEnItem || Kind == K::ikDelEnItem;
    uint8_t category = enhancement ? icEnhancement : icConsumable;
    // Enhancement and consumable items follow the same path and differ only in the list used and
    // the item-code category.
    int index = enhancement ? chara.EnItemList.IndexOfItemType(type) : chara.CoItemList.IndexOfItemType(type);
    int64_t held = index < 0 ? 0 : (enhancement ? chara.EnItemList[index].Count : chara.CoItemList[index].Count);
    if (Kind == K::ikAddCoItem || Kind == K::ikAddEnItem) {
      // Checks the total against INT32_MAX before IncItem. For example, holding 2147483000 and
      // adding 1000 is refused.
      if (held + count > INT32_MAX) throw EScriptException(WithNumber("これ以上持つことができません. (%d)", count));
      int added = enhancement ? chara.EnItemList.IncItem(type, int32_t(count)) : chara.CoItemList.IncItem(type, int32_t(count));
      if (added < 0) throw missing("存在しないアイテムです. (type:%d)");
      report(true, {MakeItemCode(category, type), count});
    } else {
      if (index < 0) throw missing("所持していないアイテムです. (type:%d)");
      // Taking more than is held fails before anything changes, so a partial removal never
      // happens.
      if (held < count) throw EScriptException(WithNumber("指定した数のアイテムを所持していません. (%d)", count));
      report(false, {MakeItemCode(category, type), count});
      if (enhancement) chara.EnItemList.DecItemByIndex(index, int32_t(count));
      else chara.CoItemList.DecItemByIndex(index, int32_t(count));
    }
    chara.MarkModified();
  }

  TNpcScriptHandleItemKind Kind = TNpcScriptHandleItemKind::ikAddBeItem;
  TScoreConst ItemType, Count;
  bool DoEquip = false;
};

// --- Control, messages, places ---

class TNpcScriptJump : public TNpcScriptInstruction {
 public:
  void Execute(TNpcScriptContext& context) const override {
    // DoJump is set together with a null next block. A caller that does not follow jumps therefore
    // just moves on to the next instruction.
    context.DoJump = true;
    context.JumpLabel = ScoreConstAsText(LabelName, *context.Variables);
    context.NextInstructions = nullptr;
  }
  TScoreConst LabelName;
};

class TNpcScriptCall : public TNpcScriptInstruction {
 public:
  void Execute(TNpcScriptContext& context) const override {
    const std::string& name = ScoreConstAsText(Name, *context.Variables);
    // The name is a full library key, "namespace.function". A missing library or an unknown key
    // throws.
    const TNpcScoreFunction* function = context.Env->Library ? context.Env->Library->GetFunction(name) : nullptr;
    if (!function) throw EScriptException("関数が存在しません. (" + name + ")");
    // Pushing the function's block runs it inline on the same stack, so recursive calls grow the
    // depth that the guard limits.
    context.NextInstructions = &function->Instructions();
  }
  TScoreConst Name;
};

class TNpcScriptSysMsg : public TNpcScriptInstruction {
 public:
  void Execute(TNpcScriptContext& context) const override {
    if (context.IsStatic) return;
    IKelPacket packet = MakePacket<TMsgGameChatNtf>(Text.ToString(*context.Variables), TChatTextColor::ctcRed);
    // A global message falls back to the character alone when the environment has no SendToAll
    // callback.
    if (IsGlobal && context.Env->SendToAll) context.Env->SendToAll(packet);
    else context.Chara->SendPacket(packet);
  }
  bool IsGlobal = false;
  TScoreText Text;
};

class TNpcScriptDebug : public TNpcScriptInstruction {
 public:
  // Logged in static runs too, unlike the messages that are sent to players.
  void Execute(TNpcScriptContext& context) const override { LogLine(Text.ToString(*context.Variables)); }
  TScoreText Text;
};

class TNpcScriptSound : public TNpcScriptInstruction {
 public:
  void Execute(TNpcScriptContext& context) const override {
    if (context.IsStatic) return;
    int32_t value = AsInt32(Value, context);
    context.Chara->SendPacket(SoundType == TNpcScriptSoundType::stBGM ? TMsgGameTriggerActionNtf::CreateBGM(value)
                                                                     : TMsgGameTriggerActionNtf::CreateSE(value));
  }
  TNpcScriptSoundType SoundType = TNpcScriptSoundType::stBGM;
  TScoreConst Value;
};

TField& ExistingField(const TNpcScriptContext& context, int32_t fieldID) {
  // Throws both when the environment has no field list and when the ID is not in it.
  TField* field = context.Env->Fields ? context.Env->Fields->FindByID(fieldID) : nullptr;
  if (!field) throw EScriptException(WithNumber("存在しないフィールドです. (ID:%d)", fieldID));
  return *field;
}

class TNpcScriptMove : public TNpcScriptInstruction {
 public:
  void Execute(TNpcScriptContext& context) const override {
    // Moving acts only in a static run; otherwise the instruction does nothing.
    if (!context.IsStatic) return;
    TField& field = ExistingField(context, FieldID);
    context.Chara->Field = &field;
    TNextPoint next;
    next.CurPoint = Point;
    context.Chara->SetNextPoint(next);
  }
  int32_t FieldID = 0;
  TMapPoint Point;
};

class TNpcScriptSave : public TNpcScriptInstruction {
 public:
  void Execute(TNpcScriptContext& context) const override {
    // Called only for its check that the field exists. The save point changes in static and
    // non-static runs alike.
    ExistingField(context, FieldID);
    context.Chara->SaveFieldId = FieldID;
    context.Chara->SavePoint = Point;
    context.Chara->MarkModified();
  }
  int32_t FieldID = 0;
  TMapPoint Point;
};

// --- Reading ---

TScoreConst ConstValue(const pugi::xml_node& node, const char* name) {
  return ParseScoreConst(GetRequiredValue(node, name));
}

// A missing attribute counts as false. Only "1" or "true", in any letter case, give true.
bool BoolValue(const pugi::xml_node& node, const char* name) {
  std::string text = LowerAscii(GetOptionalValue(node, name, "false"));
  return text == "1" || text == "true";
}

// The enum value is the matching name's index, so each names array must list its names in the
// enum's order.
template <class TEnum, size_t N>
TEnum NameOf(const pugi::xml_node& node, const char* const (&names)[N]) {
  std::string text = GetRequiredValue(node, "type");
  for (size_t i = 0; i < N; ++i)
    if (text == names[i]) return TEnum(i);
  throw TXmlValueError(node.name());
}

constexpr const char* kCharInfoNames[] = {"name", "grade", "blood", "taff", "school", "sex",
                                          "level", "hp", "maxhp", "exp", "maxexp"};
constexpr const char* kSysInfoNames[] = {"clock", "player"};
constexpr const char* kDateNames[] = {"year", "month", "day", "hour", "minute", "second"};

TMapPoint PointValue(const pugi::xml_node& node) {
  int32_t x = GetRequiredInt(node, "x"), y = GetRequiredInt(node, "y");
  // Coordinates must fit the uint16_t fields of TMapPoint, so values from 0 to 65535 are accepted.
  if (x < 0 || x > 0xFFFF || y < 0 || y > 0xFFFF) throw TXmlValueError(node.name());
  return TMapPoint{uint16_t(x), uint16_t(y)};
}

bool IsElseAt(const pugi::xml_node& node) {
  return node.type() == pugi::node_element && LowerAscii(node.name()) == "else";
}

}  // namespace

// block is the block being read so far, which lets an else element reach the compare just before
// it. Returns nullptr for else and for unknown tags, and the caller adds nothing for those.
std::unique_ptr<TNpcScriptInstruction> ReadInstruction(const pugi::xml_node& node, TNpcScriptInstructions& block) {
  const std::string name = LowerAscii(node.name());
  using O = TNpcScriptOperator;
  static const std::map<std::string, O> compares = {
      {"ifeq", O::nsoEqual}, {"ifne", O::nsoNotEqual}, {"ifge", O::nsoGreaterEqual}, {"ifle", O::nsoLessEqual},
      {"ifdef", O::nsoDefined}, {"ifndef", O::nsoNotDefined}, {"ifbeitem", O::nsoBeItem},
      {"ifcoitem", O::nsoCoItem}, {"ifenitem", O::nsoEnItem}};
  if (auto found = compares.find(name); found != compares.end()) {
    auto compare = std::make_unique<TNpcScriptCompare>();
    compare->Op = found->second;
    // These tests rely on the enum order Equal, NotEqual, GreaterEqual, LessEqual, Defined,
    // NotDefined, BeItem, CoItem, EnItem. Everything up to NotDefined needs varname, up to
    // LessEqual needs value, BeItem onward needs type, and CoItem onward needs amount.
    if (found->second <= O::nsoNotDefined) compare->VarName = GetRequiredValue(node, "varname");
    if (found->second <= O::nsoLessEqual) compare->Value = ConstValue(node, "value");
    if (found->second >= O::nsoBeItem) compare->ItemType = ConstValue(node, "type");
    if (found->second >= O::nsoCoItem) compare->Amount = ConstValue(node, "amount");
    ReadInstructionBlock(node, compare->FInstructions);
    return compare;
  }
  if (name == "else") {
    // An else attaches only to a compare that is the last instruction read in the same block.
    auto* compare = block.empty() ? nullptr : dynamic_cast<TNpcScriptCompare*>(block.back().get());
    pugi::xml_node before = node.previous_sibling();
    while (before && before.type() == pugi::node_comment) before = before.previous_sibling();
    // A second else is ignored: either the compare already has else instructions, or the nearest
    // non-comment sibling is itself an else, as in <ifeq/><else/><else/>.
    if (compare && compare->FElseInstructions.empty() && !IsElseAt(before))
      ReadInstructionBlock(node, compare->FElseInstructions);
    return nullptr;
  }
  if (name == "switch") {
    auto instruction = std::make_unique<TNpcScriptSwitch>();
    instruction->VarName = GetRequiredValue(node, "varname");
    for (pugi::xml_node child : node.children()) {
      // Only case elements count; any other child of a switch is skipped.
      if (child.type() != pugi::node_element || LowerAscii(child.name()) != "case") continue;
      auto entry = std::make_unique<TNpcScriptSwitchCase>();
      entry->Value = ConstValue(child, "value");
      ReadInstructionBlock(child, entry->FInstructions);
      instruction->FCases.push_back(std::move(entry));
    }
    return instruction;
  }
  using F = TNpcScriptFunction;
  static const std::map<std::string, F> functions = {
      {"set", F::nsfSet}, {"add", F::nsfAdd}, {"sub", F::nsfSub}, {"mul", F::nsfMul}, {"div", F::nsfDiv},
      {"mod", F::nsfMod}, {"rnd", F::nsfRnd}, {"inc", F::nsfInc}, {"dec", F::nsfDec}};
  if (auto found = functions.find(name); found != functions.end()) {
    auto instruction = std::make_unique<TNpcScriptHandleVariable>();
    instruction->Func = found->second;
    instruction->VarName = GetRequiredValue(node, "varname");
    // inc and dec take no value attribute; every other function requires one.
    if (found->second != F::nsfInc && found->second != F::nsfDec) instruction->Value = ConstValue(node, "value");
    return instruction;
  }
  if (name == "getcharinfo" || name == "setcharinfo") {
    auto instruction = std::make_unique<TNpcScriptCharInfo>();
    instruction->IsRead = name == "getcharinfo";
    instruction->CharInfoType = NameOf<TNpcScriptCharInfoType>(node, kCharInfoNames);
    if (instruction->IsRead) instruction->VarName = GetRequiredValue(node, "varname");
    else instruction->Value = ConstValue(node, "value");
    return instruction;
  }
  if (name == "getsysinfo" || name == "setsysinfo") {
    auto instruction = std::make_unique<TNpcScriptSysInfo>();
    instruction->IsRead = name == "getsysinfo";
    instruction->SysInfoType = NameOf<TNpcScriptSysInfoType>(node, kSysInfoNames);
    if (instruction->IsRead) instruction->VarName = GetRequiredValue(node, "varname");
    else instruction->Value = ConstValue(node, "value");
    return instruction;
  }
  if (name == "getdatetime") {
    auto instruction = std::make_unique<TNpcScriptGetDateTime>();
    instruction->DateTimeType = NameOf<TNpcScriptDateTimeType>(node, kDateNames);
    instruction->VarName = GetRequiredValue(node, "varname");
    return instruction;
  }
  using K = TNpcScriptHandleItemKind;
  static const std::map<std::string, K> items = {
      {"addbeitem", K::ikAddBeItem}, {"addcoitem", K::ikAddCoItem}, {"addenitem", K::ikAddEnItem},
      {"delbeitem", K::ikDelBeItem}, {"delcoitem", K::ikDelCoItem}, {"delenitem", K::ikDelEnItem}};
  if (auto found = items.find(name); found != items.end()) {
    auto instruction = std::make_unique<TNpcScriptHandleItem>();
    instruction->Kind = found->second;
    instruction->ItemType = ConstValue(node, "type");
    // Only addbeitem reads the equip flag. delbeitem has no amount; the four consumable and
    // enhancement kinds require one.
    if (found->second == K::ikAddBeItem) instruction->DoEquip = BoolValue(node, "equip");
    else if (found->second != K::ikDelBeItem) instruction->Count = ConstValue(node, "amount");
    return instruction;
  }
  if (name == "jump") {
    auto instruction = std::make_unique<TNpcScriptJump>();
    instruction->LabelName = ConstValue(node, "label");
    return instruction;
  }
  if (name == "call") {
    auto instruction = std::make_unique<TNpcScriptCall>();
    instruction->Name = ConstValue(node, "name");
    return instruction;
  }
  if (name == "sysmsg") {
    auto instruction = std::make_unique<TNpcScriptSysMsg>();
    instruction->Text.LoadFromString(GetRequiredValue(node, "text"));
    instruction->IsGlobal = BoolValue(node, "global");
    return instruction;
  }
  if (name == "debug") {
    auto instruction = std::make_unique<TNpcScriptDebug>();
    instruction->Text.LoadFromString(GetRequiredValue(node, "text"));
    return instruction;
  }
  if (name == "bgm" || name == "se") {
    auto instruction = std::make_unique<TNpcScriptSound>();
    instruction->SoundType = name == "bgm" ? TNpcScriptSoundType::stBGM : TNpcScriptSoundType::stSE;
    instruction->Value = ConstValue(node, "value");
    return instruction;
  }
  if (name == "move") {
    auto instruction = std::make_unique<TNpcScriptMove>();
    instruction->FieldID = GetRequiredInt(node, "field");
    instruction->Point = PointValue(node);
    return instruction;
  }
  if (name == "save") {
    auto instruction = std::make_unique<TNpcScriptSave>();
    instruction->FieldID = GetRequiredInt(node, "field");
    instruction->Point = PointValue(node);
    return instruction;
  }
  // Unknown tags are skipped silently rather than rejected.
  return nullptr;
}

void ReadInstructionBlock(const pugi::xml_node& parent, TNpcScriptInstructions& block) {
  for (pugi::xml_node child : parent.children()) {
    if (child.type() != pugi::node_element) continue;
    // The block is passed on so that an else can attach to the compare read before it.
    if (auto instruction = ReadInstruction(child, block)) block.push_back(std::move(instruction));
  }
}

// --- Running ---

bool TNpcRunGuard::Exceeded(const TNpcEnv& env, size_t depth) const {
  // Unsigned subtraction keeps elapsed time right across a tick wraparound. For example, a start
  // of 0xFFFFFF00 and a now of 0x00000100 give 512 ms. The depth limit is passed once the stack
  // holds 257 blocks.
  return env.Now() - StartTime >= TNpcEnv::kTimeLimitMs || Executed >= env.MaxInstructions ||
         depth > TNpcEnv::kMaxBlockDepth;
}

TNpcScriptRunResult RunScriptBlock(const TNpcScriptInstructions& block, TNpcScriptContext& context,
                                   TNpcRunGuard& guard, bool followJumps) {
  struct TFrame {
    const TNpcScriptInstructions* Block;
    size_t Next;
  };
  // Each frame holds a block and the index of its next instruction. A nested block is pushed on
  // top and finishes before its parent resumes.
  std::vector<TFrame> stack{{&block, 0}};
  while (!stack.empty()) {
    TFrame& top = stack.back();
    if (top.Next >= top.Block->size()) {
      stack.pop_back();
      continue;
    }
    // Checked before every instruction, so at most MaxInstructions run. A stop returns at once
    // without any error being thrown.
    if (guard.Exceeded(*context.Env, stack.size())) return {TNpcScriptRunResult::reStopped, {}};
    // top is not used after the later push_back, which may reallocate the stack.
    const TNpcScriptInstruction& instruction = *(*top.Block)[top.Next++];
    ++guard.Executed;
    // Clears the jump and next-block state left by the previous instruction before this one runs.
    context.Reset();
    instruction.Execute(context);
    // With followJumps false, as in library calls, a jump is ignored and the run continues.
    if (context.DoJump && followJumps) return {TNpcScriptRunResult::reJumped, context.JumpLabel};
    if (context.NextInstructions) stack.push_back({context.NextInstructions, 0});
  }
  return {};
}

// --- Library ---

void TNpcScoreLibrary::Add(const std::string& nameSpace, std::unique_ptr<TNpcScoreFunction> function) {
  // Keys combine namespace and name, so the same function name can appear in different files, but
  // not twice in one namespace.
  std::string key = nameSpace + "." + function->Name();
  if (FFunctions.count(key)) throw TXmlValueError("関数が重複しています. (" + key + ")");
  FFunctions.emplace(std::move(key), std::move(function));
}

const TNpcScoreFunction* TNpcScoreLibrary::GetFunction(const std::string& key) const {
  auto found = FFunctions.find(key);
  return found == FFunctions.end() ? nullptr : found->second.get();
}

void TNpcScoreLibrary::LoadFromNode(const std::string& nameSpace, const pugi::xml_node& root) {
  for (pugi::xml_node child : root.children()) {
    // The function tag is matched case-sensitively, while the steps inside it are matched after
    // lowercasing.
    if (child.type() != pugi::node_element || std::string_view(child.name()) != "function") continue;
    auto function = std::make_unique<TNpcScoreFunction>(GetRequiredValue(child, "name"));
    for (pugi::xml_node step : child.children()) {
      // Only the function's direct children are checked for jump tags.
      if (step.type() == pugi::node_element && LowerAscii(step.name()) == "jump")
        throw TXmlValueError("function内でjumpタグは使えない");
    }
    ReadInstructionBlock(child, function->Instructions());
    Add(nameSpace, std::move(function));
  }
}

int TNpcScoreLibrary::LoadFromFolder(const std::filesystem::path& folder) {
  // Clears the library first, so a reload replaces every function instead of merging.
  Clear();
  return LoadXmlFolder(folder, [this](const std::filesystem::path& file, const pugi::xml_node& root) {
    try {
      // The namespace is the lowercased file name without its extension. An error in one file is
      // logged and fails only that file, and the other files still load.
      LoadFromNode(LowerAscii(file.stem().string()), root);
      return true;
    } catch (const std::exception& e) {
      LogError(e.what());
      return false;
    }
  });
}

// Returns false for an unknown key, a guarded stop or a script error. Variables are read from and
// stored in chara.Variables, so they outlive the call.
bool TNpcScoreLibrary::CallFunction(const std::string& key, TChara& chara, bool isStatic, const TNpcEnv& env) const {
  const TNpcScoreFunction* function = GetFunction(key);
  if (!function) return false;
  TNpcScriptContext context;
  context.IsStatic = isStatic;
  context.Chara = &chara;
  context.Variables = &chara.Variables;
  context.Env = &env;
  // The guard starts at the environment's current time and zero instructions, so each call gets
  // its own budget.
  TNpcRunGuard guard{env.Now(), 0};
  try {
    TNpcScriptRunResult result = RunScriptBlock(function->Instructions(), context, guard, false);
    if (result.End == TNpcScriptRunResult::reStopped) {
      // The player sees the infinite-loop text only in a non-static run, but it is logged either
      // way.
      if (!isStatic) chara.SendPacket(MakePacket<TMsgGameChatNtf>(kInfiniteLoopText, TChatTextColor::ctcRed));
      LogError(kInfiniteLoopText);
      return false;
    }
  } catch (const EScriptException& e) {
    std::string line = std::string("ScoreLibraryError: ") + e.what();
    if (!isStatic) chara.SendPacket(MakePacket<TMsgGameChatNtf>(line, TChatTextColor::ctcRed));
    LogError(line);
    return false;
  }
  return true;
}
