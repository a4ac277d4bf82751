// TEpisodeInstance: one running play-through of an episode for the party of one wait room. It
// owns its private fields (with their monsters and objects), its triggers and events, and refers
// to the characters inside and arriving; scripted episodes derive from it and override the hooks.
// The room owns the instance; the frame loop calls Update once a frame. All under the global lock.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "places/episode/episode_env.h"
#include "places/episode/episode_event.h"
#include "places/episode/trigger.h"
#include "protocol/kel_packet.h"
#include "world/field/field_list.h"

class TChara;
class TEpisodeObject;
class TField;
class TMonster;
class TWaitRoom;
struct TSpawnSettings;

struct TEpisodeStartPos {
  int32_t FieldID = 0;
  uint16_t X = 0, Y = 0;
};

// A stopwatch on the env's millisecond clock: made reset and stopped.
class TEpisodeStopwatch {
 public:
  explicit TEpisodeStopwatch(std::function<uint32_t()> now) : FNow(std::move(now)) {}
  bool IsRunning() const { return FRunning; }
  void Start();
  uint32_t ElapsedMilliseconds() const;

 private:
  std::function<uint32_t()> FNow;
  bool FRunning = false;
  uint32_t FStart = 0;
};

class TEpisodeInstance {
 public:
  static constexpr uint32_t kHpBroadcastMs = 2000;
  static constexpr int kTeams = 4;

  // The owner may be null (an instance driven on its own). Call Created() once made.
  TEpisodeInstance(TWaitRoom* owner, const TEpisodeEnv& env, TEpisodeRoomInfo room);
  // Stops every spawner and timer first, then lets go of characters, objects and monsters.
  virtual ~TEpisodeInstance();
  TEpisodeInstance(const TEpisodeInstance&) = delete;
  TEpisodeInstance& operator=(const TEpisodeInstance&) = delete;

  // Runs OnEpisodeInstanceCreated (the registry calls it right after construction).
  void Created();

  TWaitRoom* Room() const { return FOwner; }
  const TEpisodeRoomInfo& RoomInfo() const { return FRoomInfo; }
  const TEpisodeEnv& Env() const { return FEnv; }
  TFieldList& FieldList() { return FFieldList; }
  const std::vector<TChara*>& CharaList() const { return FCharaList; }
  const std::vector<TChara*>& TempCharaList() const { return FTempCharaList; }
  const std::vector<std::unique_ptr<TTrigger>>& Triggers() const { return FTriggers; }
  const std::vector<std::shared_ptr<IEpisodeEvent>>& Events() const { return FEvents; }

  // --- Membership (driven by the character's place changes) ---
  // Started from the room, not yet logged in to the attraction service.
  void AddArriving(TChara& chara);
  // Logged in: from the arriving list to the character list.
  void EnterCharacter(TChara& chara);
  // Leaves the episode: off both lists, a carried object dropped where the character stands, the
  // others told, then OnCharacterLeave. Nothing for a character that is not inside.
  void LeaveCharacter(TChara& chara) {
    if (ReleaseCharacter(chara)) AnnounceLeave(chara);
  }
  // The two halves of a leave, for a leaver that steps off its field in between: off both lists
  // with a carried object dropped (true when the character was inside, not only arriving), then
  // the others told and OnCharacterLeave.
  bool ReleaseCharacter(TChara& chara);
  void AnnounceLeave(TChara& chara);
  bool Contains(const TChara& chara) const;
  bool Empty() const { return FCharaList.empty() && FTempCharaList.empty(); }
  // The field of this instance with that ID, or null.
  TField* FindField(int32_t fieldID) const { return FFieldList.FindByID(fieldID); }
  bool OwnsField(const TField* field) const;

  // --- One frame ---
  void Update();

  // --- Flags (integers; a boolean flag is 1) ---
  bool HasFlag(const std::string& name) const { return FFlags.count(name) != 0; }
  int64_t GetFlag(const std::string& name) const;
  void SetFlag(const std::string& name, int64_t value) { FFlags[name] = value; }

  // --- Building blocks for the episodes ---
  // A field of the field table with its map, or null when the row or its map is missing.
  TField* AddField(int32_t fieldID);
  void AddMonster(std::shared_ptr<ITriggerCondition> condition, int32_t monsterType, int32_t monsterCount,
                  int32_t x, int32_t y, TField& field, int32_t repeatCount, int32_t maxHp = 0,
                  int32_t atk = 0, int32_t motionType = -1);
  // In the next trigger pass: every monster of every field removed (their spawners stopped).
  void ClearMonsters();
  // At once: every spawner stopped and dropped from the events.
  void ClearSpawners();
  // Runs proc after the given seconds (the next update for 0).
  void CallLater(std::function<void()> proc, int seconds);
  void AddTrigger(std::unique_ptr<TTrigger> trigger) { FTriggers.push_back(std::move(trigger)); }
  void AddEvent(std::shared_ptr<IEpisodeEvent> event) { FEvents.push_back(std::move(event)); }
  // Every character of the instance but the excluded one.
  void SendPacket(const IKelPacket& packet, const TChara* excluded = nullptr) const;
  // The first call computes the result; later calls do nothing.
  void CalcEpisodeResult();
  bool ResultCalculated() const { return FResultCalculated; }
  bool Cleared() const { return FCleared; }
  void SetCleared(bool value);
  bool PauseMobUpdate() const { return FPauseMobUpdate; }
  void SetPauseMobUpdate(bool value);
  TEpisodeStopwatch& Timer() { return FTimer; }
  // Starts the stopwatch on the first call, with an event that runs onTimeOut once the limit has
  // passed while the episode is not cleared; answers the whole seconds left (0 once past).
  int32_t StartTimeLimit(int32_t seconds, std::function<void()> onTimeOut);
  // An episode's text under key (the env's texts of this episode).
  std::string Line(const std::string& key) const;

  std::array<int32_t, kTeams> TeamPoints{};
  std::array<uint8_t, kTeams> TeamRankings{};

  // --- Hooks, in the order the episodes know them ---
  virtual void OnEpisodeInstanceCreated() {}
  virtual TEpisodeStartPos GetEpisodeStartPos(TChara& chara) = 0;
  virtual void OnFieldInfoDone(TChara&) {}
  virtual void OnNpcDialogStart(TChara&, int32_t /*npcID*/) {}
  virtual void OnDialogSelected(TChara&, int32_t /*dialogID*/, int32_t /*selectionNum*/, int32_t /*questID*/) {}
  virtual void OnPushObject(TChara&, TEpisodeObject&) {}
  virtual void OnTakeUpObject(TChara&, TEpisodeObject&) {}
  virtual void OnTakeDownObject(TChara&, TEpisodeObject&) {}
  virtual void OnDestroyObject(TChara&, TEpisodeObject&) {}
  virtual void OnCharacterDamage(TChara&) {}
  virtual void OnCharacterDied(TChara&, TChara& /*attacker*/) {}
  virtual void OnMonsterDied(TMonster&) {}
  virtual void OnCharacterLeave(TChara&) {}
  virtual void DoCalcEpisodeResult() {}

  // --- Checks for requests (the client's IDs are never taken on trust) ---
  // The NPC stands on that field of this episode (the client shows it; the episode names it).
  virtual bool HasNpc(int32_t /*fieldID*/, int32_t /*npcID*/) const { return false; }
  // Records that the character was shown the dialog, so its answer may be taken once.
  void OfferDialog(const TChara& chara, int32_t dialogID);
  void OfferDialogToAll(int32_t dialogID);
  // True once for a dialog offered to the character: the answer is taken and the offer used up.
  bool TakeDialogAnswer(const TChara& chara, int32_t dialogID);

 private:
  friend class TSpawner;
  // A spawner's last reference went: the next wave, unless it was the last or the instance ends.
  void SpawnerReleased(const TSpawnSettings& settings);
  void StopSpawnersAndTimers();

  TWaitRoom* FOwner;
  const TEpisodeEnv& FEnv;
  TEpisodeRoomInfo FRoomInfo;
  std::map<std::string, int64_t> FFlags;
  std::vector<TChara*> FCharaList;
  std::vector<TChara*> FTempCharaList;
  std::vector<std::unique_ptr<TTrigger>> FTriggers;
  std::vector<std::shared_ptr<IEpisodeEvent>> FEvents;
  bool FCleared = false;
  bool FResultCalculated = false;
  bool FPauseMobUpdate = false;
  bool FDestroying = false;
  uint32_t FLastPeriodicPlayerHpInfoTick = 0;
  TEpisodeStopwatch FTimer;
  std::map<int32_t, std::vector<int32_t>> FOfferedDialogs;  // character ID -> dialog IDs
  // Declared last: the fields go first, while the lists above still exist.
  TFieldList FFieldList;
};
