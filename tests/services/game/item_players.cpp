/*
 * Lets tests reach a player's server-side character directly, place objects on its field and take
 * a comparable summary of everything it holds. Place and HoldingsOf take the world lock through
 * Held() before calling CharaOf, so the character is not read or changed while server code runs.
 * HoldingsOf folds the bag, every locker and the star items into one keyed map, so two snapshots
 * can be compared with ==.
 */
#include "services/game/item_players.h"

#include "places/game_world.h"
#include "world/accounts/chara_db.h"
#include "world/field/field.h"
#include "world/field/field_object.h"

TChara& ItemPlayers::CharaOf(const client::TInProcessPlayer& player) {
  // The character is looked up by the player's ID and dereferenced at once, so the player must
  // already be in the world's character list.
  return *World().World().Charas().TryGetByCharaID(player.CharaID());
}

int32_t ItemPlayers::Place(const client::TInProcessPlayer& player, std::unique_ptr<TFieldObject> object) {
  auto held = Held();
  // The reference is taken before the object is moved into the field, so its ID can still be read
  // once the field owns it.
  TFieldObject& placed = *object;
  CharaOf(player).Field->Add(std::move(object));
  return placed.ID;
}

ItemPlayers::THoldings& ItemPlayers::THoldings::operator+=(const THoldings& other) {
  Taff += other.Taff;
  for (auto& [key, count] : other.Items) Items[key] += count;
  return *this;
}

namespace {
template <class TList>
void AddCounted(std::map<std::string, int64_t>& items, const char* prefix, const TList& list) {
  // One key per item type, adding the stack's Count, so two stacks of the same type sum under a
  // single key.
  for (const auto& item : list.Items()) items[prefix + std::to_string(item->GetItemType())] += item->Count;
}
}  // namespace

ItemPlayers::THoldings ItemPlayers::HoldingsOf(const client::TInProcessPlayer& player) {
  auto held = Held();
  const TChara& c = CharaOf(player);
  THoldings h;
  h.Taff = c.Taff;
  auto addAll = [&](const TBeItemList& be, const TCoItemList& co, const TEnItemList& en) {
    // Equipment pieces are keyed by their own ID and count one each, so a piece keeps its key
    // wherever it is kept.
    for (const auto& item : be.Items()) h.Items["be:" + std::to_string(item->ID)] += 1;
    AddCounted(h.Items, "co:", co);
    AddCounted(h.Items, "en:", en);
  };
  addAll(c.BeItemList, c.CoItemList, c.EnItemList);
  // Lockers add into the same keys as the bag: 10 onigiri split as 4 in the bag and 6 in a locker
  // still give "co:10001" = 10.
  for (const TLockerInventory& l : c.Lockers) addAll(l.BeItemList, l.CoItemList, l.EnItemList);
  AddCounted(h.Items, "star:", c.StarBeItemList);
  // Entries that summed to zero are dropped, so a snapshot with a zero entry equals one without
  // that key.
  for (auto it = h.Items.begin(); it != h.Items.end();) it = it->second == 0 ? h.Items.erase(it) : std::next(it);
  return h;
}
