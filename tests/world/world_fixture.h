// A tiny world built in code for the field and character tests: open maps, a few field rows,
// a few item rows, a status table where every value grows with the level, and connections that
// record what they are sent.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/random.h"
#include "data/field_data.h"
#include "data/items/item_tables.h"
#include "data/map_data.h"
#include "world/accounts/chara_db.h"
#include "world/chara/chara.h"
#include "world/field/field.h"
#include "world/field/field_list.h"

// Records every message; the tests read IDs and Int32 values of the bodies.
class TRecordingConnection : public ICharaConnection {
 public:
  void SendPacket(const IKelPacket& packet) override { Sent.push_back(packet); }
  void Disconnect() override { ++Disconnects; }
  void ReleaseAndDisconnect() override { Disconnect(); }

  std::vector<uint16_t> IDs() const {
    std::vector<uint16_t> ids;
    for (const auto& p : Sent) ids.push_back(p->ID());
    return ids;
  }
  // The Int32 at a body offset of message i.
  static int32_t BodyInt32(const IKelPacket& p, size_t offset) {
    int32_t v;
    std::memcpy(&v, p->Frame().data() + TKelPacket::kHeaderSize + offset, 4);
    return v;
  }
  // (message ID, first Int32 of the body) of every message.
  std::vector<std::pair<uint16_t, int32_t>> IDsWithFirst() const {
    std::vector<std::pair<uint16_t, int32_t>> out;
    for (const auto& p : Sent) out.push_back({p->ID(), p->BodySize() >= 4 ? BodyInt32(p, 0) : 0});
    return out;
  }
  void Clear() { Sent.clear(); }

  std::vector<IKelPacket> Sent;
  int Disconnects = 0;
};

class TWorldFixture : public ::testing::Test {
 protected:
  TWorldFixture() {
    AddItemRows(Items);
    TWorldEnv env;
    env.Fields = &Fields;
    env.Items = &Items;
    env.ItemSerials = &Serials;
    env.Random = &Random;
    env.StatusOf = [](int level) { return TStatusEntry{10 + level, 20 + level, 30 + level, 40 + level}; };
    env.NextCharaID = [this] { return NextID++; };
    env.IssueTelNumber = [this](uint16_t ending) {
      ++TelIssued;
      return int32_t(ending) + 10000 * TelCounters[ending]++;
    };
    env.DefaultShout = [] { return false; };
    DB = std::make_unique<TCharaDB>(std::move(env));
  }

  // An open map of width x height cells.
  static std::unique_ptr<TMapData> OpenMap(int width, int height) {
    auto map = std::make_unique<TMapData>();
    map->SetSize(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) map->SetCell(x, y, true);
    return map;
  }

  TField& AddField(int32_t id, int width, int height, bool hunt = false) {
    auto row = std::make_unique<TFieldData>();
    row->ID = id;
    row->Code = "SF" + std::to_string(id);
    row->Name = "field" + std::to_string(id);
    row->IsHuntField = hunt;
    FieldRows.push_back(std::move(row));
    TField& field = Fields.Add(std::make_unique<TField>(*FieldRows.back(), *OpenMap(width, height)));
    field.Random = &Random;
    return field;
  }

  // An account with a character at level 1, online on its own recording connection.
  TChara& AddChara(const std::string& name) {
    TChara& chara = DB->Add("acc_" + name, "pw");
    TMakeCharaRec rec;
    rec.Name = name;
    rec.Sex = 1;
    rec.School = 1;
    rec.BloodType = 1;
    chara.LoadChara(rec);
    auto& connection = Connections.emplace_back(std::make_unique<TRecordingConnection>());
    chara.SetContext(connection.get());
    chara.SetCharaLogin(true);
    return chara;
  }
  TRecordingConnection& ConnectionOf(const TChara& chara) {
    return *static_cast<TRecordingConnection*>(chara.Context());
  }
  // Puts an online character into a field at a cell (entering the world).
  void Enter(TChara& chara, TField& field, uint16_t x, uint16_t y) {
    chara.Field = &field;
    chara.SetPoint({x, y});
    chara.SetFieldState(TFieldState::fsNormal);
  }

  template <class T>
  static void AddRow(TKelItemDB<T>& db, std::unique_ptr<T> row) {
    db.Add(std::move(row));
  }

  // The fixture's item rows, into any tables (the fixture's own, or a test's game data).
  static void AddItemRows(TItemTables& items) {
    auto be = [&](int32_t type, int32_t pos, int32_t weapon) {
      auto r = std::make_unique<TBeItemData>();
      r->ItemType = type;
      r->EquipPos = pos;
      r->WeaponType = weapon;
      AddRow(items.BeItems, std::move(r));
    };
    // Starting clothes: positions 1, 2, 3 worn, 4..6 carried.
    for (int32_t base : {150001, 150004, 150060, 150063})
      for (int i = 0; i < 3; ++i) be(base + i, 1 << i, 0);
    for (int32_t base : {150007, 150010, 150066, 150069})
      for (int i = 0; i < 3; ++i) be(base + i, 1 << (3 + i), 0);
    be(kHelmetA, 1 << 5, 0);
    be(kHelmetB, 1 << 5, 0);
    be(kSword, 1 << 6, 1);
    be(kBat, 1 << 7, 2);  // a weapon whose position does not overlap the sword's
    auto co = [&](int32_t type, int32_t useType, bool quick) {
      auto r = std::make_unique<TCoItemData>();
      r->ItemType = type;
      r->UseType = useType;
      r->Quick = quick;
      AddRow(items.CoItems, std::move(r));
    };
    co(10005, 1, false);
    co(10001, 1, true);
    co(kBread, 1, false);
    auto en = std::make_unique<TEnItemData>();
    en->ItemType = kCrystal;
    AddRow(items.EnItems, std::move(en));
    auto stone = std::make_unique<TReinforceStoneData>();
    stone->ItemType = kStone;
    stone->Hp = 40;
    stone->Atk = 2;
    stone->Def = 3;
    AddRow(items.ReinforceStones, std::move(stone));
  }

  static constexpr int32_t kHelmetA = 160001, kHelmetB = 160002, kSword = 160010, kBat = 160011;
  static constexpr int32_t kBread = 29999;  // a consumable that heals nothing
  static constexpr int32_t kCrystal = 3;
  static constexpr int32_t kStone = 7001;

  TItemTables Items;
  TItemSerials Serials;
  TRandom Random{1};  // fixed, so a test's draws repeat from run to run
  TFieldList Fields;
  std::vector<std::unique_ptr<TFieldData>> FieldRows;
  std::unique_ptr<TCharaDB> DB;
  std::vector<std::unique_ptr<TRecordingConnection>> Connections;
  int32_t NextID = 256;
  std::map<int, int> TelCounters;
  int TelIssued = 0;
};
