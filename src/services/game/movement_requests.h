// The movement requests as the school and the attraction service both handle them: walking,
// stopping, placing, facing, sitting, standing, and the warp gate a warp request names. The body
// is read here; every reported cell passes movement_rules before the character takes it, and a
// refused one puts the client back on the server's cell.
// Free functions over the message being handled; under the global lock.
#pragma once

#include "protocol/packet_reader.h"

class TChara;
class TWarpGate;

// 31189: a step; the character walks on from the reported cell.
void HandleMoveExReq(TPacketReader& body, TChara& chara);
// 31006: the walk ends on the reported cell, facing the last step's way.
void HandleMoveEndReq(TPacketReader& body, TChara& chara);
// 31009: the character is placed on the reported cell.
void HandleSetPosReq(TPacketReader& body, TChara& chara);
// 31119: the character faces the reported way; its area is told.
void HandleCharDirectReq(TPacketReader& body, TChara& chara);
// 31116: the character sits down on the reported cell (the second sitting pose when asked).
void HandleCharSitReq(TPacketReader& body, TChara& chara);
// 31118: the character stands up.
void HandleCharStandReq(TChara& chara);

// The gate of the character's field that a warp request names, or null (the line
// "存在しないワープゲートです. (GateID=%d)" logged) when the field has none under that key.
const TWarpGate* ReadRequestedWarpGate(TPacketReader& body, const TChara& chara);
