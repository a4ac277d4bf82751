// TField: one instance of a map in which characters, monsters, NPCs, field objects, warp gates
// and episode objects live, with its own copy of the walk grid and its area-of-interest grid.
// World fields are owned by the world's TFieldList, episode fields by their instance. Used under
// the global lock (message handlers and the frame loop).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/points.h"
#include "base/tick.h"
#include "data/map_data.h"
#include "protocol/kel_packet.h"
#include "world/field/aoi.h"
#include "world/field/field_object.h"
#include "world/field/warp_gate.h"
#include "world/monster/path_finder.h"
#include "world/npc/npc.h"

class IFieldGenerator;
class TChara;
class TRandom;
class TEpisodeObject;
class TMonster;
struct TFieldData;

class TField {
 public:
  static constexpr int kDepressionFrames = 150;  // frames a field runs on after the last player left

  // Keeps the row and takes a copy of the map.
  TField(const TFieldData& data, const TMapData& mapData);
  ~TField();
  TField(const TField&) = delete;
  TField& operator=(const TField&) = delete;

  const TFieldData& Data() const { return *FData; }
  int32_t ID() const;
  const std::string& Code() const;
  const std::string& Name() const;
  int32_t BGM() const;
  bool IsHuntField() const;
  int32_t HuntFieldID() const;

  TAOI& AOI() { return FAOI; }
  const TMapData& MData() const { return *FMData; }
  TMapData& MData() { return *FMData; }

  // Characters: filed silently into the block of their position; introductions happen when
  // the client reports the field loaded.
  void Add(TChara& chara);
  void Remove(TChara& chara);
  // Monsters: filed silently (whoever spawns them announces them); the field owns them.
  TMonster& Add(std::unique_ptr<TMonster> monster);
  void Remove(TMonster& monster);
  // Removes every monster (their generator counts them back); walks a snapshot of the IDs, so
  // whatever a removal sets off cannot disturb the walk.
  void ClearMonsters();
  void Add(std::unique_ptr<TFieldObject> object);
  void Add(std::unique_ptr<TWarpGate> gate);
  TEpisodeObject& AddEpisodeObj(float x, float y, int32_t objectID, int32_t shellID,
                                int32_t hasAction, int32_t actionType, int32_t value24,
                                int32_t hasHP, int32_t hp, int32_t maxHP, int32_t value28,
                                int32_t dir, bool isServerCreated);
  TEpisodeObject& AddTakeableEpisodeObj(int32_t id, float x, float y);
  TEpisodeObject& AddPushableEpisodeObj(int32_t id, float x, float y);
  TEpisodeObject& AddDestroyableEpisodeObj(int32_t id, float x, float y, int32_t maxHp);
  // Takes the object off the field; it stays alive until the field goes.
  void Remove(TEpisodeObject& object);

  // One frame: characters' regeneration, monsters, the generator. A field without characters
  // runs on for 150 frames and then sleeps; forced (warm-up) skips that test.
  void UpdateAll(bool forced);

  // The cell is walkable and neither a monster nor an episode object stands on it.
  bool CanMove(int x, int y) const { return CanMove(x, y, nullptr); }
  // The same, not counting the given monster.
  bool CanMove(int x, int y, const TMonster* ignored) const;
  // The first free neighbour of target (rows dy -1..1, then dx -1..1).
  bool HasEmptyPos(TMapPoint target, TMapPoint* position,
                   const TMonster* ignored = nullptr) const;
  // The free neighbour of target nearest to source (the first met on equal distance).
  bool GetAroundPos(TMapPoint target, TMapPoint source, int& x, int& y, double* dist = nullptr,
                    const TMonster* ignored = nullptr) const;
  // A path for a monster from start to end (end refused by CanMove: none); the field's scratch
  // grids and heap are made on its first search.
  bool SearchPath(TMapPoint start, TMapPoint end, TPath& path);
  // A character stands exactly on the cell.
  bool IsAnybodyThere(int x, int y);
  int32_t GetNewMobID();
  bool CharaExists() const { return !FCharaList.empty(); }

  void SendPacketToAll(const IKelPacket& packet, const TChara* excluded) const;
  void SendPacketToArea(const IKelPacket& packet, TMapPoint point, const TChara* excluded);
  // Every block of the 5 x 5 area around point, x outer and y inner.
  void AreaProc(TMapPoint point, const std::function<void(TAOIBlock&)>& proc);

  // The monster's blocking cell changed (a step began or ended, or it moved).
  void UpdateOccupancy(TMonster& monster);

  const std::unordered_map<int32_t, TChara*>& CharaList() const { return FCharaList; }
  const std::map<int32_t, std::unique_ptr<TMonster>>& MonsterList() const { return FMonsterList; }
  const std::map<int32_t, std::unique_ptr<TEpisodeObject>>& EpisodeObjectList() const {
    return FEpisodeObjectList;
  }
  bool PauseMobUpdate = false;
  std::function<void(TField&, TMonster&)> OnMonsterDied;
  // The world's millisecond clock, for what the field's monsters pace in time rather than in
  // frames; whoever makes the field hands it in (the host's clock until then).
  std::function<uint32_t()> Now = TickCount;
  // The world's random source, for the field's monsters (wandering, attacks, drops); whoever
  // makes a field with monsters hands it in.
  TRandom* Random = nullptr;

  TWarpGateList WarpGateList;
  TFieldObjectList FieldObjectList;
  // The field's NPCs, in file order; each NPC's Field is this field.
  TNpcList NpcList;
  // The hunt field's monster generator, plugged in by the spawning code.
  std::unique_ptr<IFieldGenerator> Generator;

 private:
  uint16_t& OccupancyAt(TMapPoint p);
  bool InsideMap(int x, int y) const;
  void SetOccupied(TMonster& monster, bool occupies);

  const TFieldData* FData;
  std::unique_ptr<TMapData> FMData;
  TAOI FAOI;
  int32_t FNowMobID = 1;
  int32_t FNowObjID = 1;
  std::unordered_map<int32_t, TChara*> FCharaList;
  std::map<int32_t, std::unique_ptr<TMonster>> FMonsterList;
  std::map<int32_t, std::unique_ptr<TEpisodeObject>> FEpisodeObjectList;
  std::vector<std::unique_ptr<TEpisodeObject>> FErasedEpisodeObjectList;
  int32_t FDepressionCount = 0;
  std::unique_ptr<TPathGrids> FPathGrids;
  std::unique_ptr<TPathQueue> FPathQueue;
  // Monsters blocking each cell, [y * width + x]; so CanMove never scans the monster list.
  std::vector<uint16_t> FMonsterCells;
};
