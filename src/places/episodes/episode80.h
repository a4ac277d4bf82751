// TEpisode80: tidying the staff room. A teacher (NPC 244) asks the party to clear away the boxes
// and chase the monsters out; 29 objects stand in the room, and pushing boxes onto their marks,
// carrying bundles or breaking piles releases six spawn groups (each once) until 110 monsters
// have fallen. Owned by its room; under the global lock.
#pragma once

#include <string>

#include "places/episode/episode_instance.h"

class TEpisode80 : public TEpisodeInstance {
 public:
  static constexpr int32_t kEpisodeID = 80;
  static constexpr int32_t kFieldID = 188;
  static constexpr int32_t kNpcID = 244;
  static constexpr int32_t kMonsterType = 279;
  static constexpr int32_t kMonsterCount = 110;
  static constexpr uint32_t kTakeUpDelayTicks = 30;

  using TEpisodeInstance::TEpisodeInstance;

  void OnEpisodeInstanceCreated() override;
  TEpisodeStartPos GetEpisodeStartPos(TChara& chara) override;
  void OnFieldInfoDone(TChara& chara) override;
  void OnDialogSelected(TChara& chara, int32_t dialogID, int32_t selectionNum, int32_t questID) override;
  void OnPushObject(TChara& chara, TEpisodeObject& object) override;
  void OnTakeUpObject(TChara& chara, TEpisodeObject& object) override;
  void OnDestroyObject(TChara& chara, TEpisodeObject& object) override;
  void OnCharacterDamage(TChara&) override {}
  void OnMonsterDied(TMonster& monster) override;
  void DoCalcEpisodeResult() override {}
  bool HasNpc(int32_t fieldID, int32_t npcID) const override { return fieldID == kFieldID && npcID == kNpcID; }

  // Runs the named spawn group on the field, unless it has run already in this instance.
  void RunSpawnGroup(const std::string& name, TField& field);
};
