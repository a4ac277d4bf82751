#include "services/login/login_session.h"

#include <string>

#include "host/morvane.h"
#include "services/game/catalogue.h"
#include "services/game/packets/notice_packets.h"
#include "services/game/packets/result_codes.h"
#include "services/login/login_packets.h"

namespace {
// The client text that tells the player which version the server expects.
constexpr int32_t kWrongVersionText = 206;
}  // namespace

const TSession::THandlerTable<TLoginSession>& TLoginSession::Handlers() {
  static const auto handlers = CatalogueHandlers<TLoginSession>(
      skLogin, {
                   {20001, &TLoginSession::MsgCheckVersionNtf},
                   {30111, &TLoginSession::MsgLoginWorldListReq},
                   {30114, &TLoginSession::MsgLoginSchoolListReq},
                   {30118, &TLoginSession::MsgLoginCheckPhoneReq},
               });
  return handlers;
}

void TLoginSession::Dispatch(uint16_t id) {
  if (!DispatchIn(Handlers(), *this, id)) TSession::Dispatch(id);
}

void TLoginSession::MsgCheckVersionNtf() {
  FClientVersion = FRecvBuf.ReadInt32();
  if (FClientVersion == kClientVersion) {
    SendPacket(MakePacket<TMsgAuthTypeNtf>(0));
    return;
  }
  SendPacket(MakePacket<TMsgAlertMsgNtf>(kWrongVersionText, std::vector<std::string>{}, kWrongVersionText,
                                         std::vector<std::string>{std::to_string(kClientVersion)}, "", ""));
  Disconnect();
}

void TLoginSession::MsgLoginWorldListReq() {
  SendPacket(MakePacket<TMsgLoginWorldListAns>());
  SendPacket(MakePacket<TMsgLoginWorldListNtf>(Morvane().Settings().WorldName));
}

void TLoginSession::MsgLoginSchoolListReq() {
  int32_t worldID = FRecvBuf.ReadInt32();
  SendPacket(MakePacket<TMsgLoginResumeNtf>(TMsgLoginResumeNtf::kSessionID));
  SendPacket(MakePacket<TMsgLoginSchoolListNtf>(worldID));
}

void TLoginSession::MsgLoginCheckPhoneReq() {
  int32_t number = FRecvBuf.ReadInt32();
  SendPacket(MakePacket<TMsgLoginCheckPhoneAns>(kRcSuccess, number));
}
