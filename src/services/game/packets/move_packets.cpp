/*
 * Writes movement, posture, title and club-name notices, each starting from the character's ID or
 * the result code.
 */
#include "services/game/packets/move_packets.h"

#include "world/chara.h"

TMsgGameMoveExNtf::TMsgGameMoveExNtf(const TChara& chara) : TKelPacket(31189) {
  const TNextPoint& next = chara.NextPoint();
  WriteInt32(chara.ID);
  WriteMapPoint(chara.Point());
  // Each next-step coordinate is narrowed to one byte.
  WriteChar(char(next.NextX));
  WriteChar(char(next.NextY));
  WriteWord(next.Padding);
}

TMsgGameCharSitResultNtf::TMsgGameCharSitResultNtf(const TChara& chara, uint16_t rc)
    : TKelPacket(31117) {
  WriteRC(rc);
  WriteInt32(chara.ID);
  WriteMapPoint(chara.Point());
  // True only while State() is 6.
  WriteLongBool(chara.State() == 6);
}

TMsgGameCharStandNtf::TMsgGameCharStandNtf(const TChara& chara) : TKelPacket(31118) {
  WriteInt32(chara.ID);
}

TMsgGameEquipTitleAns::TMsgGameEquipTitleAns(uint16_t rc, const TChara& chara)
    : TKelPacket(31139) {
  WriteRC(rc);
  WriteInt32(chara.ID);
  WriteInt32(chara.TitleID());
  WriteLongBool(false);
}

TMsgGameStripTitleAns::TMsgGameStripTitleAns(uint16_t rc, const TChara& chara)
    : TKelPacket(31141) {
  WriteRC(rc);
  WriteInt32(chara.ID);
  WriteInt32(chara.TitleID());
}

TMsgGameGuildChangeNameNtf::TMsgGameGuildChangeNameNtf(const TChara& chara) : TKelPacket(31192) {
  WriteInt32(chara.ID);
  // The same ID is written twice, first as Int32 and then widened to Int64, before the 26-byte
  // name and two pad bytes.
  WriteInt64(chara.ID);
  WriteWStr(chara.Nick(), 26);
  FillBuffer(0xCC, 2);
}
