/*
 * Implements TEpisodeStage, which builds one episode instance through the episode registry on an
 * in-process world, with a clock of its own and a recorder for sends to school. Join runs the
 * whole arrival sequence in order: account, recording connection, login, arriving, entering, start
 * position, and the field load. Characters and their connections sit in parallel vectors filled in
 * join order, and Connection finds a connection by that shared index. Destruction logs out
 * still-connected characters before the instance is released, and the global lock is held from
 * construction to destruction.
 */
#include "places/episode/episode_stage.h"

#include <algorithm>

#include "places/episode/episode_instance.h"
#include "places/episode/episode_registry.h"
#include "places/game_world.h"
#include "services/game/episode_field_loading.h"
#include "world/accounts/chara_db.h"
#include "world/chara/chara.h"
#include "world/field/field.h"
#include "world/monster/monster.h"

// FServer is declared before FGuard, so the world exists when its lock is taken here; the lock is
// held for the stage's whole life.
TEpisodeStage::TEpisodeStage(int32_t episodeID, int32_t teamCount) : FGuard(FServer.Lock()) {
  // The world's env is copied and then two parts are replaced: Now reads FNow, which AdvanceClock
  // moves, and sends to school are recorded in FSentToSchool.
  FEnv = FServer.World().EpisodeEnv();
  FEnv.Now = [this] { return FNow; };
  FEnv.SendToSchool = [this](TChara& chara) { FSentToSchool.push_back(chara.ID); };
  TEpisodeRoomInfo info;
  info.EpisodeID = episodeID;
  info.TeamCount = teamCount;
  // PK is turned on only when there is more than one team.
  info.CanPK = teamCount > 1;
  FInstance = CreateEpisodeInstance(nullptr, episodeID, FEnv, info);
  // A null result means the registry has no class for this episode ID.
  if (!FInstance) throw std::runtime_error("no episode class for " + std::to_string(episodeID));
}

TEpisodeStage::~TEpisodeStage() {
  // Connected characters are logged out first so that they leave while the instance still exists;
  // only after that is the instance released.
  for (TChara* chara : FCharas)
    if (chara->Context()) chara->SetCharaLogin(false);
  FInstance.reset();
}

TField& TEpisodeStage::Field(int32_t fieldID) {
  TField* field = FInstance->FindField(fieldID);
  if (!field) throw std::runtime_error("the episode has no field " + std::to_string(fieldID));
  return *field;
}

TChara& TEpisodeStage::Join(const std::string& name, uint8_t team) {
  TChara& chara = FServer.World().Charas().Add("stage_" + name, "pw");
  TMakeCharaRec rec;
  rec.Name = name;
  rec.Sex = 1;
  rec.School = 1;
  rec.BloodType = 1;
  chara.LoadChara(rec);
  // The connection is owned by FConnections at the same index FCharas gets below; Connection
  // relies on this pairing.
  FConnections.push_back(std::make_unique<TRecordingConnection>());
  chara.SetContext(FConnections.back().get());
  chara.ServerFrom = TServerFrom::sfAttraction;
  chara.SetCharaLogin(true);
  chara.TeamID = team;
  FCharas.push_back(&chara);
  FInstance->AddArriving(chara);
  chara.SetFieldState(TFieldState::fsEpisode);
  FInstance->EnterCharacter(chara);
  chara.EpisodeStart = false;
  TEpisodeStartPos start = FInstance->GetEpisodeStartPos(chara);
  chara.Field = nullptr;
  chara.StartMoveToField(start.FieldID, start.X, start.Y, TMoveMethod::mmNormal);
  // Runs the field-load sequence the service runs once a client finishes loading the start field.
  SendEpisodeFieldInfoDone(chara, *FInstance);
  return chara;
}

void TEpisodeStage::Warp(TChara& chara, int32_t fieldID, uint16_t x, uint16_t y) {
  chara.StartMoveToField(fieldID, x, y, TMoveMethod::mmWarp);
  SendEpisodeFieldInfoDone(chara, *FInstance);
}

void TEpisodeStage::MoveTo(TChara& chara, uint16_t x, uint16_t y) { chara.SetPoint({x, y}); }

void TEpisodeStage::Talk(TChara& chara, int32_t npcID) {
  // The talk is dropped when the character has no field or the NPC is not on its current field.
  if (chara.Field && FInstance->HasNpc(chara.Field->ID(), npcID)) FInstance->OnNpcDialogStart(chara, npcID);
}

bool TEpisodeStage::Answer(TChara& chara, int32_t dialogID) {
  // OnDialogSelected runs only when the character is in the instance and TakeDialogAnswer accepts
  // the answer; otherwise the caller gets false and nothing happens.
  if (!FInstance->Contains(chara) || !FInstance->TakeDialogAnswer(chara, dialogID)) return false;
  FInstance->OnDialogSelected(chara, dialogID, 0, 0);
  return true;
}

void TEpisodeStage::Leave(TChara& chara) { chara.SetCharaLogin(false); }

void TEpisodeStage::Frames(int count) {
  for (int i = 0; i < count; ++i) FInstance->Update();
}

int TEpisodeStage::Kill(int32_t fieldID, int count) {
  TField& field = Field(fieldID);
  // IDs are collected first because killing and removing change MonsterList while it is being
  // walked.
  std::vector<int32_t> ids;
  for (auto& [id, monster] : field.MonsterList())
    if (!monster->IsDead()) ids.push_back(id);
  int killed = 0;
  for (int32_t id : ids) {
    if (killed == count) break;
    auto it = field.MonsterList().find(id);
    // Each ID is looked up again and skipped if it is gone, since a death can change the list.
    if (it == field.MonsterList().end()) continue;
    TMonster& monster = *it->second;
    // Damage equal to current HP kills the monster with no attacker, and then it is removed the
    // way an attack would remove it.
    monster.Damage(nullptr, monster.CurrentHp());
    field.Remove(monster);
    ++killed;
  }
  return killed;
}

int TEpisodeStage::Alive(int32_t fieldID) {
  int alive = 0;
  for (auto& [id, monster] : Field(fieldID).MonsterList()) alive += monster->IsDead() ? 0 : 1;
  return alive;
}

int TEpisodeStage::KillUntil(int32_t fieldID, int kills, int maxFrames) {
  int frames = 0;
  // For example, kills 5 with 2 monsters alive: Kill returns 2, kills becomes 3, one frame runs,
  // and the loop tries again. Once maxFrames is reached it stops with kills still owed and reports
  // no error.
  while (kills > 0 && frames < maxFrames) {
    kills -= Kill(fieldID, kills);
    if (kills == 0) break;
    Frames(1);
    ++frames;
  }
  return frames;
}

TRecordingConnection& TEpisodeStage::Connection(const TChara& chara) {
  // By the order of joining: a character that has logged out keeps its recording.
  auto it = std::find(FCharas.begin(), FCharas.end(), &chara);
  if (it == FCharas.end()) throw std::runtime_error("not a character of this stage");
  return *FConnections[size_t(it - FCharas.begin())];
}

int TEpisodeStage::Received(const TChara& chara, const IKelPacket& expected) {
  int n = 0;
  // Counts frames that are byte for byte identical to the expected packet's frame.
  for (const auto& p : Connection(chara).Sent) n += std::ranges::equal(p->Frame(), expected->Frame()) ? 1 : 0;
  return n;
}

int TEpisodeStage::ReceivedID(const TChara& chara, uint16_t id) {
  int n = 0;
  for (const auto& p : Connection(chara).Sent) n += p->ID() == id ? 1 : 0;
  return n;
}
