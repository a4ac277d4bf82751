/*
 * Applies movement requests to a character. Each request that carries a cell is first checked with
 * movement_rules. A refused request goes to CorrectPosition and does not change the character;
 * that path sends a correction packet at most once per interval. Accepted steps and stops update
 * the held point, the next step, the facing and the moving flag. Sitting and standing set the
 * posture state, and a facing change is relayed to the area. RequestedWarpGate looks a gate up by
 * key in the character's field.
 */
#include "services/game/movement_requests.h"

#include "base/log.h"
#include "protocol/messages/entry_packets.h"
#include "protocol/messages/social_packets.h"
#include "services/game/movement_rules.h"
#include "world/chara/chara.h"
#include "world/chara/wire_records.h"
#include "world/field/field.h"
#include "world/field/warp_gate.h"
#include "world/world_env.h"

namespace {
// Posture values passed to SetState: standing, and the two sitting poses.
constexpr int32_t kStanding = 0;
constexpr int32_t kSitting = 5;
constexpr int32_t kSittingSecond = 6;

// A refused report leaves the client on a cell the server does not hold, and every later step
// it reports from there is refused too: the client is put back on the server's cell so the two
// agree again.
void CorrectPosition(TChara& chara) {
  // TakePosCorrectionTurn both checks and records the turn, so a refused report inside the
  // interval sends nothing.
  if (!TakePosCorrectionTurn(chara, chara.Env().Now())) return;
  chara.SendPacket(MakePacket<TMsgGamePosCorrectNtf>(chara.ID, chara.Point()));
}
}  // namespace

void HandleMoveExReq(const TMoveExRequest& request, TChara& chara) {
  const TNextPoint& step = request.Step;
  if (!IsAcceptableStep(chara, step)) return CorrectPosition(chara);
  chara.SetNextPoint(step);
  chara.IsMoving = true;
}

void HandleMoveEndReq(const TCellRequest& request, TChara& chara) {
  const TMapPoint& cell = request.Cell;
  if (!IsAcceptableCell(chara, cell)) return CorrectPosition(chara);
  chara.SetPoint(cell);
  // The facing comes from the step vector stored by the last accepted HandleMoveExReq, not from
  // this request.
  chara.SetDir({chara.NextPoint().NextX, chara.NextPoint().NextY});
  chara.IsMoving = false;
}

void HandleSetPosReq(const TCellRequest& request, TChara& chara) {
  if (!IsAcceptableCell(chara, request.Cell)) return CorrectPosition(chara);
  chara.SetPoint(request.Cell);
}

void HandleCharDirectReq(const TCharDirectRequest& request, TChara& chara) {
  chara.SetDir(request.Dir);
  chara.SendPacketToArea(MakePacket<TMsgGameCharDirectNtf>(chara.ID, chara.Dir()), &chara);
}

void HandleCharSitReq(const TCharSitRequest& request, TChara& chara) {
  if (!IsAcceptableCell(chara, request.Cell)) return CorrectPosition(chara);
  // Sitting ends any walk in progress before the cell is taken.
  chara.IsMoving = false;
  chara.SetPoint(request.Cell);
  chara.SetState(request.SecondPosture ? kSittingSecond : kSitting);
}

void HandleCharStandReq(TChara& chara) { chara.SetState(kStanding); }

const TWarpGate* RequestedWarpGate(const TWarpRequest& request, const TChara& chara) {
  uint8_t key = request.GateKey;
  // A character with no field has no gates; it falls through to the logged error just like an
  // unknown key.
  if (chara.Field) {
    auto it = chara.Field->WarpGateList.find(key);
    if (it != chara.Field->WarpGateList.end()) return it->second.get();
  }
  LogErrorFormat("存在しないワープゲートです. (GateID=%d)", int(key));
  return nullptr;
}
