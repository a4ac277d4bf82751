/*
 * Implements a field instance. Characters, monsters, field objects, warp gates and episode objects
 * are filed here. Characters and monsters are also kept in the AOI grid's block lists, and
 * monsters in a per-cell occupancy count. The Add and Remove methods keep block lists,
 * AreaCharCount and occupancy in step. CanMove, HasEmptyPos, GetAroundPos and SearchPath read the
 * walk grid, that occupancy and the episode objects. UpdateAll runs one frame, and the send
 * helpers reach either every character or one 5 x 5 block area.
 */
#include "world/field/field.h"

#include <climits>
#include <cmath>

#include "base/log.h"
#include "data/field_data.h"
#include "world/chara/chara.h"
#include "world/field/episode_object.h"
#include "world/monster/field_generator.h"
#include "world/monster/monster.h"

namespace {
// ActionType values that AddEpisodeObj turns into the CanTake, CanPush and CanDestroy flags.
constexpr int kActionTake = 96;
constexpr int kActionPush = 128;
constexpr int kActionDestroy = 512;

// Computed in double so the squared differences cannot overflow int.
double Distance(int x0, int y0, int x1, int y1) {
  return std::sqrt(double(x1 - x0) * (x1 - x0) + double(y1 - y0) * (y1 - y0));
}
}  // namespace

// Member order matters: FMData is cloned before FAOI and FMonsterCells read its width and height.
// A negative size gives an empty occupancy vector.
TField::TField(const TFieldData& data, const TMapData& mapData)
    : FData(&data),
      FMData(mapData.Clone()),
      FAOI(this, FMData->Width(), FMData->Height()),
      FMonsterCells(size_t(std::max(0, FMData->Width())) * size_t(std::max(0, FMData->Height())),
                    0) {}

TField::~TField() = default;

int32_t TField::ID() const { return FData->ID; }
const std::string& TField::Code() const { return FData->Code; }
const std::string& TField::Name() const { return FData->Name; }
int32_t TField::BGM() const { return FData->BGM; }
bool TField::IsHuntField() const { return FData->IsHuntField; }
int32_t TField::HuntFieldID() const { return FData->HuntFieldID; }

// Files the character into the block of its position and raises AreaCharCount of every block in
// its 5 x 5 area, without sending anything.
void TField::Add(TChara& chara) {
  TMapPoint block = TAOI::BlockOf(chara.Point());
  chara.AOIPoint = block;
  FAOI.GetBlock(block).CharaList.Add(&chara);
  FCharaList[chara.ID] = &chara;
  TAOIRect area = FAOI.GetAreaRange(block.X, block.Y);
  for (int y = area.Top; y <= area.Bottom; ++y)
    for (int x = area.Left; x <= area.Right; ++x) ++FAOI.GetBlock(x, y).AreaCharCount;
}

void TField::Remove(TChara& chara) {
  chara.SetIsBasicRegain(false);
  // The area is taken from AOIPoint, so it must still name the block the character was filed under
  // for the counts to cancel out exactly.
  TMapPoint block = chara.AOIPoint;
  FAOI.GetBlock(block).CharaList.Remove(&chara);
  FCharaList.erase(chara.ID);
  TAOIRect area = FAOI.GetAreaRange(block.X, block.Y);
  for (int y = area.Top; y <= area.Bottom; ++y)
    for (int x = area.Left; x <= area.Right; ++x) --FAOI.GetBlock(x, y).AreaCharCount;
}

TMonster& TField::Add(std::unique_ptr<TMonster> monster) {
  TMonster& m = *monster;
  FAOI.UpdateAOI(m, m.Point(), true);
  FMonsterList[m.Id()] = std::move(monster);
  // UpdateOccupancy returns early for monsters not in FMonsterList, so it has to follow the move
  // into the map.
  UpdateOccupancy(m);
  return m;
}

void TField::Remove(TMonster& monster) {
  // The generator is told first. OnMonsterDied runs while the monster is still alive; the erase at
  // the end destroys it, leaving the reference dangling.
  if (monster.Generator())
    monster.Generator()->DestroyMonster(monster.MonsterType(), monster.GeneratorPointIndex());
  auto& list = FAOI.GetBlock(monster.AOIPoint()).MonsterList;
  auto it = std::find(list.begin(), list.end(), &monster);
  if (it == list.end())
    LogError("[AOIBlock] Mobの削除に失敗");
  else
    list.erase(it);
  SetOccupied(monster, false);
  if (monster.IsDead() && OnMonsterDied) OnMonsterDied(*this, monster);
  FMonsterList.erase(monster.Id());
}

void TField::ClearMonsters() {
  std::vector<int32_t> ids;
  ids.reserve(FMonsterList.size());
  for (auto& [id, monster] : FMonsterList) ids.push_back(id);
  for (int32_t id : ids) {
    // Each ID is looked up again, since an earlier removal may already have erased it.
    auto it = FMonsterList.find(id);
    if (it != FMonsterList.end()) Remove(*it->second);
  }
}

void TField::Add(std::unique_ptr<TFieldObject> object) {
  // IDs come from a counter that only grows, so no two objects of this field share one.
  object->ID = FNowObjID++;
  FieldObjectList.Add(std::move(object));
}

void TField::Add(std::unique_ptr<TWarpGate> gate) {
  int32_t id = gate->ID;
  // An existing gate with the same ID is destroyed by the assignment.
  WarpGateList[id] = std::move(gate);
}

TEpisodeObject& TField::AddEpisodeObj(float x, float y, int32_t objectID, int32_t shellID,
                                      int32_t hasAction, int32_t actionType, int32_t value24,
                                      int32_t hasHP, int32_t hp, int32_t maxHP, int32_t value28,
                                      int32_t dir, bool isServerCreated) {
  auto object = std::make_unique<TEpisodeObject>();
  object->X = x;
  object->Y = y;
  object->ObjectID = objectID;
  object->ShellID = shellID;
  object->HasAction = hasAction;
  object->ActionType = actionType;
  object->Value24 = value24;
  object->HasHP = hasHP;
  object->CurrentHp = hp;
  object->MaxHp = maxHP;
  object->Value28 = value28;
  object->Dir = dir;
  object->IsServerCreated = isServerCreated;
  // Only exact values set the flags. The helpers below pass actionType 0 and set their flag
  // afterwards.
  object->CanTake = actionType == kActionTake;
  object->CanPush = actionType == kActionPush;
  object->CanDestroy = actionType == kActionDestroy;
  object->Field = this;
  TEpisodeObject& result = *object;
  // An object replaced under the same ID stays alive with the erased ones: a carrier may still
  // refer to it.
  auto& slot = FEpisodeObjectList[objectID];
  if (slot) FErasedEpisodeObjectList.push_back(std::move(slot));
  slot = std::move(object);
  return result;
}

TEpisodeObject& TField::AddTakeableEpisodeObj(int32_t id, float x, float y) {
  TEpisodeObject& o = AddEpisodeObj(x, y, id, 0, 0, 0, 0, 0, 0, 0, 0, 0, true);
  o.CanTake = true;
  return o;
}

TEpisodeObject& TField::AddPushableEpisodeObj(int32_t id, float x, float y) {
  TEpisodeObject& o = AddEpisodeObj(x, y, id, 0, 0, 0, 0, 0, 0, 0, 0, 0, true);
  o.CanPush = true;
  return o;
}

TEpisodeObject& TField::AddDestroyableEpisodeObj(int32_t id, float x, float y, int32_t maxHp) {
  // Both hp and maxHP take maxHp, so the object starts at full health.
  TEpisodeObject& o = AddEpisodeObj(x, y, id, 0, 0, 0, 0, 0, maxHp, maxHp, 0, 0, true);
  o.CanDestroy = true;
  return o;
}

void TField::Remove(TEpisodeObject& object) {
  auto it = FEpisodeObjectList.find(object.ObjectID);
  // Does nothing when the ID is absent or now maps to another object, so a stale reference cannot
  // remove the object that replaced it.
  if (it == FEpisodeObjectList.end() || it->second.get() != &object) return;
  FErasedEpisodeObjectList.push_back(std::move(it->second));
  FEpisodeObjectList.erase(it);
}

void TField::UpdateAll(bool forced) {
  try {
    // FDepressionCount is refilled to 150 on each frame with a character. Example: after the last
    // player leaves, 150 frames decrement it to 0, and the 151st frame returns at once.
    if (!forced) {
      if (CharaExists()) {
        FDepressionCount = kDepressionFrames;
      } else {
        if (FDepressionCount < 1) return;
        --FDepressionCount;
      }
    }
    for (auto& [id, chara] : FCharaList) chara->Update();
    if (!PauseMobUpdate) {
      // A monster's update may remove monsters; walk a snapshot of the IDs.
      std::vector<int32_t> ids;
      ids.reserve(FMonsterList.size());
      for (auto& [id, monster] : FMonsterList) ids.push_back(id);
      for (int32_t id : ids) {
        auto it = FMonsterList.find(id);
        if (it != FMonsterList.end()) it->second->Update();
      }
    }
    // Only hunt fields update their generator, and it receives forced.
    if (IsHuntField() && Generator) Generator->Update(forced);
  } catch (...) {
    // A frame's failure costs that frame of this field only.
  }
}

bool TField::InsideMap(int x, int y) const {
  return x >= 0 && y >= 0 && x < FMData->Width() && y < FMData->Height();
}

// No bounds check: callers pass a cell already accepted by InsideMap or recorded after such a
// check.
uint16_t& TField::OccupancyAt(TMapPoint p) {
  return FMonsterCells[size_t(p.Y) * size_t(FMData->Width()) + p.X];
}

void TField::SetOccupied(TMonster& monster, bool occupies) {
  // The previous cell is always released first, so a repeated call moves the count instead of
  // doubling it. A cell outside the map leaves the monster occupying nothing.
  if (monster.FOccupies) {
    --OccupancyAt(monster.FOccupiedCell);
    monster.FOccupies = false;
  }
  TMapPoint cell = monster.StandCell();
  if (occupies && InsideMap(cell.X, cell.Y)) {
    ++OccupancyAt(cell);
    monster.FOccupies = true;
    monster.FOccupiedCell = cell;
  }
}

void TField::UpdateOccupancy(TMonster& monster) {
  if (FMonsterList.count(monster.Id()) == 0) return;
  SetOccupied(monster, true);
}

bool TField::CanMove(int x, int y, const TMonster* ignored) const {
  if (!FMData->CanMove(x, y)) return false;
  // Example: if the ignored monster alone stands on the cell, the count 1 drops to 0 and the cell
  // is free.
  int monsters = FMonsterCells[size_t(y) * size_t(FMData->Width()) + size_t(x)];
  if (ignored && ignored->FOccupies && ignored->FOccupiedCell == TMapPoint{uint16_t(x), uint16_t(y)})
    --monsters;
  if (monsters > 0) return false;
  // An episode object blocks the cell its coordinates round to.
  for (auto& [id, object] : FEpisodeObjectList)
    if (object->CellX() == x && object->CellY() == y) return false;
  return true;
}

bool TField::HasEmptyPos(TMapPoint target, TMapPoint* position, const TMonster* ignored) const {
  // Tries neighbours dy-major from (-1,-1) and returns the first one CanMove accepts. position may
  // be null when only the yes/no answer is needed.
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      int x = target.X + dx, y = target.Y + dy;
      if (!CanMove(x, y, ignored)) continue;
      if (position) *position = {uint16_t(x), uint16_t(y)};
      return true;
    }
  }
  return false;
}

bool TField::GetAroundPos(TMapPoint target, TMapPoint source, int& x, int& y, double* dist,
                          const TMonster* ignored) const {
  bool found = false;
  double best = 0;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      int cx = target.X + dx, cy = target.Y + dy;
      if (!CanMove(cx, cy, ignored)) continue;
      double d = Distance(cx, cy, source.X, source.Y);
      // Only a strictly nearer cell replaces the best one, so ties keep the first seen. x, y and
      // dist are written only when a cell is found.
      if (found && d >= best) continue;
      found = true;
      best = d;
      x = cx;
      y = cy;
    }
  }
  if (found && dist) *dist = best;
  return found;
}

bool TField::IsAnybodyThere(int x, int y) {
  TMapPoint cell{uint16_t(x), uint16_t(y)};
  // Only the block holding the cell is scanned, which relies on characters being filed under the
  // block of their position.
  for (TChara* chara : FAOI.GetBlock(x / kAOIBlockCells, y / kAOIBlockCells).CharaList)
    if (chara->Point() == cell) return true;
  return false;
}

bool TField::SearchPath(TMapPoint start, TMapPoint end, TPath& path) {
  // The scratch grids and queue are created once and reused by every later search on this field.
  if (!FPathGrids) {
    FPathGrids = std::make_unique<TPathGrids>();
    FPathQueue = std::make_unique<TPathQueue>();
  }
  // Whether the end cell itself is enterable is passed to the search as a flag.
  return ::SearchPath(*FMData, CanMove(end.X, end.Y), *FPathGrids, *FPathQueue, start, end, path);
}

int32_t TField::GetNewMobID() {
  // The counter wraps from the largest ID back to 1 and skips IDs still in use.
  int32_t id;
  do {
    id = FNowMobID;
    FNowMobID = FNowMobID == INT32_MAX ? 1 : FNowMobID + 1;
  } while (FMonsterList.count(id) != 0);
  return id;
}

void TField::SendPacketToAll(const IKelPacket& packet, const TChara* excluded) const {
  // Reaches every character of the field, not just one area.
  for (auto& [id, chara] : FCharaList)
    if (chara != excluded) chara->SendPacket(packet);
}

void TField::SendPacketToArea(const IKelPacket& packet, TMapPoint point, const TChara* excluded) {
  // Every block of the 5 x 5 area around point forwards the packet, and each block skips excluded.
  TAOIRect area = FAOI.GetAreaRangeOfPoint(point);
  for (int y = area.Top; y <= area.Bottom; ++y)
    for (int x = area.Left; x <= area.Right; ++x) FAOI.GetBlock(x, y).SendPacket(packet, excluded);
}

void TField::AreaProc(TMapPoint point, const std::function<void(TAOIBlock&)>& proc) {
  TAOIRect area = FAOI.GetAreaRangeOfPoint(point);
  for (int x = area.Left; x <= area.Right; ++x)
    for (int y = area.Top; y <= area.Bottom; ++y) proc(FAOI.GetBlock(x, y));
}
