#include "protocol/messages/move_packets.h"

TMsgGameMoveExNtf::TMsgGameMoveExNtf(int32_t charaID, TMapPoint point, const TNextPoint& next)
    : TKelPacket(31189) {
  WriteInt32(charaID);
  WriteMapPoint(point);
  WriteChar(char(next.NextX));
  WriteChar(char(next.NextY));
  WriteWord(next.Padding);
}

TMsgGameCharSitResultNtf::TMsgGameCharSitResultNtf(int32_t charaID, TMapPoint point, bool secondPosture,
                                                   uint16_t rc)
    : TKelPacket(31117) {
  WriteRC(rc);
  WriteInt32(charaID);
  WriteMapPoint(point);
  WriteLongBool(secondPosture);
}

TMsgGameCharStandNtf::TMsgGameCharStandNtf(int32_t charaID) : TKelPacket(31118) { WriteInt32(charaID); }

TMsgGameEquipTitleAns::TMsgGameEquipTitleAns(uint16_t rc, int32_t charaID, int32_t titleID)
    : TKelPacket(31139) {
  WriteRC(rc);
  WriteInt32(charaID);
  WriteInt32(titleID);
  WriteLongBool(false);
}

TMsgGameStripTitleAns::TMsgGameStripTitleAns(uint16_t rc, int32_t charaID, int32_t titleID)
    : TKelPacket(31141) {
  WriteRC(rc);
  WriteInt32(charaID);
  WriteInt32(titleID);
}

TMsgGameGuildChangeNameNtf::TMsgGameGuildChangeNameNtf(int32_t charaID, const std::string& nick)
    : TKelPacket(31192) {
  WriteInt32(charaID);
  WriteInt64(charaID);
  WriteWStr(nick, 26);
  FillBuffer(0xCC, 2);
}
