/*
 * Writes facing, relayed action data, placard and special-call answers, each from values already
 * held by the character or record.
 */
#include "services/game/packets/social_packets.h"

#include "world/chara.h"

TMsgGameCharDirectNtf::TMsgGameCharDirectNtf(const TChara& chara) : TKelPacket(31119) {
  WriteInt32(chara.ID);
  WritePoint(chara.Dir());
}

// Fields go out in record order, five Int32s in all.
TMsgGameBDataToAOINtf::TMsgGameBDataToAOINtf(const TBDataPacketRec& record) : TKelPacket(31187) {
  WriteInt32(record.Unknown1);
  WriteInt32(record.CharaID);
  WriteInt32(record.Unknown2);
  WriteInt32(record.CommandID);
  WriteInt32(record.MotionID);
}

TMsgGamePicketStatusChangeAns::TMsgGamePicketStatusChangeAns(int16_t ec, const TChara& chara)
    : TKelPacket(21087) {
  WriteEC(ec);
  WriteInt32(chara.ID);
  WriteLongBool(chara.ShowPicket);
}

TMsgGamePicketContentsChangeAns::TMsgGamePicketContentsChangeAns(int16_t ec, const TChara& chara)
    : TKelPacket(21089) {
  WriteEC(ec);
  WriteInt32(chara.ID);
  // 74 bytes of text and two 0xCC bytes, the same layout the effect info block uses.
  WriteWStr(chara.Contents, 74);
  FillBuffer(0xCC, 2);
}

TMsgGameSpecialPhoneCallAns::TMsgGameSpecialPhoneCallAns(uint16_t rc) : TKelPacket(31171) {
  WriteRC(rc);
}
