/*
 * Builds the request packets of the school, attraction and community services and reads their
 * notices. Each constructor passes the message ID to TKelPacket and then writes the body fields in
 * wire order, so a change in order or width changes what the server reads.
 */
#include "client/world_messages.h"

namespace client {

// Between the character ID and the session key come two zero Int32 and a FillBuffer pad.
TMsgEnterSvrReq::TMsgEnterSvrReq(int32_t charaID, int32_t sessionKey) : TKelPacket(21009) {
  WriteInt32(charaID);
  WriteInt32(0);
  WriteInt32(0);
  FillBuffer(0, 16);
  WriteInt32(sessionKey);
}

TMsgGameMoveExReq::TMsgGameMoveExReq(TMapPoint from, int8_t dx, int8_t dy) : TKelPacket(31189) {
  WriteInt32(0);
  WriteMapPoint(from);
  // Each step offset goes on the wire as one signed byte.
  WriteChar(char(dx));
  WriteChar(char(dy));
  WriteWord(0);
}

TMsgGameMoveEndReq::TMsgGameMoveEndReq(TMapPoint cell) : TKelPacket(31006) {
  WriteInt32(0);
  WriteMapPoint(cell);
}

TMsgGameSetPosReq::TMsgGameSetPosReq(TMapPoint cell) : TKelPacket(31009) { WriteMapPoint(cell); }

TMsgGameCharSitReq::TMsgGameCharSitReq(TMapPoint cell, bool secondPosture) : TKelPacket(31116) {
  WriteMapPoint(cell);
  WriteLongBool(secondPosture);
}

TMsgGameBDataToAOIReq::TMsgGameBDataToAOIReq(int32_t charaID, int32_t commandID, int32_t motionID)
    : TKelPacket(31187) {
  WriteInt32(0);
  WriteInt32(charaID);
  WriteInt32(0);
  WriteInt32(commandID);
  WriteInt32(motionID);
}

TMsgGameChatReq::TMsgGameChatReq(const std::string& text, int32_t emotIcon) : TKelPacket(31075) {
  WriteInt32(0);
  WriteInt32(0);
  WriteInt32(emotIcon);
  // The body mirrors the notice ReadChatNtf parses; the speaker name slot is left empty, and the
  // argument count Word below is 0.
  WriteWStr("", 26);
  WriteInt32(0);
  WriteWord(0);
  WriteWStrWithLen(text);
}

TMsgGameEquipTitleReq::TMsgGameEquipTitleReq(int32_t titleID) : TKelPacket(31138) { WriteInt32(titleID); }

TMsgGameGuildChangeNameReq::TMsgGameGuildChangeNameReq(const std::string& name, bool apply)
    : TKelPacket(31180) {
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
  // This count drives the argument reads: 0 means Text follows at once, and 2 means two
  // length-prefixed strings come before it.
  uint16_t count = r.ReadWord();
  for (uint16_t i = 0; i < count; ++i) line.Args.push_back(r.ReadWStrWithLen());
  line.Text = r.ReadWStrWithLen();
  return line;
}

// Reads only the first Int32 of the body and ignores the rest.
int32_t ReadLeadingCharaID(const TFrame& frame) { return BodyReader(frame).ReadInt32(); }

}  // namespace client
