// TArgs: one parsed chat command line: the command word in lower case and the items after it,
// split at every single blank (no quoting; two blanks in a row give an empty item).
// Owned by the command list and reused for every dispatch, under the global lock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TArgs {
 public:
  // Clears and parses: the first part, lower-cased, is the name; the rest are the items.
  void SetCommandLine(std::string_view line);

  const std::string& Name() const { return FName; }
  int Count() const { return int(FItems.size()); }
  // The item, or an empty text when the index is out of range.
  const std::string& GetItem(int index) const;

  // False when the index is out of range or the item is not a whole number that fits.
  bool TryToInt(int index, int32_t& value) const;
  // The low 16 bits of a whole number.
  bool TryToWord(int index, uint16_t& value) const;
  int32_t ToIntDef(int index, int32_t def) const;
  bool TryToFloat(int index, float& value) const;
  float ToFloatDef(int index, float def) const;
  std::string ToStrDef(int index, const std::string& def) const;

 private:
  bool InRange(int index) const { return index >= 0 && index < Count(); }

  std::string FName;
  std::vector<std::string> FItems;
};
