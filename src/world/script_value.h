// TScriptValue and TScriptValueList: a character's script variables, named values that are both
// a text and (when the text is a whole number) an integer. Each character owns one list; used
// under the global lock.
#pragma once

#include <cstdint>
#include <memory>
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
