// The school session's NPC handlers: talking, dialog answers, NPC shops and skill shops, skill
// level-ups and hot keys. The rules live in the world's NPC code; these read the request and
// send the answers.
#include "protocol/messages/field_packets.h"
#include "protocol/messages/npc_packets.h"
#include "services/game/school_session.h"
#include "world/chara.h"
#include "world/game_world.h"
#include "world/npc/npc_shop.h"
#include "world/npc/npc_talk.h"
#include "world/wire_records.h"

namespace {
constexpr uint32_t kClientSelectionBit = 0x80000000u;  // the client sets bit 31 of a selection

std::vector<TNpcItemLine> ReadTradeLines(TPacketReader& reader) {
  std::vector<TNpcItemLine> lines(kNpcTradeLines);
  for (auto& line : lines) {
    line.Code = uint32_t(reader.ReadInt32());
    line.Value = reader.ReadInt64();
  }
  return lines;
}
}  // namespace

void TSchoolSession::MsgGameNpcTalkReq() {
  TChara& chara = Chara();
  NpcTalk(chara, FRecvBuf.ReadInt32(), World().NpcEnv());
}

void TSchoolSession::MsgGameNpcDialogSelectReq() {
  TChara& chara = Chara();
  int32_t actionID = FRecvBuf.ReadInt32();
  int32_t selection = int32_t(uint32_t(FRecvBuf.ReadInt32()) ^ kClientSelectionBit);
  NpcDialogAnswer(chara, actionID, selection, World().NpcEnv());
}

void TSchoolSession::MsgGameNpcTalkEndReq() { NpcTalkEnd(Chara()); }

void TSchoolSession::MsgGameNpcBuyReq() {
  TChara& chara = Chara();
  FRecvBuf.ReadInt32();
  std::vector<TNpcItemLine> lines = ReadTradeLines(FRecvBuf);
  if (chara.EnterShop.expired()) return;
  TNpcTradeResult result = NpcBuy(chara, lines);
  SendPacket(MakePacket<TMsgGameNpcBuyAns>(result.Lines, result.Total));
}

void TSchoolSession::MsgGameNpcSellPriceReq() {
  TChara& chara = Chara();
  FRecvBuf.ReadInt32();
  int32_t code = FRecvBuf.ReadInt32();
  SendPacket(MakePacket<TMsgGameNpcSellPriceAns>(code, NpcSellPrice(chara, uint32_t(code))));
}

void TSchoolSession::MsgGameNpcSellReq() {
  TChara& chara = Chara();
  FRecvBuf.ReadInt32();
  TNpcTradeResult result = NpcSell(chara, ReadTradeLines(FRecvBuf));
  SendPacket(MakePacket<TMsgGameNpcSellAns>(result.Total, result.Lines));
}

void TSchoolSession::MsgGameNpcBuySkillReq() {
  TChara& chara = Chara();
  FRecvBuf.ReadInt32();
  uint16_t count = FRecvBuf.ReadWord();
  std::vector<int32_t> types;
  for (uint16_t i = 0; i < count; ++i) types.push_back(FRecvBuf.ReadInt32());
  TSkillBuyResult result = NpcBuySkills(chara, types, World().Data());
  SendPacket(MakePacket<TMsgGameNpcBuySkillAns>(result.RC, result.Learned, result.Total));
  if (result.StatusChanged) SendPacket(MakePacket<TMsgGameSetStateNtf>(StatusInfoOf(chara)));
}

void TSchoolSession::MsgGameSkillLevelUpReq() {
  TChara& chara = Chara();
  int32_t type = FRecvBuf.ReadInt32();
  std::optional<TSkillLevelUpResult> result = SkillLevelUp(chara, type, World().Data());
  if (!result) return;
  bool success = result->RC == 1;
  SendPacket(MakePacket<TMsgGameSkillLevelUpAns>(result->RC, type, success ? result->NewType : type, success));
  if (result->StatusChanged) SendPacket(MakePacket<TMsgGameSetStateNtf>(StatusInfoOf(chara)));
}

void TSchoolSession::MsgGameSkillHotKeySetReq() {
  TChara& chara = Chara();
  uint8_t page = FRecvBuf.ReadByte();
  uint8_t key = FRecvBuf.ReadByte();
  FRecvBuf.ReadSeek(2);
  SetSkillHotKey(chara, page, key, FRecvBuf.ReadInt32(), World().Data());
}
