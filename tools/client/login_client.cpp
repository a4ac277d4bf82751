#include "client/login_client.h"

#include <stdexcept>

namespace client {

TFrame TLoginClient::Await(uint16_t answerID) {
  auto frame = FConnection.ReceiveUntil(answerID, kAnswerTimeout);
  if (!frame) throw std::runtime_error("no answer " + std::to_string(answerID) + " from the login service");
  return *frame;
}

TFrame TLoginClient::Request(const TKelPacket& request, uint16_t answerID) {
  FConnection.Send(request);
  return Await(answerID);
}

std::variant<int32_t, TAlertMsg> TLoginClient::CheckVersion(int32_t version) {
  FConnection.Send(TMsgCheckVersionNtf(version));
  auto frame = FConnection.Receive(kAnswerTimeout);
  if (!frame) throw std::runtime_error("no answer to the version notice");
  if (frame->ID == kAlertMsgNtf) return ParseAlertMsg(*frame);
  if (frame->ID != kAuthTypeNtf) throw std::runtime_error("unexpected answer " + std::to_string(frame->ID));
  return BodyReader(*frame).ReadInt32();
}

TAuthenticationAns TLoginClient::Authenticate(const std::string& accountID, const std::string& password) {
  return ParseAuthenticationAns(Request(TMsgLoginAuthenticationReq(accountID, password), kAuthenticationAns));
}

uint16_t TLoginClient::CheckCharName(const std::string& name) {
  return ParseResult(Request(TMsgLoginCheckCharNameReq(name), kCheckCharNameAns));
}

uint16_t TLoginClient::CheckPhone(int32_t number) {
  return ParseResult(Request(TMsgLoginCheckPhoneReq(number), kCheckPhoneAns));
}

TCreateCharAns TLoginClient::CreateChara(const TCharaRequest& rec) {
  return ParseCreateCharAns(Request(TMsgLoginCreateCharReq(rec), kCreateCharAns));
}

uint16_t TLoginClient::DeleteChara() { return ParseResult(Request(TKelPacket(kDeleteCharReq), kDeleteCharAns)); }

std::vector<TWorldEntry> TLoginClient::WorldList() {
  Request(TKelPacket(kWorldListReq), kWorldListAns);
  return ParseWorldListNtf(Await(kWorldListNtf));
}

TSchoolList TLoginClient::SchoolList(int32_t worldID) {
  Request(TMsgLoginSchoolListReq(worldID), kResumeNtf);
  return ParseSchoolListNtf(Await(kSchoolListNtf));
}

uint16_t TLoginClient::KickOut() { return ParseResult(Request(TKelPacket(kKickOutReq), kKickOutAns)); }

TJoinGameAns TLoginClient::JoinGame() { return ParseJoinGameAns(Request(TKelPacket(kJoinGameReq), kJoinGameAns)); }

}  // namespace client
