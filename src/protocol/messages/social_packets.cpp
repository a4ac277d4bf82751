/*
 * Encodes the social notices a field sends about a character, each as its fields in wire order.
 * The relayed motion record is written field by field in struct order, 20 bytes.
 */
#include "protocol/messages/social_packets.h"

#include "protocol/message_ids.h"


TMsgGameCharDirectNtf::TMsgGameCharDirectNtf(int32_t charaID, TPoint dir) : TKelPacket(idTMsgGameCharDirectNtf) {
  WriteInt32(charaID);
  WritePoint(dir);
}

TMsgGameBDataToAOINtf::TMsgGameBDataToAOINtf(const TBDataPacketRec& record) : TKelPacket(idTMsgGameBDataToAOINtf) {
  WriteInt32(record.Unknown1);
  WriteInt32(record.CharaID);
  WriteInt32(record.Unknown2);
  WriteInt32(record.CommandID);
  WriteInt32(record.MotionID);
}

TMsgGamePicketStatusChangeAns::TMsgGamePicketStatusChangeAns(int16_t ec, int32_t charaID, bool showPicket)
    : TKelPacket(idTMsgGamePicketStatusChangeAns) {
  WriteEC(ec);
  WriteInt32(charaID);
  WriteLongBool(showPicket);
}

TMsgGamePicketContentsChangeAns::TMsgGamePicketContentsChangeAns(int16_t ec, int32_t charaID,
                                                                 const std::string& contents)
    : TKelPacket(idTMsgGamePicketContentsChangeAns) {
  WriteEC(ec);
  WriteInt32(charaID);
  // The name-tag contents fill a 74-byte wide field, padded by two more bytes.
  WriteWStr(contents, 74);
  FillBuffer(0xCC, 2);
}

TMsgGameSpecialPhoneCallAns::TMsgGameSpecialPhoneCallAns(uint16_t rc) : TKelPacket(idTMsgGameSpecialPhoneCallAns) {
  // The answer carries only its RC.
  WriteRC(rc);
}
