// TEpisode44: the student council's request. On the ground floor (field 109) a teacher (NPC 102)
// sends the party to the council officer (NPC 100), whose talk opens the stairs (warp gate 1)
// to the first floor (field 110); there the council member (NPC 101) brings the president
// (NPC 168), whose third dialog lets loose 17 endless spawners until 200 monsters of field 110
// have fallen; her thanks, answered, end the episode. Owned by its room; under the global lock.
#pragma once

#include <map>
#include <utility>

#include "places/episode/episode_instance.h"

class TEpisode44 : public TEpisodeInstance {
 public:
  static constexpr int32_t kEpisodeID = 44;
  static constexpr int32_t kGroundFloorID = 109;
  static constexpr int32_t kUpperFloorID = 110;
  static constexpr int32_t kOfficerID = 100;
  static constexpr int32_t kMemberID = 101;
  static constexpr int32_t kTeacherID = 102;
  static constexpr int32_t kPresidentID = 168;
  static constexpr int32_t kStairsGateID = 1;
  static constexpr int32_t kMonsterCount = 200;

  using TEpisodeInstance::TEpisodeInstance;

  void OnEpisodeInstanceCreated() override;
  TEpisodeStartPos GetEpisodeStartPos(TChara& chara) override;
  void OnFieldInfoDone(TChara& chara) override;
  void OnNpcDialogStart(TChara& chara, int32_t npcID) override;
  void OnDialogSelected(TChara& chara, int32_t dialogID, int32_t selectionNum, int32_t questID) override;
  void OnMonsterDied(TMonster& monster) override;
  void DoCalcEpisodeResult() override {}
  bool HasNpc(int32_t fieldID, int32_t npcID) const override;

 private:
  void OnGroundFloorDialog(TChara& chara, TField& field, int32_t dialogID);
  void OnUpperFloorDialog(TChara& chara, TField& field, int32_t dialogID);
  void OpenStairs(TField& field);
  // The floors share dialog numbers: a dialog is shown with the floor it belongs to, and an
  // answer counts only on that floor.
  void ShowTo(TChara& chara, int32_t npcID, int32_t dialogID);
  void ShowToField(TField& field, int32_t npcID, int32_t dialogID);
  bool ShownOn(const TChara& chara, int32_t dialogID, const TField& field) const;

  std::map<std::pair<int32_t, int32_t>, int32_t> FShownOn;  // (character ID, dialog) -> field ID
};
