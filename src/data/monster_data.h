// Rows of the monster tables: basic monsters (db/MonsterBasis.txt), the monsters of hunt fields
// (db/HuntMon.txt) and of episodes (db/EpisodeMonster.txt), with their look-ups and the link from
// each hunt or episode monster to its basic monster. Owned by TGameData; read-only after loading.
#pragma once

#include <string>

#include "data/column_binding.h"
#include "data/kel_db.h"

struct TBasicMonsterData {
  int32_t BasicType = 0;
  std::string Name;
  int32_t MotionType1 = 0;
  int32_t MotionType2 = 0;
  int32_t MotionType3 = 0;

  static const TColumnList<TBasicMonsterData>& Columns();
};

struct THuntMonsterData {
  int32_t HuntFieldID = 0;
  int32_t MonsterType = 0;
  int32_t MaxHP = 0;
  int32_t Level = 0;
  int32_t BasicType = 0;
  int32_t Motion = 0;
  int32_t DropItemType = 0;
  int32_t DropCount = 0;
  int32_t DropRate = 0;  // in thousandths
  int32_t Exp = 0;
  const TBasicMonsterData* BasicData = nullptr;  // set by AssignBasics

  static const TColumnList<THuntMonsterData>& Columns();
};

struct TEpisodeMonsterData {
  int32_t MonsterType = 0;
  int32_t BasicType = 0;
  int32_t Level = 0;
  const TBasicMonsterData* BasicData = nullptr;  // set by AssignBasics

  static const TColumnList<TEpisodeMonsterData>& Columns();
};

class TBasicMonsterDB : public TKelDB<TBasicMonsterData> {
 public:
  // Index of the first row of that basic type, or -1.
  int IndexOf(int32_t basicType) const;
  const TBasicMonsterData* Find(int32_t basicType) const;
};

class THuntMonsterDB : public TKelDB<THuntMonsterData> {
 public:
  int IndexOf(int32_t monsterType) const;
  const THuntMonsterData* Find(int32_t monsterType) const;
  // Links every row to its basic monster; rows whose basic type is unknown are deleted.
  void AssignBasics(const TBasicMonsterDB& basics);
};

class TEpisodeMonsterDB : public TKelDB<TEpisodeMonsterData> {
 public:
  int IndexOf(int32_t monsterType) const;
  const TEpisodeMonsterData* Find(int32_t monsterType) const;
  void AssignBasics(const TBasicMonsterDB& basics);
};
