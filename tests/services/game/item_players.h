// ItemPlayers: WorldPlayers with the character objects at hand, to give players money and items
// and to read what they hold, and with the fixed shops placed on the town in code.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "services/game/world_players.h"
#include "world/chara/chara.h"

class TFieldObject;

class ItemPlayers : public WorldPlayers {
 protected:
  // A player in the town holding no consumables or enhancement items: the sample world's
  // character-creation script gives some, and the tests count from none.
  std::unique_ptr<client::TInProcessPlayer> InTown(const std::string& name) {
    auto player = WorldPlayers::InTown(name);
    auto held = Held();
    TChara& chara = CharaOf(*player);
    chara.CoItemList.Clear();
    chara.EnItemList.Clear();
    return player;
  }
  TChara& CharaOf(const client::TInProcessPlayer& player);
  // Places the object on the player's field; its object ID.
  int32_t Place(const client::TInProcessPlayer& player, std::unique_ptr<TFieldObject> object);

  // Everything an account holds, lockers included: money and, per item key ("be:<id>",
  // "co:<type>", "en:<type>", "star:<type>"), the count.
  struct THoldings {
    int64_t Taff = 0;
    std::map<std::string, int64_t> Items;
    THoldings& operator+=(const THoldings& other);
    friend bool operator==(const THoldings&, const THoldings&) = default;
  };
  THoldings HoldingsOf(const client::TInProcessPlayer& player);

  std::unique_lock<TGlobalLock> Held() { return std::unique_lock<TGlobalLock>(World().Lock()); }
};
