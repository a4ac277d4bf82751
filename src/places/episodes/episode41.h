// TEpisode41: the library hunt. The librarian (NPC 110) asks the party for help; once her second
// dialog is answered, ghosts come in endless waves of two at 38 places of field 106, and the
// party must catch 200 of them within 480 seconds. Owned by its room; under the global lock.
#pragma once

#include "places/episode/episode_instance.h"

class TEpisode41 : public TEpisodeInstance {
 public:
  static constexpr int32_t kEpisodeID = 41;
  static constexpr int32_t kFieldID = 106;
  static constexpr int32_t kNpcID = 110;
  static constexpr int32_t kMonsterType = 141;
  static constexpr int32_t kMonsterMaxCount = 200;
  static constexpr int32_t kTimeLimitSeconds = 480;

  using TEpisodeInstance::TEpisodeInstance;

  void OnEpisodeInstanceCreated() override;
  TEpisodeStartPos GetEpisodeStartPos(TChara& chara) override;
  void OnFieldInfoDone(TChara& chara) override;
  void OnDialogSelected(TChara& chara, int32_t dialogID, int32_t selectionNum, int32_t questID) override;
  void OnMonsterDied(TMonster& monster) override;
  void DoCalcEpisodeResult() override {}
  bool HasNpc(int32_t fieldID, int32_t npcID) const override { return fieldID == kFieldID && npcID == kNpcID; }

 private:
  void TimeOut();
};
