/*
 * Runs the student council episode over two floors, stepping through instance flags. The
 * ground-floor officer's dialogs open a stairs gate, and the upper-floor member brings the
 * president, whose dialog 3 arms 17 endless spawners. Once monsterCount upper-floor monsters are
 * killed, the episode clears and queues her thanks (dialog 5); answering that queues the clear and
 * the result. Both floors reuse dialog numbers, so ShowTo and ShowToField record the field on
 * which each character was shown each dialog. OnDialogSelected accepts an answer only from that
 * field, except for dialog 5.
 */
#include "places/episodes/episode44.h"

#include "places/episode/episode_cues.h"
#include "places/episode/episode_steps.h"
#include "protocol/messages/npc_packets.h"
#include "protocol/messages/trigger_action_packets.h"
#include "world/chara/chara.h"
#include "world/chara/wire_records.h"
#include "world/field/field.h"
#include "world/field/warp_gate.h"
#include "world/monster/monster.h"

namespace {
constexpr int32_t kMonsterDust = 143, kMonsterModel = 142;

// The monsters the president's call lets loose on the upper floor, in the order they are set up.
constexpr struct {
  // Each entry spawns its type at its cell in waves of 2 with no end (see the loop in case 3).
  int32_t Type, X, Y;
} kSpawns[] = {{kMonsterDust, 64, 34},  {kMonsterDust, 62, 47},  {kMonsterDust, 68, 46},  {kMonsterModel, 72, 47},
               {kMonsterModel, 73, 41}, {kMonsterDust, 51, 38},  {kMonsterDust, 47, 30},  {kMonsterDust, 57, 26},
               {kMonsterDust, 61, 31},  {kMonsterModel, 66, 40}, {kMonsterModel, 69, 38}, {kMonsterModel, 58, 40},
               {kMonsterModel, 58, 28}, {kMonsterModel, 51, 29}, {kMonsterDust, 51, 47},  {kMonsterModel, 55, 51},
               {kMonsterModel, 53, 46}};

IKelPacket OfficerAppears() { return NpcCreatePacket(TEpisode44::kOfficerID, 43, 34, 48, 3); }
IKelPacket MemberAppears() { return NpcCreatePacket(TEpisode44::kMemberID, 45, 72, 29, 7); }
IKelPacket PresidentAppears() { return NpcCreatePacket(TEpisode44::kPresidentID, 43, 73, 31, 6); }
IKelPacket HuntMusic() { return TMsgGameTriggerActionNtf::CreateSound(601, 1, true, 0); }
IKelPacket CouncilMusic() { return TMsgGameTriggerActionNtf::CreateBGM(600, 34); }
}  // namespace

void TEpisode44::ShowTo(TChara& chara, int32_t npcID, int32_t dialogID) {
  // A character without a field still gets the dialog but no record, so any answer other than
  // dialog 5 fails ShownOn.
  if (chara.Field) FShownOn[{chara.ID, dialogID}] = chara.Field->ID();
  DialogTo(*this, chara, npcID, dialogID);
}

void TEpisode44::ShowToField(TField& field, int32_t npcID, int32_t dialogID) {
  // This overwrites any earlier record for the same character and dialog, so only the latest field
  // counts.
  for (auto& [id, chara] : field.CharaList()) FShownOn[{chara->ID, dialogID}] = field.ID();
  DialogToField(*this, field, npcID, dialogID);
}

bool TEpisode44::ShownOn(const TChara& chara, int32_t dialogID, const TField& field) const {
  auto it = FShownOn.find({chara.ID, dialogID});
  // Example: dialog 1 shown on field 110 is recorded as 110. Answering it while standing on 109
  // finds 110 ≠ 109 and is ignored.
  return it != FShownOn.end() && it->second == field.ID();
}

void TEpisode44::OnEpisodeInstanceCreated() {
  AddField(kGroundFloorID);
  AddField(kUpperFloorID);
}

TEpisodeStartPos TEpisode44::GetEpisodeStartPos(TChara&) { return {kGroundFloorID, 54, 34}; }

bool TEpisode44::HasNpc(int32_t fieldID, int32_t npcID) const {
  // The teacher is always present; the officer only until his dialog 2 has opened the stairs.
  if (fieldID == kGroundFloorID)
    return npcID == kTeacherID || (npcID == kOfficerID && !HasFlag("isTalkedToVelmaris"));
  // The member is always present upstairs; the president only after the member's dialog 1 has been
  // answered.
  if (fieldID == kUpperFloorID) return npcID == kMemberID || (npcID == kPresidentID && HasFlag("isVelmarisShown"));
  return false;
}

void TEpisode44::OnFieldInfoDone(TChara& chara) {
  if (!chara.Field) return;
  if (chara.Field->ID() == kGroundFloorID) {
    if (!HasFlag("isTalkedToVelmaris")) {
      chara.SendPacket(OfficerAppears());
      ShowTo(chara, kTeacherID, 10);
      chara.SendPacket(CouncilMusic());
    } else if (HasFlag("isTalkedToDorvik")) {
      chara.SendPacket(HuntMusic());
      chara.SendPacket(NoticePacket(*this, "notice.upstairsHunt"));
    }
  } else if (chara.Field->ID() == kUpperFloorID) {
    // The member appears to every upper-floor arrival, and the president only once she has been
    // shown.
    chara.SendPacket(MemberAppears());
    if (HasFlag("isVelmarisShown")) chara.SendPacket(PresidentAppears());
    if (!HasFlag("isTalkedToDorvik")) {
      chara.SendPacket(CouncilMusic());
      chara.SendPacket(ObjectivePacket(*this, "objective.president"));
    } else {
      chara.SendPacket(HuntMusic());
      chara.SendPacket(NoticePacket(*this, "notice.hunt"));
    }
  }
}

void TEpisode44::OnNpcDialogStart(TChara& chara, int32_t npcID) {
  TField* field = chara.Field;
  if (!field) return;
  if (field->ID() == kGroundFloorID) {
    // This runs once per instance: the officer's dialog 1 goes to every character on the ground
    // floor.
    if (HasFlag("npcTalkField109Dialog1")) return;
    SetFlag("npcTalkField109Dialog1", 1);
    ShowToField(*field, kOfficerID, 1);
  } else if (field->ID() == kUpperFloorID) {
    if (npcID == kPresidentID) {
      // The president's dialog 6 is only a closing line, so it can be shown any number of times.
      ShowTo(chara, kPresidentID, 6);
    } else if (npcID == kMemberID) {
      // After the hunt starts, the member answers with the repeatable dialog 7. Before that, his
      // dialog 1 is shown to the floor only once.
      if (HasFlag("isTalkedToDorvik")) {
        ShowTo(chara, kMemberID, 7);
      } else if (!HasFlag("npcTalkField110Dialog1")) {
        SetFlag("npcTalkField110Dialog1", 1);
        ShowToField(*field, kMemberID, 1);
      }
    }
  }
}

void TEpisode44::OnDialogSelected(TChara& chara, int32_t dialogID, int32_t, int32_t) {
  TField* field = chara.Field;
  // A field that does not belong to this instance is refused before any flag is touched.
  if (!field || !OwnsField(field)) return;
  // The closing thanks goes to everybody wherever they stand; the rest counts on its own floor.
  if (dialogID != 5 && !ShownOn(chara, dialogID, *field)) return;
  // A field has one ID, so at most one of the two handlers runs.
  if (field->ID() == kGroundFloorID) OnGroundFloorDialog(chara, *field, dialogID);
  if (field->ID() == kUpperFloorID) OnUpperFloorDialog(chara, *field, dialogID);
}

void TEpisode44::OnGroundFloorDialog(TChara& chara, TField& field, int32_t dialogID) {
  // The officer's dialogs chain. Answering 1 shows 2; answering 2 opens the stairs, removes the
  // officer and sets isTalkedToVelmaris, which also drops him from HasNpc.
  if (dialogID == 1 && !HasFlag("npcTalkField109Dialog2")) {
    SetFlag("npcTalkField109Dialog2", 1);
    field.SendPacketToAll(ClosePacket(kOfficerID), nullptr);
    ShowToField(field, kOfficerID, 2);
  } else if (dialogID == 2 && !HasFlag("npcTalkField109Message1")) {
    SetFlag("npcTalkField109Message1", 1);
    field.SendPacketToAll(ClosePacket(kOfficerID), nullptr);
    OpenStairs(field);
    field.SendPacketToAll(MakePacket<TMsgGameNpcDeleteNtf>(kOfficerID), nullptr);
    field.SendPacketToAll(NoticePacket(*this, "notice.upstairs"), nullptr);
    SetFlag("isTalkedToVelmaris", 1);
  } else if (dialogID == 10) {
    chara.SendPacket(ClosePacket(kTeacherID));
    if (!HasFlag("isTalkedToVelmaris")) chara.SendPacket(ObjectivePacket(*this, "objective.officer"));
  }
}

void TEpisode44::OpenStairs(TField& field) {
  // The gate is built only if gate 1 is absent; in either case it is sent to the whole floor.
  if (!field.WarpGateList.count(kStairsGateID)) {
    auto gate = std::make_unique<TWarpGate>();
    gate->ID = kStairsGateID;
    gate->X = 6100;
    gate->Y = 4749;
    gate->Shell = 115;
    gate->ClientID = 1055;
    gate->Dir = 0;
    gate->DestFieldID = kUpperFloorID;
    gate->DestX = 52;
    gate->DestY = 48;
    field.Add(std::move(gate));
  }
  field.SendPacketToAll(TMsgGameTriggerActionNtf::CreateWarpGate(WarpGateInfoOf(*field.WarpGateList.at(kStairsGateID))),
                        nullptr);
}

void TEpisode44::OnUpperFloorDialog(TChara& chara, TField& field, int32_t dialogID) {
  // Cases 1 to 5 each run once per instance behind their flags. Cases 6 and 7 only close the
  // dialog for the character who answered.
  switch (dialogID) {
    case 1:
      if (HasFlag("npcTalkField110Dialog2")) return;
      SetFlag("npcTalkField110Dialog2", 1);
      field.SendPacketToAll(ClosePacket(kMemberID), nullptr);
      field.SendPacketToAll(PresidentAppears(), nullptr);
      SetFlag("isVelmarisShown", 1);
      ShowToField(field, kPresidentID, 2);
      return;
    case 2:
      if (HasFlag("npcTalkField110Dialog3")) return;
      SetFlag("npcTalkField110Dialog3", 1);
      field.SendPacketToAll(ClosePacket(kPresidentID), nullptr);
      ShowToField(field, kPresidentID, 3);
      return;
    case 3:
      if (HasFlag("npcTalkField110Dialog4")) return;
      SetFlag("npcTalkField110Dialog4", 1);
      field.SendPacketToAll(ClosePacket(kPresidentID), nullptr);
      ShowToField(field, kPresidentID, 4);
      // Case 3 starts the hunt: music and sound go to the floor, the 17 spawners are armed to
      // start on the next update, and monsterCount is set for OnMonsterDied to count down.
      field.SendPacketToAll(HuntMusic(), nullptr);
      field.SendPacketToAll(TMsgGameTriggerActionNtf::CreateSound(700, 1510, false, 1), nullptr);
      for (const auto& s : kSpawns) AddMonster(NoTime(), s.Type, 2, s.X, s.Y, field, -1);
      SetFlag("monsterCount", kMonsterCount);
      // isTalkedToDorvik switches arrivals and talk with the member over to the hunt versions.
      SetFlag("isTalkedToDorvik", 1);
      return;
    case 4:
      if (HasFlag("npcTalkField110Message1")) return;
      SetFlag("npcTalkField110Message1", 1);
      field.SendPacketToAll(ClosePacket(kPresidentID), nullptr);
      field.SendPacketToAll(NoticePacket(*this, "notice.hunt"), nullptr);
      return;
    case 5:
      // Only the first answer to the thanks counts. The clear effect and the result are queued at
      // delays 30 and 120.
      if (HasFlag("hideClearDialog")) return;
      SetFlag("hideClearDialog", 1);
      QueuePacket(*this, ClosePacket(kPresidentID), 0);
      // The result is calculated at the answer, not at the last kill.
      CalcEpisodeResult();
      QueuePacket(*this, TMsgGameTriggerActionNtf::CreateEpisodeClear(), 30);
      QueueResult(*this, 120);
      return;
    case 6:
      chara.SendPacket(ClosePacket(kPresidentID));
      return;
    case 7:
      chara.SendPacket(ClosePacket(kMemberID));
      return;
  }
}

void TEpisode44::OnMonsterDied(TMonster& monster) {
  // Only deaths on the upper floor count, and none after the clear.
  if (Cleared() || monster.Field().ID() != kUpperFloorID) return;
  SetFlag("monsterCount", GetFlag("monsterCount") - 1);
  // monsterCount starts at 200 when case 3 runs, so the 200th upper-floor death reaches 0 and
  // clears the episode.
  if (GetFlag("monsterCount") > 0) return;
  SetCleared(true);
  ClearMonsters();
  QueuePacket(*this, NoticePacket(*this, "notice.cleared"), 30);
  // The president's thanks, dialog 5, is queued for everyone at delay 120; answering it runs case
  // 5.
  QueueDialog(*this, kPresidentID, 5, 120);
}
