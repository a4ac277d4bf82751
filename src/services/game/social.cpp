// The school session's handlers of the name tag, titles, the club name and the special phone.
#include "base/code_page.h"
#include "places/game_world.h"
#include "protocol/messages/chat_packets.h"
#include "protocol/messages/move_packets.h"
#include "protocol/messages/npc_requests.h"
#include "protocol/messages/social_packets.h"
#include "protocol/messages/world_requests.h"
#include "services/game/school_session.h"
#include "world/accounts/guild_list.h"
#include "world/chara/chara.h"
#include "world/chara/wire_records.h"
#include "world/npc/npc_talk.h"

namespace {
// Measured in UTF-16 units after conversion, not in bytes: a 12-kana name is 36 bytes of UTF-8 and
// still passes, while a 13-character one is refused.
constexpr size_t kMaxClubNameLength = 12;  // characters (UTF-16 units)
}  // namespace

void TSchoolSession::MsgGamePicketStatusChangeReq() {
  TChara& chara = Chara();
  chara.ShowPicket = ReadPicketStatusRequest(FRecvBuf).Show;
  // The answer goes to the sender's area, not only to the sender, so others nearby see the tag
  // shown or hidden.
  chara.SendPacketToArea(MakePacket<TMsgGamePicketStatusChangeAns>(0, chara.ID, chara.ShowPicket), nullptr);
}

void TSchoolSession::MsgGamePicketContentsChangeReq() {
  TChara& chara = Chara();
  chara.Contents = ReadPicketContentsRequest(FRecvBuf).Contents;
  chara.SendPacketToArea(MakePacket<TMsgGamePicketContentsChangeAns>(0, chara.ID, chara.Contents), nullptr);
}

void TSchoolSession::MsgGameEquipTitleReq() {
  TChara& chara = Chara();
  chara.SetTitleID(ReadEquipTitleRequest(FRecvBuf).TitleID);
}

// Stripping is the same SetTitleID call with title ID 0.
void TSchoolSession::MsgGameStripTitleReq() { Chara().SetTitleID(0); }

void TSchoolSession::MsgGameSpecialPhoneCallReq() {
  TChara& chara = Chara();
  int32_t number = ReadSpecialPhoneCallRequest(FRecvBuf).Number;
  bool connected = SpecialPhoneCall(chara, number, World().SpecialPhoneNpcs(), World().NpcEnv());
  // The answer is 1 when SpecialPhoneCall reports a connection, otherwise 0.
  SendPacket(MakePacket<TMsgGameSpecialPhoneCallAns>(connected ? 1 : 0));
}

void TSchoolSession::MsgGameGuildChangeNameReq() {
  TChara& chara = Chara();
  TGuildChangeNameRequest request = ReadGuildChangeNameRequest(FRecvBuf);
  const std::string& name = request.Name;
  // A request without Apply gets no answer at all.
  if (!request.Apply) return;
  // Each refusal sends the sender a red chat line and ends the handler. The checks run in this
  // order, so a sender already in a club is told that even when the name is also too long or
  // taken.
  auto refuse = [&](const char* text) {
    SendPacket(MakePacket<TMsgGameChatNtf>(text, TChatTextColor::ctcRed));
  };
  if (chara.Guild()) return refuse("すでに同好会に所属しています.");
  if (Utf8ToUtf16(name).size() > kMaxClubNameLength) return refuse("同好会の名称として使える文字数は12文字までです.");
  if (World().Guilds().NameExists(name)) return refuse("同じ名前の同好会がすでに存在します.");
  chara.SendPacketToArea(MakePacket<TMsgGameGuildChangeNameNtf>(chara.ID, chara.Nick()), nullptr);
}
