/*
 * Carries out login-service exchanges over one TFrameClient. Each request goes out through Send,
 * and Await waits for its answer ID through ReceiveUntil, dropping other frames and throwing when
 * none comes within kAnswerTimeout. The Parse helpers turn the awaited frame into the returned
 * value.
 */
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
  // Takes the very next frame rather than waiting for one ID, since either an alert or the auth
  // type may come.
  auto frame = FConnection.Receive(kAnswerTimeout);
  if (!frame) throw std::runtime_error("no answer to the version notice");
  if (frame->ID == idTMsgAlertMsgNtf) return ParseAlertMsg(*frame);
  if (frame->ID != idTMsgAuthTypeNtf) throw std::runtime_error("unexpected answer " + std::to_string(frame->ID));
  // The auth type is the body's leading int32.
  return BodyReader(*frame).ReadInt32();
}

TAuthenticationAns TLoginClient::Authenticate(const std::string& accountID, const std::string& password) {
  return ParseAuthenticationAns(Request(TMsgLoginAuthenticationReq(accountID, password), idTMsgLoginAuthenticationAns));
}

uint16_t TLoginClient::CheckCharName(const std::string& name) {
  return ParseResult(Request(TMsgLoginCheckCharNameReq(name), idTMsgLoginCheckCharNameAns));
}

uint16_t TLoginClient::CheckPhone(int32_t number) {
  return ParseResult(Request(TMsgLoginCheckPhoneReq(number), idTMsgLoginCheckPhoneAns));
}

TCreateCharAns TLoginClient::CreateChara(const TCharaRequest& rec) {
  return ParseCreateCharAns(Request(TMsgLoginCreateCharReq(rec), idTMsgLoginCreateCharAns));
}

uint16_t TLoginClient::DeleteChara() { return ParseResult(Request(TKelPacket(idTMsgLoginDeleteCharReq), idTMsgLoginDeleteCharAns)); }

std::vector<TWorldEntry> TLoginClient::WorldList() {
  // The answer frame is discarded, and the list is read from the notice that follows it.
  Request(TKelPacket(idTMsgLoginWorldListReq), idTMsgLoginWorldListAns);
  return ParseWorldListNtf(Await(idTMsgLoginWorldListNtf));
}

TSchoolList TLoginClient::SchoolList(int32_t worldID) {
  // The request is held until a resume notice arrives, and the schools are read from the list
  // notice after it.
  Request(TMsgLoginSchoolListReq(worldID), idTMsgLoginResumeNtf);
  return ParseSchoolListNtf(Await(idTMsgLoginSchoolListNtf));
}

uint16_t TLoginClient::KickOut() { return ParseResult(Request(TKelPacket(idTMsgLoginKickOutReq), idTMsgLoginKickOutAns)); }

TJoinGameAns TLoginClient::JoinGame() { return ParseJoinGameAns(Request(TKelPacket(idTMsgLoginJoinGameReq), idTMsgLoginJoinGameAns)); }

}  // namespace client
