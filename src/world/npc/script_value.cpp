/*
 * Keeps each script variable as both a text and an integer, and renders score texts and constants
 * against a character's variables. SetInt and SetStr keep the two forms in step, and the integer
 * counts only when the whole text is a number. Look-ups scan the list in order without regard to
 * letter case, so the first of several entries with the same name wins. Constants and text pieces
 * either carry a literal or name a variable that is resolved at use, and a missing variable throws
 * EScriptException.
 */
#include "world/npc/script_value.h"

#include <charconv>
#include <strings.h>

void TScriptValue::SetInt(int64_t value) {
  FIntValue = value;
  // The text always holds the decimal form, so StrValue shows the number.
  FStrValue = std::to_string(value);
  FIsNumeric = true;
}

void TScriptValue::SetStr(std::string value) {
  FStrValue = std::move(value);
  int64_t number = 0;
  const char* first = FStrValue.data();
  const char* last = first + FStrValue.size();
  // from_chars accepts a minus sign but not a plus, so "+12" becomes numeric 12 while its text
  // stays "+12".
  if (first != last && *first == '+') ++first;  // a leading plus sign is a number too
  auto [end, ec] = std::from_chars(first, last, number);
  // Leading spaces, trailing characters or a value beyond 64 bits leave it as text: "12a", " 5"
  // and "99999999999999999999" all give IntValue 0.
  FIsNumeric = first != last && ec == std::errc() && end == last;
  FIntValue = FIsNumeric ? number : 0;
}

TScriptValue& TScriptValueList::Add(const std::string& name, int64_t value) {
  // A name that already exists is appended as well, and the new entry stays hidden behind the
  // earlier one in GetValue.
  auto& entry = FList.emplace_back(std::make_unique<TScriptValue>(name));
  entry->SetInt(value);
  return *entry;
}

TScriptValue& TScriptValueList::Add(const std::string& name, const std::string& value) {
  auto& entry = FList.emplace_back(std::make_unique<TScriptValue>(name));
  entry->SetStr(value);
  return *entry;
}

TScriptValue* TScriptValueList::GetValue(const std::string& name) const {
  for (const auto& entry : FList)
    if (strcasecmp(entry->Name().c_str(), name.c_str()) == 0) return entry.get();
  return nullptr;
}

void TScriptValueList::Delete(size_t index) {
  // An index past the end is ignored.
  if (index < FList.size()) FList.erase(FList.begin() + index);
}

void TScriptValueList::Delete(const std::string& name) {
  for (size_t i = 0; i < FList.size(); ++i) {
    if (strcasecmp(FList[i]->Name().c_str(), name.c_str()) == 0) {
      // Only the first entry with that name is removed.
      FList.erase(FList.begin() + i);
      return;
    }
  }
}

namespace {
std::string Undefined(const std::string& name) { return "未定義の変数です. (" + name + ")"; }
}  // namespace

int64_t ScriptValueAsInteger(const TScriptValue& value, const std::string& name) {
  if (!value.IsNumeric())
    throw EScriptException("変数の値を整数に変換できません. (" + name + ": " + value.StrValue() + ")");
  return value.IntValue();
}

TScoreConst ParseScoreConst(const std::string& text) {
  TScoreConst result;
  // For example, "${gold}" has size 7, so the name is substr(2, 4), which is "gold"; "${}" has
  // only three characters and stays a literal.
  if (text.size() >= 4 && text.compare(0, 2, "${") == 0 && text.back() == '}') {
    result.ValueType = TScoreConstType::ctReference;
    result.RefName = text.substr(2, text.size() - 3);
  } else {
    result.Value.SetStr(text);
  }
  return result;
}

const TScriptValue& ResolveScoreConst(const TScoreConst& value, const TScriptValueList& variables) {
  if (value.ValueType == TScoreConstType::ctValue) return value.Value;
  // The returned reference points into the list and is valid until that variable is deleted.
  const TScriptValue* found = variables.GetValue(value.RefName);
  if (!found) throw EScriptException(Undefined(value.RefName));
  return *found;
}

int64_t ScoreConstAsInteger(const TScoreConst& value, const TScriptValueList& variables) {
  return ScriptValueAsInteger(ResolveScoreConst(value, variables), value.RefName);
}

const std::string& ScoreConstAsText(const TScoreConst& value, const TScriptValueList& variables) {
  return ResolveScoreConst(value, variables).StrValue();
}

const std::string& TScoreTextPiece::GetValue(const TScriptValueList& variables) const {
  if (TextType == TScoreTextType::ttString) return Value;
  const TScriptValue* found = variables.GetValue(Value);
  if (!found) throw EScriptException(Undefined(Value));
  return found->StrValue();
}

void TScoreText::LoadFromString(const std::string& text) {
  FPieces.clear();
  // Empty text still gets one empty literal piece.
  if (text.empty()) {
    Add(TScoreTextType::ttString, "");
    return;
  }
  size_t p = 0;
  while (p < text.size()) {
    size_t open = text.find("${", p);
    if (open == std::string::npos) {
      Add(TScoreTextType::ttString, text.substr(p));
      return;
    }
    if (open != p) Add(TScoreTextType::ttString, text.substr(p, open - p));
    // The first "}" after "${" closes the reference, so "Hi ${name}!" gives "Hi ", a reference to
    // name, and "!".
    size_t close = text.find('}', open + 2);
    // Pieces added before the error stay in FPieces.
    if (close == std::string::npos) throw EScriptException("変数の括弧が閉じていません");
    Add(TScoreTextType::ttReference, text.substr(open + 2, close - open - 2));
    p = close + 1;
  }
}

std::string TScoreText::ToString(const TScriptValueList& variables) const {
  std::string result;
  // The first missing variable throws, so no partial text is returned.
  for (const auto& piece : FPieces) result += piece.GetValue(variables);
  return result;
}
