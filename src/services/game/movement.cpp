// The school session's handlers of walking, stopping, placing, facing, sitting and standing, and
// the relay of motions. Every reported cell is checked before it is taken: a cell outside the
// map, a blocked cell, a cell farther than a walk from where the server has the character, or a
// step vector beyond one cell is ignored and the character keeps the server's position.
#include "services/game/movement_rules.h"
#include "protocol/messages/move_packets.h"
#include "protocol/messages/social_packets.h"
#include "services/game/school_session.h"
#include "world/chara.h"
#include "world/wire_records.h"

namespace {
constexpr int32_t kStanding = 0;
constexpr int32_t kSitting = 5;
constexpr int32_t kSittingSecond = 6;
}  // namespace

void TSchoolSession::MsgGameMoveExReq() {
  TChara& chara = Chara();
  FRecvBuf.ReadInt32();
  TNextPoint step = FRecvBuf.ReadNextPoint();
  if (!IsAcceptableStep(chara, step)) return;
  chara.SetNextPoint(step);
  chara.IsMoving = true;
}

void TSchoolSession::MsgGameMoveEndReq() {
  TChara& chara = Chara();
  FRecvBuf.ReadInt32();
  TMapPoint cell = FRecvBuf.ReadMapPoint();
  if (!IsAcceptableCell(chara, cell)) return;
  chara.SetPoint(cell);
  chara.SetDir({chara.NextPoint().NextX, chara.NextPoint().NextY});
  chara.IsMoving = false;
}

void TSchoolSession::MsgGameSetPosReq() {
  TChara& chara = Chara();
  TMapPoint cell = FRecvBuf.ReadMapPoint();
  if (!IsAcceptableCell(chara, cell)) return;
  chara.SetPoint(cell);
}

void TSchoolSession::MsgGameCharDirectReq() {
  TChara& chara = Chara();
  FRecvBuf.ReadInt32();
  chara.SetDir(FRecvBuf.ReadPoint());
  chara.SendPacketToArea(MakePacket<TMsgGameCharDirectNtf>(chara.ID, chara.Dir()), &chara);
}

void TSchoolSession::MsgGameCharSitReq() {
  TChara& chara = Chara();
  TMapPoint cell = FRecvBuf.ReadMapPoint();
  bool second = FRecvBuf.ReadLongBool();
  if (!IsAcceptableCell(chara, cell)) return;
  chara.IsMoving = false;
  chara.SetPoint(cell);
  chara.SetState(second ? kSittingSecond : kSitting);
}

void TSchoolSession::MsgGameCharStandReq() { Chara().SetState(kStanding); }

void TSchoolSession::MsgGameBDataToAOIReq() {
  TChara& chara = Chara();
  TBDataPacketRec record;
  FRecvBuf.ReadBinary(&record, sizeof record);
  // The record names the acting character; only the sender's own may act.
  record.CharaID = chara.ID;
  chara.SendPacketToArea(MakePacket<TMsgGameBDataToAOINtf>(record), &chara);
}
