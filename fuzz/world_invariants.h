// What must hold in a world between two inputs of the session harness, when no session is open
// and a frame has freed the rooms of ended episodes: the global lock is free, no money or item
// count is below zero, no equipment serial is held twice, and nobody is left in a place: no field
// or lobby lists anybody, no character names a wait room, an episode or a trade (whose window
// would still hold its basket), and no wait room is left. (A character keeps naming the lobby it
// went through into an episode; only a character in the lobby or a room reads it.)
// BrokenInvariant names the first rule broken, or is empty; the harness aborts on it, so that the
// input is kept as a finding.
#pragma once

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "base/global_lock.h"
#include "places/game_world.h"
#include "places/lobby/episode_gate.h"
#include "places/lobby/lobby.h"
#include "world/accounts/chara_db.h"
#include "world/chara/chara.h"
#include "world/field/field.h"
#include "world/field/field_list.h"

namespace fuzz_invariants {

// The text of a broken rule is only built once a rule is broken: `where` makes the holder's name.
template <class TList, class TWhere>
std::string NegativeCount(const TList& list, const TWhere& where) {
  for (const auto& item : list.Items())
    if (item->Count < 0) return where() + " holds an item with count " + std::to_string(item->Count);
  return {};
}

// Calls visit(list, where) for every list of equipment (BeItemList) and then of star items
// (StarBeItemList) in the world: two serial spaces, told apart by the second argument.
template <class TVisit>
void ForEachSerialList(TGameWorld& world, bool stars, const TVisit& visit) {
  for (const auto& owned : world.Charas()) {
    const TChara& chara = *owned;
    auto name = [&chara] { return "character " + std::to_string(chara.ID); };
    if (stars) {
      visit(chara.StarBeItemList, name);
      continue;
    }
    visit(chara.BeItemList, name);
    for (const TLockerInventory& locker : chara.Lockers) visit(locker.BeItemList, [&name] { return name() + "'s locker"; });
  }
}

// The serials are gathered and sorted: only a serial held twice is looked for again, to name the
// holder of its second copy.
inline std::string HeldTwice(TGameWorld& world, bool stars) {
  static std::vector<int64_t> serials;
  serials.clear();
  ForEachSerialList(world, stars, [](const auto& list, const auto&) {
    for (const auto& item : list.Items()) serials.push_back(item->ID);
  });
  std::sort(serials.begin(), serials.end());
  auto twice = std::adjacent_find(serials.begin(), serials.end());
  if (twice == serials.end()) return {};
  int64_t serial = *twice;
  int copies = 0;
  std::string broken;
  ForEachSerialList(world, stars, [&](const auto& list, const auto& where) {
    for (const auto& item : list.Items())
      if (item->ID == serial && ++copies == 2) broken = where() + " holds serial " + std::to_string(serial) + " held elsewhere";
  });
  return broken;
}

}  // namespace fuzz_invariants

inline std::string BrokenInvariant(TGlobalLock& lock, TGameWorld& world) {
  using namespace fuzz_invariants;
  if (lock.HeldByThisThread()) return "the global lock is still held";
  std::lock_guard guard(lock);
  for (const auto& owned : world.Charas()) {
    const TChara& chara = *owned;
    auto name = [&chara] { return "character " + std::to_string(chara.ID); };
    auto lockerName = [&name] { return name() + "'s locker"; };
    if (chara.Taff < 0 || chara.Taff > kMaxTaff) return name() + " holds " + std::to_string(chara.Taff) + " Taff";
    std::string broken = NegativeCount(chara.CoItemList, name);
    if (broken.empty()) broken = NegativeCount(chara.EnItemList, name);
    if (broken.empty()) broken = NegativeCount(chara.StarBeItemList, name);
    for (const TLockerInventory& locker : chara.Lockers) {
      if (broken.empty()) broken = NegativeCount(locker.CoItemList, lockerName);
      if (broken.empty()) broken = NegativeCount(locker.EnItemList, lockerName);
    }
    if (!broken.empty()) return broken;
    if (chara.Room()) return name() + " still names a wait room";
    if (chara.EpisodeInstance) return name() + " still names an episode";
    if (chara.Trade) return name() + " still holds a trade";
  }
  for (bool stars : {false, true})
    if (std::string broken = HeldTwice(world, stars); !broken.empty()) return broken;
  for (const auto& field : world.Fields()) {
    if (!field->CharaList().empty()) {
      int32_t id = field->CharaList().begin()->first;
      return "character " + std::to_string(id) + " is still in a field after its session ended";
    }
    for (const auto& object : field->FieldObjectList)
      if (auto* gate = dynamic_cast<const TEpisodeGate*>(object.get()); gate && gate->Lobby && !gate->Lobby->CharaList().Empty())
        return "a lobby of field " + std::to_string(field->ID()) + " still lists somebody";
  }
  if (world.Rooms().Count() > 0) return std::to_string(world.Rooms().Count()) + " wait rooms are left";
  return {};
}
