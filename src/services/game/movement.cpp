// The school session's handlers of walking, stopping, placing, facing, sitting and standing
// (movement_requests, shared with the attraction service), and the relay of motions. Every
// reported cell is checked before it is taken: a cell outside the map, a blocked cell, a cell
// farther than a walk from where the server has the character, or a step vector beyond one cell
// is refused: the character keeps the server's position and the client is put back on it.
#include "protocol/messages/social_packets.h"
#include "services/game/movement_requests.h"
#include "services/game/school_session.h"
#include "world/chara/chara.h"
#include "world/chara/wire_records.h"

void TSchoolSession::MsgGameMoveExReq() {
  TChara& chara = Chara();
  HandleMoveExReq(ReadMoveExRequest(FRecvBuf), chara);
}

void TSchoolSession::MsgGameMoveEndReq() {
  TChara& chara = Chara();
  HandleMoveEndReq(ReadMoveEndRequest(FRecvBuf), chara);
}

void TSchoolSession::MsgGameSetPosReq() {
  TChara& chara = Chara();
  HandleSetPosReq(ReadSetPosRequest(FRecvBuf), chara);
}

void TSchoolSession::MsgGameCharDirectReq() {
  TChara& chara = Chara();
  HandleCharDirectReq(ReadCharDirectRequest(FRecvBuf), chara);
}

void TSchoolSession::MsgGameCharSitReq() {
  TChara& chara = Chara();
  HandleCharSitReq(ReadCharSitRequest(FRecvBuf), chara);
}

void TSchoolSession::MsgGameCharStandReq() { HandleCharStandReq(Chara()); }

void TSchoolSession::MsgGameBDataToAOIReq() {
  TChara& chara = Chara();
  TBDataPacketRec record = ReadMotionRequest(FRecvBuf).Record;
  // The record names the acting character; only the sender's own may act.
  record.CharaID = chara.ID;
  chara.SendPacketToArea(MakePacket<TMsgGameBDataToAOINtf>(record), &chara);
}
