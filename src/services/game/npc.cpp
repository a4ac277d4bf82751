// The school session's NPC handlers: talking, dialog answers, NPC shops and skill shops, skill
// level-ups and hot keys. The rules live in the world's NPC code; these read the request and
// send the answers.
#include "places/game_world.h"
#include "protocol/messages/field_packets.h"
#include "protocol/messages/npc_packets.h"
#include "protocol/messages/npc_requests.h"
#include "services/game/school_session.h"
#include "world/chara/chara.h"
#include "world/chara/wire_records.h"
#include "world/npc/npc_shop.h"
#include "world/npc/npc_talk.h"

// Passes the NPC id to the world's talk code with the world's NPC environment; this handler sends
// nothing itself.
void TSchoolSession::MsgGameNpcTalkReq() {
  TChara& chara = Chara();
  NpcTalk(chara, ReadNpcTalkRequest(FRecvBuf).NpcID, World().NpcEnv());
}

void TSchoolSession::MsgGameNpcDialogSelectReq() {
  TChara& chara = Chara();
  TNpcDialogSelectRequest request = ReadNpcDialogSelectRequest(FRecvBuf);
  // The action id and selection go to the dialog code unchecked here; that code decides what the
  // answer means.
  NpcDialogAnswer(chara, request.ActionID, request.Selection, World().NpcEnv());
}

void TSchoolSession::MsgGameNpcTalkEndReq() { NpcTalkEnd(Chara()); }

void TSchoolSession::MsgGameNpcBuyReq() {
  TChara& chara = Chara();
  TNpcTradeRequest request = ReadNpcTradeRequest(FRecvBuf);
  // The buy is dropped without any answer when the character's shop reference has expired.
  if (chara.EnterShop.expired()) return;
  TNpcTradeResult result = NpcBuy(chara, request.Lines);
  SendPacket(MakePacket<TMsgGameNpcBuyAns>(result.Lines, result.Total));
}

void TSchoolSession::MsgGameNpcSellPriceReq() {
  TChara& chara = Chara();
  uint32_t code = ReadNpcSellPriceRequest(FRecvBuf).ItemCode;
  // The item code is echoed back as a signed 32-bit value alongside the price.
  SendPacket(MakePacket<TMsgGameNpcSellPriceAns>(int32_t(code), NpcSellPrice(chara, code)));
}

void TSchoolSession::MsgGameNpcSellReq() {
  TChara& chara = Chara();
  TNpcTradeResult result = NpcSell(chara, ReadNpcTradeRequest(FRecvBuf).Lines);
  // The sell answer is sent whatever the result holds, with the total ahead of the lines, unlike
  // the buy answer.
  SendPacket(MakePacket<TMsgGameNpcSellAns>(result.Total, result.Lines));
}

void TSchoolSession::MsgGameNpcBuySkillReq() {
  TChara& chara = Chara();
  // A skill purchase always gets an answer; a status notice follows only when the result says the
  // character's status changed.
  TSkillBuyResult result = NpcBuySkills(chara, ReadNpcBuySkillRequest(FRecvBuf).Types, World().Data());
  SendPacket(MakePacket<TMsgGameNpcBuySkillAns>(result.RC, result.Learned, result.Total));
  if (result.StatusChanged) SendPacket(MakePacket<TMsgGameSetStateNtf>(StatusInfoOf(chara)));
}

void TSchoolSession::MsgGameSkillLevelUpReq() {
  TChara& chara = Chara();
  int32_t type = ReadSkillLevelUpRequest(FRecvBuf).SkillType;
  // An empty result means no answer at all. Otherwise the answer carries the new skill type only
  // on success (RC 1), and the requested type again on any other code.
  std::optional<TSkillLevelUpResult> result = SkillLevelUp(chara, type, World().Data());
  if (!result) return;
  bool success = result->RC == 1;
  SendPacket(MakePacket<TMsgGameSkillLevelUpAns>(result->RC, type, success ? result->NewType : type, success));
  if (result->StatusChanged) SendPacket(MakePacket<TMsgGameSetStateNtf>(StatusInfoOf(chara)));
}

void TSchoolSession::MsgGameSkillHotKeySetReq() {
  TChara& chara = Chara();
  TSkillHotKeySetRequest request = ReadSkillHotKeySetRequest(FRecvBuf);
  // Setting a hot key sends no answer from this handler.
  SetSkillHotKey(chara, request.Page, request.Key, request.SkillType, World().Data());
}
