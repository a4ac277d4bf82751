/*
 * Answers club-name checks against the lower-cased name index, and clears a character's club.
 */
#include "world/accounts/guild_list.h"

#include "base/ascii_text.h"
#include "world/chara/chara.h"

bool TGuildList::NameExists(std::string_view name) const { return FNameList.contains(LowerAscii(name)); }

void TGuildList::Leave(TChara& chara) { chara.SetGuild(nullptr); }
