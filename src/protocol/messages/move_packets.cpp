/*
 * Encodes server notices about one character's movement, posture, titles and club name. Each
 * constructor writes its fields once in wire order, so the order of its Write calls is the layout.
 */
#include "protocol/messages/move_packets.h"

#include "protocol/message_ids.h"

TMsgGameMoveExNtf::TMsgGameMoveExNtf(int32_t charaID, TMapPoint point, const TNextPoint& next)
    : TKelPacket(idTMsgGameMoveExNtf) {
  WriteInt32(charaID);
  WriteMapPoint(point);
  // NextX and NextY go out as one byte each, followed by the Word Padding.
  WriteChar(char(next.NextX));
  WriteChar(char(next.NextY));
  WriteWord(next.Padding);
}

TMsgGameCharSitResultNtf::TMsgGameCharSitResultNtf(int32_t charaID, TMapPoint point, bool secondPosture,
                                                   uint16_t rc)
    : TKelPacket(idTMsgGameCharSitResultNtf) {
  WriteRC(rc);
  WriteInt32(charaID);
  WriteMapPoint(point);
  WriteLongBool(secondPosture);
}

TMsgGameCharStandNtf::TMsgGameCharStandNtf(int32_t charaID) : TKelPacket(idTMsgGameCharStandNtf) { WriteInt32(charaID); }

TMsgGameEquipTitleAns::TMsgGameEquipTitleAns(uint16_t rc, int32_t charaID, int32_t titleID)
    : TKelPacket(idTMsgGameEquipTitleAns) {
  WriteRC(rc);
  WriteInt32(charaID);
  WriteInt32(titleID);
  WriteLongBool(false);
}

TMsgGameStripTitleAns::TMsgGameStripTitleAns(uint16_t rc, int32_t charaID, int32_t titleID)
    : TKelPacket(idTMsgGameStripTitleAns) {
  WriteRC(rc);
  WriteInt32(charaID);
  WriteInt32(titleID);
}

TMsgGameGuildChangeNameNtf::TMsgGameGuildChangeNameNtf(int32_t charaID, const std::string& nick)
    : TKelPacket(idTMsgGameGuildChangeNameNtf) {
  WriteInt32(charaID);
  // The character ID is written twice, as Int32 and again widened to Int64. The nick then takes a
  // fixed 26 bytes, followed by two 0xCC fill bytes.
  WriteInt64(charaID);
  WriteWStr(nick, 26);
  FillBuffer(0xCC, 2);
}
