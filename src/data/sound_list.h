// A list of music or sound numbers with their names (db/MatchingBGM.txt, db/MatchingSound.txt);
// the server only asks whether a number is present. Owned by TGameData; read-only after loading.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

class TSoundList {
 public:
  // Reads column 0 (the number) and column 1 (the name) of every data line. A bad number, a
  // missing name or a number already present logs the line error and throws, ending start-up.
  void LoadFromFile(const std::filesystem::path& fileName);

  bool Contains(int32_t number) const { return FNames.contains(number); }
  int Count() const { return int(FNames.size()); }

 private:
  std::map<int32_t, std::string> FNames;
};
