// The movement requests as the school and the attraction service both handle them: walking,
// stopping, placing, facing, sitting, standing, and the warp gate a warp request names. Every
// reported cell passes movement_rules before the character takes it, and a refused one puts the
// client back on the server's cell.
// Free functions over the request read; under the global lock.
#pragma once

#include "protocol/messages/move_requests.h"

class TChara;
struct TWarpGate;

// 31189: a step; the character walks on from the reported cell.
void HandleMoveExReq(const TMoveExRequest& request, TChara& chara);
// 31006: the walk ends on the reported cell, facing the last step's way.
void HandleMoveEndReq(const TCellRequest& request, TChara& chara);
// 31009: the character is placed on the reported cell.
void HandleSetPosReq(const TCellRequest& request, TChara& chara);
// 31119: the character faces the reported way; its area is told.
void HandleCharDirectReq(const TCharDirectRequest& request, TChara& chara);
// 31116: the character sits down on the reported cell (the second sitting pose when asked).
void HandleCharSitReq(const TCharSitRequest& request, TChara& chara);
// 31118: the character stands up.
void HandleCharStandReq(TChara& chara);

// The gate of the character's field that a warp request names, or null (the line
// "存在しないワープゲートです. (GateID=%d)" logged) when the field has none under that key.
const TWarpGate* RequestedWarpGate(const TWarpRequest& request, const TChara& chara);
