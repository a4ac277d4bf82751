/*
 * Keeps a set sorted by rank, plus a map from each account to its set entry, so that updates and
 * removals find the old entry directly.
 */
#include "world/accounts/level_ranking.h"

#include <tuple>

#include "world/chara/chara.h"

// The levels swap sides so a higher level sorts first, e.g. level 5 before level 3; names and
// addresses then sort upward.
bool TLevelRanking::TKey::operator<(const TKey& other) const {
  // The account's address only tells apart two entries of one name (never two characters).
  return std::tie(other.Level, Name, Chara) < std::tie(Level, other.Name, other.Chara);
}

void TLevelRanking::Update(const TChara& chara) {
  // The old entry still holds the earlier level and name, so it must go before the new one is
  // inserted.
  Remove(chara);
  if (!chara.HasChara()) return;
  FPlaces[&chara] = FOrder.insert({chara.Level(), chara.Name, &chara}).first;
}

void TLevelRanking::Remove(const TChara& chara) {
  auto it = FPlaces.find(&chara);
  if (it == FPlaces.end()) return;
  FOrder.erase(it->second);
  FPlaces.erase(it);
}

std::vector<TLevelRanking::TEntry> TLevelRanking::Top(size_t count) const {
  std::vector<TEntry> top;
  for (auto it = FOrder.begin(); it != FOrder.end() && top.size() < count; ++it) top.push_back({it->Name, it->Level});
  return top;
}
