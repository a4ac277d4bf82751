#include "world/accounts/guild_list.h"

#include <algorithm>
#include <cctype>

#include "world/chara/chara.h"

bool TGuildList::NameExists(std::string_view name) const {
  std::string key(name);
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return FNameList.contains(key);
}

void TGuildList::Leave(TChara& chara) { chara.SetGuild(nullptr); }
