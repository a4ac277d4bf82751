// TScriptValue and TScriptValueList: a character's script variables, named values that are both
// a text and (when the text is a whole number) an integer. Each character owns one list; used
// under the global lock.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class TScriptValue {
 public:
  TScriptValue() = default;
  explicit TScriptValue(std::string name) : FName(std::move(name)) {}

  const std::string& Name() const { return FName; }
  int64_t IntValue() const { return FIntValue; }
  const std::string& StrValue() const { return FStrValue; }
  bool IsNumeric() const { return FIsNumeric; }
  void SetInt(int64_t value);
  // Numeric exactly when the whole text is a 64-bit integer.
  void SetStr(std::string value);
  // A number is true when not 0, a text when not empty.
  bool IsTrue() const { return FIsNumeric ? FIntValue != 0 : !FStrValue.empty(); }

 private:
  std::string FName;
  int64_t FIntValue = 0;
  std::string FStrValue;
  bool FIsNumeric = false;
};

// Variables in order of creation; names compare without regard to letter case.
class TScriptValueList {
 public:
  // Appends without looking for an existing name (callers look up first).
  TScriptValue& Add(const std::string& name, int64_t value);
  TScriptValue& Add(const std::string& name, const std::string& value);
  // The first entry of that name, or null.
  TScriptValue* GetValue(const std::string& name) const;
  void Delete(size_t index);
  void Delete(const std::string& name);
  void Clear() { FList.clear(); }

  size_t Count() const { return FList.size(); }
  TScriptValue& GetItem(size_t index) const { return *FList[index]; }
  const std::string& GetName(size_t index) const { return FList[index]->Name(); }

 private:
  std::vector<std::unique_ptr<TScriptValue>> FList;
};

// The error of script evaluation, carrying only its message (shown to the player and logged).
class EScriptException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The integer of a value, or EScriptException "変数の値を整数に変換できません. (name: text)".
int64_t ScriptValueAsInteger(const TScriptValue& value, const std::string& name);

// A value written in a script attribute: a literal, or a reference "${name}" to a variable of the
// character being served. Immutable after loading.
enum class TScoreConstType : uint8_t { ctValue, ctReference };

struct TScoreConst {
  TScoreConstType ValueType = TScoreConstType::ctValue;
  TScriptValue Value;
  std::string RefName;
};

// At least four characters, "${" first and "}" last: a reference to the name between them;
// anything else is a literal whose value is the text.
TScoreConst ParseScoreConst(const std::string& text);
// The literal's value or the referenced variable; "未定義の変数です. (name)" when it is missing.
const TScriptValue& ResolveScoreConst(const TScoreConst& value, const TScriptValueList& variables);
int64_t ScoreConstAsInteger(const TScoreConst& value, const TScriptValueList& variables);
const std::string& ScoreConstAsText(const TScoreConst& value, const TScriptValueList& variables);

// A text template: literal pieces and references "${name}", rendered against the variables of
// the character being served at the time of use. Immutable after loading.
enum class TScoreTextType : uint8_t { ttString, ttReference };

struct TScoreTextPiece {
  TScoreTextType TextType = TScoreTextType::ttString;
  std::string Value;
  // The literal, or the referenced variable's text ("未定義の変数です. (name)" when missing).
  const std::string& GetValue(const TScriptValueList& variables) const;
};

class TScoreText {
 public:
  // Builds the pieces; a "${" without a closing "}" throws EScriptException
  // "変数の括弧が閉じていません".
  void LoadFromString(const std::string& text);
  static TScoreText FromString(const std::string& text) {
    TScoreText result;
    result.LoadFromString(text);
    return result;
  }
  void Add(TScoreTextType type, std::string value) { FPieces.push_back({type, std::move(value)}); }
  std::string ToString(const TScriptValueList& variables) const;
  const std::vector<TScoreTextPiece>& Pieces() const { return FPieces; }

 private:
  std::vector<TScoreTextPiece> FPieces;
};
