#include "services/game/movement_requests.h"

#include "base/log.h"
#include "protocol/messages/social_packets.h"
#include "services/game/movement_rules.h"
#include "world/chara.h"
#include "world/field.h"
#include "world/warp_gate.h"
#include "world/wire_records.h"

namespace {
constexpr int32_t kStanding = 0;
constexpr int32_t kSitting = 5;
constexpr int32_t kSittingSecond = 6;
}  // namespace

void HandleMoveExReq(TPacketReader& body, TChara& chara) {
  body.ReadInt32();
  TNextPoint step = body.ReadNextPoint();
  if (!IsAcceptableStep(chara, step)) return;
  chara.SetNextPoint(step);
  chara.IsMoving = true;
}

void HandleMoveEndReq(TPacketReader& body, TChara& chara) {
  body.ReadInt32();
  TMapPoint cell = body.ReadMapPoint();
  if (!IsAcceptableCell(chara, cell)) return;
  chara.SetPoint(cell);
  chara.SetDir({chara.NextPoint().NextX, chara.NextPoint().NextY});
  chara.IsMoving = false;
}

void HandleSetPosReq(TPacketReader& body, TChara& chara) {
  TMapPoint cell = body.ReadMapPoint();
  if (!IsAcceptableCell(chara, cell)) return;
  chara.SetPoint(cell);
}

void HandleCharDirectReq(TPacketReader& body, TChara& chara) {
  body.ReadInt32();
  chara.SetDir(body.ReadPoint());
  chara.SendPacketToArea(MakePacket<TMsgGameCharDirectNtf>(chara.ID, chara.Dir()), &chara);
}

void HandleCharSitReq(TPacketReader& body, TChara& chara) {
  TMapPoint cell = body.ReadMapPoint();
  bool second = body.ReadLongBool();
  if (!IsAcceptableCell(chara, cell)) return;
  chara.IsMoving = false;
  chara.SetPoint(cell);
  chara.SetState(second ? kSittingSecond : kSitting);
}

void HandleCharStandReq(TChara& chara) { chara.SetState(kStanding); }

const TWarpGate* ReadRequestedWarpGate(TPacketReader& body, const TChara& chara) {
  body.ReadInt32();
  uint8_t key = body.ReadByte();
  if (chara.Field) {
    auto it = chara.Field->WarpGateList.find(key);
    if (it != chara.Field->WarpGateList.end()) return it->second.get();
  }
  LogErrorFormat("存在しないワープゲートです. (GateID=%d)", int(key));
  return nullptr;
}
