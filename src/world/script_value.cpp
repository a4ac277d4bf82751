/*
 * Keeps each script variable as its text and, when the whole text is a 64-bit integer, that
 * integer too, so both forms can always be read. The list owns its entries in order of creation.
 * Lookups and deletion by name ignore letter case and stop at the first match, so a duplicate name
 * added later stays hidden behind the earlier one.
 */
#include "world/script_value.h"

#include <charconv>
#include <strings.h>

void TScriptValue::SetInt(int64_t value) {
  FIntValue = value;
  FStrValue = std::to_string(value);
  FIsNumeric = true;
}

void TScriptValue::SetStr(std::string value) {
  FStrValue = std::move(value);
  int64_t number = 0;
  const char* first = FStrValue.data();
  const char* last = first + FStrValue.size();
  if (first != last && *first == '+') ++first;  // a leading plus sign is a number too
  auto [end, ec] = std::from_chars(first, last, number);
  // "12a" stops early and "+" leaves nothing to parse, so both stay text only; a value beyond 64
  // bits fails through ec and is not numeric either.
  FIsNumeric = first != last && ec == std::errc() && end == last;
  FIntValue = FIsNumeric ? number : 0;
}

TScriptValue& TScriptValueList::Add(const std::string& name, int64_t value) {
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
  if (index < FList.size()) FList.erase(FList.begin() + index);
}

void TScriptValueList::Delete(const std::string& name) {
  for (size_t i = 0; i < FList.size(); ++i) {
    if (strcasecmp(FList[i]->Name().c_str(), name.c_str()) == 0) {
      FList.erase(FList.begin() + i);
      return;
    }
  }
}
