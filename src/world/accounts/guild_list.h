// TGuild and TGuildList: clubs and the list of them. The game forms no clubs yet, so the list
// stays empty and a requested club name is never taken; the list is where club names are
// checked. Owned by the game world; used under the global lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class TChara;

class TGuild {
 public:
  int64_t ID = 0;
  std::string Name;
  std::map<std::string, TChara*> Members;  // by character name; refers, never owns
};

class TGuildList {
 public:
  // Whether a club of this name exists; names are compared without regard to letter case.
  bool NameExists(std::string_view name) const;
  // Takes the character out of its club.
  void Leave(TChara& chara);

 private:
  std::map<int64_t, std::unique_ptr<TGuild>> FList;
  std::map<std::string, TGuild*> FNameList;  // lower-cased name
};
