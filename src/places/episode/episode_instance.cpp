/*
 * Runs one episode instance: its arriving and entered characters, its own fields, one-shot
 * triggers, per-frame events and flags, all advanced by Update. Triggers fire once and are freed;
 * events run until they report finished. A spawner's release queues the next wave through
 * SpawnerReleased unless the instance is cleared or being destroyed. The destructor detaches every
 * remaining character, so none keeps a pointer into this instance.
 */
#include "places/episode/episode_instance.h"

#include <algorithm>

#include "data/game_data.h"
#include "places/episode/episode_monster.h"
#include "places/episode/episode_object_actions.h"
#include "places/episode/episode_records.h"
#include "places/episode/spawner.h"
#include "protocol/messages/chat_packets.h"
#include "protocol/messages/trigger_action_packets.h"
#include "world/chara/chara.h"
#include "world/chara/wire_records.h"
#include "world/field/episode_object.h"
#include "world/field/field.h"
#include "world/monster/monster.h"

namespace {
// CallLater turns seconds into trigger ticks at this rate: 5 s becomes AfterTicks(150).
constexpr int kTicksPerSecond = 30;
constexpr int32_t kLeaveChatLine = 3002;  // "%s left the episode" in the client's table

// Removes every occurrence of the pointer, not just the first.
void Erase(std::vector<TChara*>& list, const TChara* chara) {
  list.erase(std::remove(list.begin(), list.end(), chara), list.end());
}
bool Has(const std::vector<TChara*>& list, const TChara* chara) {
  return std::find(list.begin(), list.end(), chara) != list.end();
}
}  // namespace

void TEpisodeStopwatch::Start() {
  if (FRunning) return;
  FRunning = true;
  // Without a clock, the stopwatch starts at 0 and always reads 0 elapsed.
  FStart = FNow ? FNow() : 0;
}

uint32_t TEpisodeStopwatch::ElapsedMilliseconds() const {
  if (!FRunning || !FNow) return 0;
  // Unsigned subtraction keeps the difference right across a wrap of the millisecond clock.
  return FNow() - FStart;
}

TEpisodeInstance::TEpisodeInstance(TWaitRoom* owner, const TEpisodeEnv& env, TEpisodeRoomInfo room)
    : FOwner(owner), FEnv(env), FRoomInfo(std::move(room)), FTimer(env.Now) {
  // Starting from now delays the first HP broadcast by one full period.
  FLastPeriodicPlayerHpInfoTick = FEnv.Now ? FEnv.Now() : 0;
}

TEpisodeInstance::~TEpisodeInstance() {
  // Set first, so spawners terminated or released during teardown queue no further wave.
  FDestroying = true;
  StopSpawnersAndTimers();
  // Characters still inside (a server stop) keep nothing of this instance.
  for (auto* list : {&FCharaList, &FTempCharaList}) {
    for (TChara* chara : *list) {
      // Only pointers into this instance's fields are cleared, and the character goes back to
      // PrevField. EpisodeInstance is cleared only if it still points here.
      if (chara->KeepObject && OwnsField(chara->KeepObject->Field)) chara->KeepObject = nullptr;
      if (OwnsField(chara->Field)) {
        chara->Field->Remove(*chara);
        chara->Field = chara->PrevField;
      }
      if (chara->EpisodeInstance == this) chara->EpisodeInstance = nullptr;
    }
    list->clear();
  }
  FEvents.clear();
  // The fields go with their monsters (whose spawners are terminated) and objects.
}

void TEpisodeInstance::Created() { OnEpisodeInstanceCreated(); }

void TEpisodeInstance::StopSpawnersAndTimers() {
  // Dropping the triggers also cancels pending CallLater work and spawn triggers that have not
  // fired.
  FTriggers.clear();
  for (auto& event : FEvents)
    if (auto* spawner = dynamic_cast<TSpawner*>(event.get())) spawner->Terminate();
  for (const auto& field : FFieldList)
    for (auto& [id, monster] : field->MonsterList())
      if (auto* m = dynamic_cast<TEpisodeMonster*>(monster.get()); m && m->Spawner()) m->Spawner()->Terminate();
}

// --- Membership ---

void TEpisodeInstance::AddArriving(TChara& chara) {
  // A character is listed once, and one already entered is not put back among the arriving.
  if (!Has(FTempCharaList, &chara) && !Has(FCharaList, &chara)) FTempCharaList.push_back(&chara);
  chara.EpisodeInstance = this;
}

void TEpisodeInstance::EnterCharacter(TChara& chara) {
  // Moves the character from arriving to entered, and also works without an earlier AddArriving.
  Erase(FTempCharaList, &chara);
  if (!Has(FCharaList, &chara)) FCharaList.push_back(&chara);
  chara.EpisodeInstance = this;
}

bool TEpisodeInstance::Contains(const TChara& chara) const {
  return Has(FCharaList, &chara) || Has(FTempCharaList, &chara);
}

bool TEpisodeInstance::OwnsField(const TField* field) const {
  if (!field) return false;
  for (const auto& f : FFieldList)
    if (f.get() == field) return true;
  return false;
}

bool TEpisodeInstance::ReleaseCharacter(TChara& chara) {
  if (!Contains(chara)) return false;
  // The result is true only for a character that had entered, not for one still arriving.
  bool wasInside = Has(FCharaList, &chara);
  Erase(FCharaList, &chara);
  Erase(FTempCharaList, &chara);
  FOfferedDialogs.erase(chara.ID);
  if (chara.EpisodeInstance == this) chara.EpisodeInstance = nullptr;
  if (chara.KeepObject) {
    TEpisodeObject& object = *chara.KeepObject;
    // An object carried on this instance's fields is taken down where the character stands. On any
    // other field only the pointer is dropped.
    if (OwnsField(object.Field)) TakeDownObject(*this, object, chara, chara.Point().X, chara.Point().Y, true);
    chara.KeepObject = nullptr;
  }
  return wasInside;
}

void TEpisodeInstance::AnnounceLeave(TChara& chara) {
  // Both notices skip the leaving character, and then the instance's own leave work runs.
  SendPacket(MakePacket<TMsgGameEpisodeCharLeaveNtf>(chara.ID), &chara);
  SendPacket(MakePacket<TMsgGameChatNtf>(TChatSpeaker{}, TChatTextColor::ctcBlue, 0, kLeaveChatLine,
                                         std::vector<std::string>{chara.Name}, std::string()),
             &chara);
  OnCharacterLeave(chara);
}

// --- One frame ---

void TEpisodeInstance::Update() {
  // Triggers: a fired one is freed at once; triggers added meanwhile come later in this pass.
  for (size_t i = 0; i < FTriggers.size();) {
    // i is not advanced after an erase, so the next trigger moves into the same index. Triggers
    // that Fire appends are still checked in this pass.
    if (!FTriggers[i]->CanFire()) {
      ++i;
      continue;
    }
    // Moved out before Fire, so Fire can change or clear FTriggers without freeing the trigger
    // that is running.
    std::unique_ptr<TTrigger> trigger = std::move(FTriggers[i]);
    FTriggers.erase(FTriggers.begin() + ptrdiff_t(i));
    trigger->Fire();
  }
  // Events: those present when the pass begins; an update may add events (a new wave) or drop
  // them (spawners cleared).
  std::vector<std::shared_ptr<IEpisodeEvent>> running = FEvents;
  // The copy keeps each event alive through its update even if another event drops it. Events
  // added during the pass wait for the next frame.
  for (auto& event : running)
    if (!event->Finished()) event->Update();
  // Releasing the copies before the sweep frees dropped events here, not while FEvents is being
  // walked.
  running.clear();
  std::vector<std::shared_ptr<IEpisodeEvent>> finished;
  for (auto it = FEvents.begin(); it != FEvents.end();) {
    if ((*it)->Finished()) {
      finished.push_back(std::move(*it));
      it = FEvents.erase(it);
    } else {
      ++it;
    }
  }
  // Freed here, outside the walk: a spawner's last reference going may append the next wave.
  finished.clear();
  for (const auto& field : FFieldList) field->UpdateAll(false);
  uint32_t now = FEnv.Now ? FEnv.Now() : 0;
  if (now - FLastPeriodicPlayerHpInfoTick >= kHpBroadcastMs) {
    FLastPeriodicPlayerHpInfoTick = now;
    std::array<IKelPacket, kTeams> byTeam{};
    for (TChara* chara : FCharaList) {
      size_t team = std::min<size_t>(chara->TeamID, kTeams - 1);
      // One notice is built per team, at the first member met, and reused for that team's other
      // members.
      if (!byTeam[team]) byTeam[team] = MakePacket<TMsgGamePeriodicPlayerHpInfoNtf>(TeamHpOf(*this, chara->TeamID));
      chara->SendPacket(byTeam[team]);
    }
  }
}

// --- Flags ---

int64_t TEpisodeInstance::GetFlag(const std::string& name) const {
  auto it = FFlags.find(name);
  // A flag that was never set reads 0.
  return it == FFlags.end() ? 0 : it->second;
}

// --- Building blocks ---

TField* TEpisodeInstance::AddField(int32_t fieldID) {
  // Returns null and adds nothing when the game data, the field row or its map is missing.
  if (!FEnv.Data) return nullptr;
  const TFieldData* row = FEnv.Data->Fields.Find(fieldID);
  if (!row) return nullptr;
  const TMapData* map = FEnv.Data->Maps.GetMap(row->Code);
  if (!map) return nullptr;
  auto field = std::make_unique<TField>(*row, *map);
  // A new field takes the instance's current pause state, clock, random source and monster-death
  // hook.
  field->PauseMobUpdate = FPauseMobUpdate;
  if (FEnv.Now) field->Now = FEnv.Now;
  field->Random = FEnv.Random;
  field->OnMonsterDied = [this](TField&, TMonster& monster) { OnMonsterDied(monster); };
  return &FFieldList.Add(std::move(field));
}

void TEpisodeInstance::AddMonster(std::shared_ptr<ITriggerCondition> condition, int32_t monsterType,
                                  int32_t monsterCount, int32_t x, int32_t y, TField& field, int32_t repeatCount,
                                  int32_t maxHp, int32_t atk, int32_t motionType) {
  TSpawnSettings settings{monsterType, monsterCount, x, y, &field, repeatCount, maxHp, atk, motionType};
  // The spawner is built now but starts only when its condition fires the trigger.
  AddTrigger(std::make_unique<TSpawnTrigger>(std::move(condition), *this, std::make_shared<TSpawner>(*this, settings)));
}

void TEpisodeInstance::SpawnerReleased(const TSpawnSettings& settings) {
  if (FDestroying) return;
  int32_t repeat = settings.RepeatCount;
  // A count of -1 repeats without end, and a positive count drops by one per wave. For example, 3
  // gives a next wave with 2, while 1 gives 0 and stops; 0 also stops.
  if (repeat > 0) --repeat;
  if (FCleared || !(repeat > 0 || repeat == -1)) return;
  TSpawnSettings next = settings;
  next.RepeatCount = repeat;
  // Its first monster comes 7 frames later.
  AddEvent(std::make_shared<TSpawner>(*this, next, -1));
}

void TEpisodeInstance::ClearMonsters() {
  // Deferred with a 0-second CallLater, so the removal runs in Update's trigger pass rather than
  // inside the caller.
  CallLater(
      [this] {
        for (const auto& field : FFieldList) {
          // IDs are collected first and each is looked up again, because Remove changes the map.
          std::vector<int32_t> ids;
          for (auto& [id, monster] : field->MonsterList()) ids.push_back(id);
          for (int32_t id : ids) {
            auto it = field->MonsterList().find(id);
            if (it == field->MonsterList().end()) continue;
            TMonster& monster = *it->second;
            if (auto* m = dynamic_cast<TEpisodeMonster*>(&monster); m && m->Spawner()) m->Spawner()->Terminate();
            monster.SendPacketToArea(TMsgGameTriggerActionNtf::CreateRemoveMob(id));
            field->Remove(monster);
          }
        }
      },
      0);
}

void TEpisodeInstance::ClearSpawners() {
  for (const auto& field : FFieldList)
    for (auto& [id, monster] : field->MonsterList())
      if (auto* m = dynamic_cast<TEpisodeMonster*>(monster.get()); m && m->Spawner()) m->Spawner()->Terminate();
  std::vector<std::shared_ptr<IEpisodeEvent>> dropped;
  // Walked backward, so each erase shifts only entries already visited. Removed spawners stay held
  // in dropped until the function returns.
  for (size_t i = FEvents.size(); i-- > 0;) {
    if (auto* spawner = dynamic_cast<TSpawner*>(FEvents[i].get())) {
      spawner->Terminate();
      dropped.push_back(std::move(FEvents[i]));
      FEvents.erase(FEvents.begin() + ptrdiff_t(i));
    }
  }
}

void TEpisodeInstance::CallLater(std::function<void()> proc, int seconds) {
  // Zero or fewer seconds fires at the next trigger pass.
  auto condition = seconds <= 0 ? NoTime() : AfterTicks(uint32_t(seconds) * kTicksPerSecond);
  AddTrigger(std::make_unique<TCallTrigger>(std::move(condition), std::move(proc)));
}

int32_t TEpisodeInstance::StartTimeLimit(int32_t seconds, std::function<void()> onTimeOut) {
  // Only the first call starts the stopwatch and arms the time-out; later calls just report the
  // time left.
  if (!FTimer.IsRunning()) {
    FTimer.Start();
    AddEvent(std::make_shared<TAnonEpisodeEvent>([this, seconds, onTimeOut = std::move(onTimeOut)] {
      if (Cleared()) return true;
      // Times out once more than seconds*1000 ms have passed. A cleared instance ends the event
      // without calling onTimeOut.
      if (FTimer.ElapsedMilliseconds() <= uint32_t(seconds) * 1000) return false;
      onTimeOut();
      return true;
    }));
  }
  // Gives the whole seconds left, never below 0: a 300 s limit after 125,400 ms gives 300 - 125 =
  // 175.
  return std::max<int32_t>(0, seconds - int32_t(FTimer.ElapsedMilliseconds() / 1000));
}

void TEpisodeInstance::SendPacket(const IKelPacket& packet, const TChara* excluded) const {
  for (TChara* chara : FCharaList)
    if (chara != excluded) chara->SendPacket(packet);
}

void TEpisodeInstance::CalcEpisodeResult() {
  // The result is computed only once, however often it is asked for.
  if (FResultCalculated) return;
  FResultCalculated = true;
  DoCalcEpisodeResult();
}

void TEpisodeInstance::SetCleared(bool value) {
  if (value == FCleared) return;
  FCleared = value;
  // Clearing stops basic regain for those inside; setting it back to false does not restore it.
  if (value)
    for (TChara* chara : FCharaList) chara->SetIsBasicRegain(false);
}

void TEpisodeInstance::SetPauseMobUpdate(bool value) {
  if (value == FPauseMobUpdate) return;
  FPauseMobUpdate = value;
  // Applied here to the existing fields; AddField copies it to fields added later.
  for (const auto& field : FFieldList) field->PauseMobUpdate = value;
}

std::string TEpisodeInstance::Line(const std::string& key) const {
  return FEnv.Line ? FEnv.Line(FRoomInfo.EpisodeID, key) : std::string();
}

// --- Dialog offers ---

void TEpisodeInstance::OfferDialog(const TChara& chara, int32_t dialogID) {
  auto& offered = FOfferedDialogs[chara.ID];
  // An ID already offered to the character is not added twice.
  if (std::find(offered.begin(), offered.end(), dialogID) == offered.end()) offered.push_back(dialogID);
}

void TEpisodeInstance::OfferDialogToAll(int32_t dialogID) {
  for (TChara* chara : FCharaList) OfferDialog(*chara, dialogID);
}

bool TEpisodeInstance::TakeDialogAnswer(const TChara& chara, int32_t dialogID) {
  auto it = FOfferedDialogs.find(chara.ID);
  if (it == FOfferedDialogs.end()) return false;
  auto found = std::find(it->second.begin(), it->second.end(), dialogID);
  if (found == it->second.end()) return false;
  // Consumes one offer, so a second answer with the same ID fails until that dialog is offered
  // again.
  it->second.erase(found);
  return true;
}
