/*
 * Reads a generator element into the field's TGenerator. Points must be walkable, monsters must
 * belong to this hunt field, and each drop element becomes a lot. A missing required value or an
 * unwalkable point throws TGeneratorChildError. The outer catch then logs an element error and
 * skips InitGenerator, so a later call finds the generator uninitialised and reads into it again.
 */
#include "world/monster/generator_reader.h"

#include <algorithm>
#include <memory>
#include <string>

#include "base/ascii_text.h"
#include "data/game_data.h"
#include "data/xml_file.h"
#include "world/field/field.h"
#include "world/monster/generator.h"

namespace {
constexpr int32_t kMaxKindCount = 100;
constexpr int32_t kMaxDropCount = 999;
constexpr int32_t kMaxRate = 1000;

// A bad child: its XML text is the message of the element error entry.
struct TGeneratorChildError {
  pugi::xml_node Child;
};

int32_t RequiredInt(pugi::xml_node child, const char* name) {
  std::optional<int32_t> value = SelectIntValue(child, name);
  if (!value) throw TGeneratorChildError{child};
  return *value;
}

bool IsActive(pugi::xml_node monster) {
  std::optional<std::string> text = SelectStrValue(monster, "active");
  if (!text) return false;
  // Only "1" or any casing of "true" makes a kind active; a missing value means passive.
  return *text == "1" || SameAsciiNoCase(*text, "true");
}

// One drop table; null when it has no usable entry or an entry lacks its type or rate.
std::unique_ptr<TLot> ReadDrop(pugi::xml_node drop, const TItemTables& tables) {
  auto lot = std::make_unique<TLot>();
  std::optional<std::string> condition = SelectStrValue(drop, "condition");
  // An empty condition string counts as no condition.
  if (condition && !condition->empty()) {
    lot->UseCondition = true;
    lot->ConditionVarName = *condition;
  }
  struct TKind {
    const char* Name;
    int32_t Category;
  } kinds[] = {{"beitem", 2}, {"coitem", 3}, {"enitem", 5}};
  // Entries are added category by category (all beitem, then coitem, then enitem). That order, not
  // document order, sets the lot's cumulative ranges.
  for (const TKind& kind : kinds) {
    for (pugi::xml_node entry : drop.children(kind.Name)) {
      std::optional<int32_t> type = SelectIntValue(entry, "type");
      std::optional<int32_t> rate = SelectIntValue(entry, "rate");
      // One entry that lacks its type or rate discards the whole lot, including entries already
      // added.
      if (!type || !rate) return nullptr;
      int32_t count = std::clamp(SelectIntValue(entry, "count").value_or(1), 1, kMaxDropCount);
      // A negative rate would wrap to a certain win; it wins never instead.
      int32_t clampedRate = std::clamp(*rate, 0, kMaxRate);
      // The type keeps only its low 24 bits under the category byte; for example, category 3 and
      // type 17 give 0x03000011.
      lot->AddItem((kind.Category << 24) | (*type & 0xFFFFFF), count, uint32_t(clampedRate), tables);
    }
  }
  // A lot whose every item was unknown to the tables ends up empty and is dropped.
  if (lot->Count() == 0) return nullptr;
  return lot;
}
}  // namespace

void ReadGenerator(TField& field, pugi::xml_node generator, const TGameData& data) {
  if (!field.IsHuntField()) return;
  TGenerator& target = GeneratorOf(field);
  if (target.Initialized()) return;
  try {
    for (pugi::xml_node point : generator.children("point")) {
      int32_t x = RequiredInt(point, "x");
      int32_t y = RequiredInt(point, "y");
      // A point on a cell the map does not allow moving onto ends the read, just like a missing
      // coordinate.
      if (!field.MData().CanMove(x, y)) throw TGeneratorChildError{point};
      target.AddPoint(uint16_t(x), uint16_t(y));
    }
    for (pugi::xml_node monster : generator.children("monster")) {
      int32_t type = RequiredInt(monster, "type");
      const THuntMonsterData* row = data.HuntMonsters.Find(type);
      // Unknown types and monsters of another hunt field are skipped silently, before count is
      // required.
      if (!row || row->HuntFieldID != field.HuntFieldID()) continue;
      int32_t count = RequiredInt(monster, "count");
      // A count outside 0 to 100 skips the kind instead of ending the read.
      if (count < 0 || count > kMaxKindCount) continue;
      // TGeneratorChildError is not a std::exception, so this catch only drops a kind hit by a
      // library exception. A child error still reaches the outer catch.
      try {
        auto kind = std::make_unique<TGeneratorMonsterInfo>();
        kind->MonsterData = row;
        kind->Count = count;
        kind->Active = IsActive(monster);
        for (pugi::xml_node drop : monster.children("drop"))
          if (auto lot = ReadDrop(drop, data.Items)) kind->LotList.Add(std::move(lot));
        target.AddMonster(std::move(kind));
      } catch (const std::exception&) {
        // The entry is dropped.
      }
    }
  } catch (const TGeneratorChildError& error) {
    // Points and kinds added before the bad child stay in the generator.
    LogElementError(generator, XmlText(error.Child));
    return;
  }
  target.InitGenerator();
}
