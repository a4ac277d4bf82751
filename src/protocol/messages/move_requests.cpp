/*
 * Decodes movement requests on the service side and encodes the same requests in namespace client.
 * Several bodies start with an Int32 that the readers discard and the client writes as 0. Each
 * reader and its client constructor must keep the same field order.
 */
#include "protocol/messages/move_requests.h"

TMoveExRequest ReadMoveExRequest(TPacketReader& reader) {
  reader.ReadInt32();
  return {reader.ReadNextPoint()};
}

TCellRequest ReadMoveEndRequest(TPacketReader& reader) {
  reader.ReadInt32();
  return {reader.ReadMapPoint()};
}

// There is no leading Int32 here, unlike ReadMoveEndRequest, because TMsgGameSetPosReq writes only
// the cell.
TCellRequest ReadSetPosRequest(TPacketReader& reader) { return {reader.ReadMapPoint()}; }

TCharDirectRequest ReadCharDirectRequest(TPacketReader& reader) {
  reader.ReadInt32();
  return {reader.ReadPoint()};
}

TCharSitRequest ReadCharSitRequest(TPacketReader& reader) {
  TCharSitRequest rec;
  rec.Cell = reader.ReadMapPoint();
  rec.SecondPosture = reader.ReadLongBool();
  return rec;
}

TMotionRequest ReadMotionRequest(TPacketReader& reader) {
  TMotionRequest rec;
  // Copies sizeof Record raw bytes straight into the struct, so the record's in-memory layout is
  // its wire layout.
  reader.ReadBinary(&rec.Record, sizeof rec.Record);
  return rec;
}

TWarpRequest ReadWarpRequest(TPacketReader& reader) {
  reader.ReadInt32();
  return {reader.ReadByte()};
}

namespace client {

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

TMsgGameCharDirectReq::TMsgGameCharDirectReq(TPoint dir) : TKelPacket(idTMsgGameCharDirectReq) {
  WriteInt32(0);
  WritePoint(dir);
}

TMsgGameCharSitReq::TMsgGameCharSitReq(TMapPoint cell, bool secondPosture) : TKelPacket(idTMsgGameCharSitReq) {
  WriteMapPoint(cell);
  WriteLongBool(secondPosture);
}

// The body is five Int32 fields, with zeros in the first and third.
TMsgGameBDataToAOIReq::TMsgGameBDataToAOIReq(int32_t charaID, int32_t commandID, int32_t motionID)
    : TKelPacket(idTMsgGameBDataToAOIReq) {
  WriteInt32(0);
  WriteInt32(charaID);
  WriteInt32(0);
  WriteInt32(commandID);
  WriteInt32(motionID);
}

// The gate key is a single byte after the leading 0 that ReadWarpRequest skips.
TMsgGameWarpReq::TMsgGameWarpReq(uint8_t gateKey) : TKelPacket(idTMsgGameWarpReq) {
  WriteInt32(0);
  WriteByte(gateKey);
}

}  // namespace client
