/*
 * Keeps the account list. Add appends a new TChara owned by the list. Lookups by account ID or
 * character name scan the list in order, and lookups by character ID use the dictionary that
 * TChara keeps up to date. Remove moves an account into a second owning vector, so the object
 * outlives its removal.
 */
#include "world/accounts/chara_db.h"

#include <algorithm>
#include <stdexcept>

TCharaDB::TCharaDB(TWorldEnv env) : FEnv(std::move(env)) {
  // If any of the three is missing, the constructor throws before any account can be made.
  if (!FEnv.Items || !FEnv.ItemSerials || !FEnv.Random)
    throw std::invalid_argument("the account list needs the item tables, serials and random source");
}

TChara& TCharaDB::Add(const std::string& accountID, const std::string& password) {
  return *FItems.emplace_back(std::make_unique<TChara>(*this, accountID, password));
}

int TCharaDB::IndexOfAccountID(const std::string& accountID) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->AccountID() == accountID) return int(i);
  return -1;
}

int TCharaDB::IndexOfCharaName(const std::string& charaName) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->HasChara() && FItems[i]->Name == charaName) return int(i);
  return -1;
}

TChara* TCharaDB::TryGetByCharaID(int32_t id) const {
  auto it = FIDDict.find(id);
  return it == FIDDict.end() ? nullptr : it->second;
}

void TCharaDB::Remove(TChara& chara) {
  auto it = std::find_if(FItems.begin(), FItems.end(), [&](const auto& item) { return item.get() == &chara; });
  // An account that is not in the list is ignored.
  if (it == FItems.end()) return;
  FPlaying.erase(&chara);
  FRanking.Remove(chara);
  FRemoved.push_back(std::move(*it));
  FItems.erase(it);
}

void TCharaDB::SetPlaying(const TChara& chara, bool playing) {
  if (playing) FPlaying.insert(&chara);
  else FPlaying.erase(&chara);
}
