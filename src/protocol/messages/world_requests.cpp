#include "protocol/messages/world_requests.h"

namespace client {

TMsgEnterSvrReq::TMsgEnterSvrReq(int32_t charaID, int32_t sessionKey) : TKelPacket(idTMsgEnterSvrReq) {
  WriteInt32(charaID);
  WriteInt32(0);
  WriteInt32(0);
  FillBuffer(0, 16);
  WriteInt32(sessionKey);
}

TMsgGameMoveExReq::TMsgGameMoveExReq(TMapPoint from, int8_t dx, int8_t dy) : TKelPacket(idTMsgGameMoveExReq) {
  WriteInt32(0);
  WriteMapPoint(from);
  WriteChar(char(dx));
  WriteChar(char(dy));
  WriteWord(0);
}

TMsgGameMoveEndReq::TMsgGameMoveEndReq(TMapPoint cell) : TKelPacket(idTMsgGameMoveEndReq) {
  WriteInt32(0);
  WriteMapPoint(cell);
}

TMsgGameSetPosReq::TMsgGameSetPosReq(TMapPoint cell) : TKelPacket(idTMsgGameSetPosReq) { WriteMapPoint(cell); }

TMsgGameCharSitReq::TMsgGameCharSitReq(TMapPoint cell, bool secondPosture) : TKelPacket(idTMsgGameCharSitReq) {
  WriteMapPoint(cell);
  WriteLongBool(secondPosture);
}

TMsgGameBDataToAOIReq::TMsgGameBDataToAOIReq(int32_t charaID, int32_t commandID, int32_t motionID)
    : TKelPacket(idTMsgGameBDataToAOIReq) {
  WriteInt32(0);
  WriteInt32(charaID);
  WriteInt32(0);
  WriteInt32(commandID);
  WriteInt32(motionID);
}

TMsgGameChatReq::TMsgGameChatReq(const std::string& text, int32_t emotIcon) : TKelPacket(idTMsgGameChatReq) {
  WriteInt32(0);
  WriteInt32(0);
  WriteInt32(emotIcon);
  WriteWStr("", 26);
  WriteInt32(0);
  WriteWord(0);
  WriteWStrWithLen(text);
}

TMsgGameEquipTitleReq::TMsgGameEquipTitleReq(int32_t titleID) : TKelPacket(idTMsgGameEquipTitleReq) { WriteInt32(titleID); }

TMsgGameGuildChangeNameReq::TMsgGameGuildChangeNameReq(const std::string& name, bool apply)
    : TKelPacket(idTMsgGameGuildChangeNameReq) {
  WriteWStr(name, 26);
  FillBuffer(0, 2);
  WriteLongBool(apply);
}

TChatLine ReadChatNtf(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TChatLine line;
  line.SpeakerID = r.ReadInt32();
  line.Color = r.ReadInt32();
  line.EmotIcon = r.ReadInt32();
  line.SpeakerName = r.ReadWStr(26);
  line.FormatNum = r.ReadInt32();
  uint16_t count = r.ReadWord();
  for (uint16_t i = 0; i < count; ++i) line.Args.push_back(r.ReadWStrWithLen());
  line.Text = r.ReadWStrWithLen();
  return line;
}

int32_t ReadLeadingCharaID(const TFrame& frame) { return BodyReader(frame).ReadInt32(); }

}  // namespace client
