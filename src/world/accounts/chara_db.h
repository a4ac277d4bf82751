// TCharaDB: the account list. Owns every TChara for the whole run, in load and creation order,
// and keeps a dictionary from run-time character ID to the accounts that have a character, the
// characters playing and the ranking by level.
// Owned by the game world; used under the global lock.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "world/accounts/level_ranking.h"
#include "world/chara/chara.h"
#include "world/world_env.h"

class TCharaDB {
 public:
  // The environment must name the item tables, the serials and the random source
  // (std::invalid_argument otherwise).
  explicit TCharaDB(TWorldEnv env);
  TCharaDB(const TCharaDB&) = delete;
  TCharaDB& operator=(const TCharaDB&) = delete;

  const TWorldEnv& Env() const { return FEnv; }
  TWorldEnv& Env() { return FEnv; }

  // A new account object, appended to the list.
  TChara& Add(const std::string& accountID, const std::string& password);
  // Linear and case-sensitive; -1 when absent.
  int IndexOfAccountID(const std::string& accountID) const;
  // Only accounts that have a character; case-sensitive; -1 when absent.
  int IndexOfCharaName(const std::string& charaName) const;
  TChara* TryGetByCharaID(int32_t id) const;
  // Takes the account out of the list (a deleted account): it is never listed, saved, ranked or
  // counted as playing again. The object itself lives on to the end of the run, since
  // connections that are still closing may refer to it.
  void Remove(TChara& chara);

  size_t Count() const { return FItems.size(); }
  TChara& operator[](size_t i) const { return *FItems[i]; }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

  // Kept by TChara as characters are made, loaded and removed.
  void RegisterCharaID(TChara& chara) { FIDDict[chara.ID] = &chara; }
  void UnregisterCharaID(int32_t id) { FIDDict.erase(id); }
  // Kept by TChara as characters log in and out of a world service.
  void SetPlaying(const TChara& chara, bool playing);
  // Characters playing (logged in to a world service).
  int PlayingCount() const { return int(FPlaying.size()); }
  TLevelRanking& Ranking() { return FRanking; }
  const TLevelRanking& Ranking() const { return FRanking; }

 private:
  TWorldEnv FEnv;
  std::vector<std::unique_ptr<TChara>> FItems;
  std::vector<std::unique_ptr<TChara>> FRemoved;
  std::unordered_map<int32_t, TChara*> FIDDict;
  std::unordered_set<const TChara*> FPlaying;
  TLevelRanking FRanking;
};
