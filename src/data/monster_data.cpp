/*
 * Binds the columns of the three monster tables to their row members, gives each table a look-up
 * by its key column, and links hunt and episode monster rows to the basic monster rows they name.
 * A look-up returns the first row in file order whose key matches. Linking must run after the
 * basic table is loaded: a row whose basic type is absent from it is deleted, so an empty basic
 * table deletes every row.
 */
#include "data/monster_data.h"

#include "data/table_lookup.h"

namespace {

// Walks from the last row to the first, so that deleting keeps the indexes still to visit valid.
template <class DB>
void LinkToBasics(DB& db, const TBasicMonsterDB& basics) {
  for (int i = db.Count() - 1; i >= 0; --i) {
    // The pointer stored below refers to a row owned by basics, so it stays valid only while that
    // table keeps the row.
    const TBasicMonsterData* basic = basics.Find(db[i].BasicType);
    if (basic == nullptr) {
      db.Delete(i);
    } else {
      db[i].BasicData = basic;
    }
  }
}

}  // namespace

const TColumnList<TBasicMonsterData>& TBasicMonsterData::Columns() {
  using T = TBasicMonsterData;
  // Built once on the first call and shared afterwards. Each Bind pairs a column number with the
  // member it fills; columns not listed, here 1, 3 and 4, fill nothing.
  static const TColumnList<T> columns = {Bind(0, &T::BasicType), Bind(2, &T::Name), Bind(5, &T::MotionType1),
                                         Bind(6, &T::MotionType2), Bind(7, &T::MotionType3)};
  return columns;
}

const TColumnList<THuntMonsterData>& THuntMonsterData::Columns() {
  using T = THuntMonsterData;
  static const TColumnList<T> columns = {
      Bind(0, &T::HuntFieldID), Bind(1, &T::MonsterType),  Bind(2, &T::MaxHP),     Bind(3, &T::Level),
      Bind(4, &T::BasicType),   Bind(8, &T::Motion),       Bind(9, &T::DropItemType), Bind(10, &T::DropCount),
      Bind(11, &T::DropRate),   Bind(12, &T::Exp)};
  return columns;
}

const TColumnList<TEpisodeMonsterData>& TEpisodeMonsterData::Columns() {
  using T = TEpisodeMonsterData;
  static const TColumnList<T> columns = {Bind(0, &T::MonsterType), Bind(1, &T::BasicType), Bind(4, &T::Level)};
  return columns;
}

int TBasicMonsterDB::IndexOf(int32_t basicType) const {
  return IndexOfKey(FItems, &TBasicMonsterData::BasicType, basicType);
}

const TBasicMonsterData* TBasicMonsterDB::Find(int32_t basicType) const {
  return FindByKey(FItems, &TBasicMonsterData::BasicType, basicType);
}

int THuntMonsterDB::IndexOf(int32_t monsterType) const {
  return IndexOfKey(FItems, &THuntMonsterData::MonsterType, monsterType);
}

const THuntMonsterData* THuntMonsterDB::Find(int32_t monsterType) const {
  return FindByKey(FItems, &THuntMonsterData::MonsterType, monsterType);
}

void THuntMonsterDB::AssignBasics(const TBasicMonsterDB& basics) { LinkToBasics(*this, basics); }

int TEpisodeMonsterDB::IndexOf(int32_t monsterType) const {
  return IndexOfKey(FItems, &TEpisodeMonsterData::MonsterType, monsterType);
}

const TEpisodeMonsterData* TEpisodeMonsterDB::Find(int32_t monsterType) const {
  return FindByKey(FItems, &TEpisodeMonsterData::MonsterType, monsterType);
}

void TEpisodeMonsterDB::AssignBasics(const TBasicMonsterDB& basics) { LinkToBasics(*this, basics); }
