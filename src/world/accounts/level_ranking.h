// TLevelRanking: the characters of the world ordered by level (highest first, then by name), kept
// as they change (made, loaded, levelled, entering, deleted) so that the top can be read without
// walking every account. Owned by the account list; used under the global lock.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class TChara;

class TLevelRanking {
 public:
  struct TEntry {
    std::string Name;
    int32_t Level = 0;
    bool operator==(const TEntry&) const = default;
  };

  // Places the account by its character's level and name; an account without a character
  // leaves the ranking.
  void Update(const TChara& chara);
  void Remove(const TChara& chara);
  // The first `count` entries, highest level first.
  std::vector<TEntry> Top(size_t count) const;

 private:
  struct TKey {
    int32_t Level;
    std::string Name;
    const TChara* Chara;
    bool operator<(const TKey& other) const;
  };
  std::set<TKey> FOrder;
  std::unordered_map<const TChara*, std::set<TKey>::const_iterator> FPlaces;
};
