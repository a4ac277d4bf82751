// The server's work for one locker open with a full locker (25 entries: 15 equipment pieces with
// stones, 6 consumable and 4 enhancement entries): the records of the contents and the list
// message built from them, as the open handler does before sending.
#include <benchmark/benchmark.h>

#include "data/items/item_tables.h"
#include "data/items/locker_inventory.h"
#include "protocol/messages/object_shop_packets.h"
#include "world/chara/wire_records.h"

namespace {

void BM_FullLockerOpen(benchmark::State& state) {
  TItemTables tables;
  TBeItemData sword;
  sword.ItemType = 110001;
  sword.EquipPos = 16;
  sword.WeaponType = 1;
  TItemSerials serials;
  TLockerInventory locker(tables, serials);
  for (int i = 0; i < 15; ++i) {
    auto item = std::make_unique<TBeItem>(sword, serials.NextBeItemSerial());
    item->ReinforceSlot.Set(0, 39001);
    locker.Add(item);
  }
  for (int i = 0; i < 6; ++i) {
    auto row = std::make_unique<TCoItemData>();
    row->ItemType = 10001 + i;
    locker.Add(TCoItem(tables.CoItems.Add(std::move(row)), 1), 20);
  }
  for (int i = 0; i < 4; ++i) {
    auto row = std::make_unique<TEnItemData>();
    row->ItemType = 1 + i;
    locker.Add(TEnItem(tables.EnItems.Add(std::move(row)), 1), 3);
  }
  if (locker.Count() != TLockerInventory::kCapacity) return state.SkipWithError("locker not full");
  for (auto _ : state) {
    IKelPacket list = MakePacket<TMsgLockerItemListNtf>(2, LockerItemsOf(locker));
    benchmark::DoNotOptimize(list);
  }
}

}  // namespace

BENCHMARK(BM_FullLockerOpen);
BENCHMARK_MAIN();
