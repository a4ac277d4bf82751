/*
 * Runs the login conversation and a player's entry into the world over in-process connections.
 * TInProcessLogin sends each request and reads up to the frame carrying the named answer.
 * TInProcessPlayer::Join uses a short-lived TInProcessLogin to register, create a character and
 * join, and keeps the character ID and session key. The School, Attraction and Comm entries then
 * send these in their entry requests. Entry steps collect frames up to a marker ID and read the
 * player's position from the field-loading notice, so Join must come before any entry, and an
 * entry before its matching load.
 */
#include "support/in_process_clients.h"

#include <functional>
#include <stdexcept>

namespace client {

// --- TInProcessLogin ---

TFrame TInProcessLogin::Await(uint16_t answerID) {
  // No answer here means the server never sent a frame of that ID, because it answers before Send
  // returns; no timeout is involved.
  auto frame = FConnection->ReceiveUntil(answerID);
  if (!frame) throw std::runtime_error("no answer " + std::to_string(answerID) + " from the login service");
  return *frame;
}

TFrame TInProcessLogin::Request(const TKelPacket& request, uint16_t answerID) {
  FConnection->Send(request);
  return Await(answerID);
}

std::variant<int32_t, TAlertMsg> TInProcessLogin::CheckVersion(int32_t version) {
  FConnection->Send(TMsgCheckVersionNtf(version));
  // Takes the very next frame instead of waiting for one ID, because the server answers either
  // with an alert or with the auth-type notice.
  auto frame = FConnection->Receive();
  if (!frame) throw std::runtime_error("no answer to the version notice");
  if (frame->ID == idTMsgAlertMsgNtf) return ParseAlertMsg(*frame);
  if (frame->ID != idTMsgAuthTypeNtf) throw std::runtime_error("unexpected answer " + std::to_string(frame->ID));
  // The auth type is the first int32 of the notice's body.
  return BodyReader(*frame).ReadInt32();
}

TAuthenticationAns TInProcessLogin::Authenticate(const std::string& accountID, const std::string& password) {
  return ParseAuthenticationAns(Request(TMsgLoginAuthenticationReq(accountID, password), idTMsgLoginAuthenticationAns));
}

uint16_t TInProcessLogin::CheckCharName(const std::string& name) {
  return ParseResult(Request(TMsgLoginCheckCharNameReq(name), idTMsgLoginCheckCharNameAns));
}

uint16_t TInProcessLogin::CheckPhone(int32_t number) {
  return ParseResult(Request(TMsgLoginCheckPhoneReq(number), idTMsgLoginCheckPhoneAns));
}

TCreateCharAns TInProcessLogin::CreateChara(const TCharaRequest& rec) {
  return ParseCreateCharAns(Request(TMsgLoginCreateCharReq(rec), idTMsgLoginCreateCharAns));
}

uint16_t TInProcessLogin::DeleteChara() { return ParseResult(Request(TKelPacket(idTMsgLoginDeleteCharReq), idTMsgLoginDeleteCharAns)); }

std::vector<TWorldEntry> TInProcessLogin::WorldList() {
  // The list request is answered twice, first by an answer frame that is not read, then by a
  // separate notice that carries the worlds.
  Request(TKelPacket(idTMsgLoginWorldListReq), idTMsgLoginWorldListAns);
  return ParseWorldListNtf(Await(idTMsgLoginWorldListNtf));
}

TSchoolList TInProcessLogin::SchoolList(int32_t worldID) {
  // The school-list request is answered first by a resume notice, and the list follows in its own
  // notice.
  Request(TMsgLoginSchoolListReq(worldID), idTMsgLoginResumeNtf);
  return ParseSchoolListNtf(Await(idTMsgLoginSchoolListNtf));
}

uint16_t TInProcessLogin::KickOut() { return ParseResult(Request(TKelPacket(idTMsgLoginKickOutReq), idTMsgLoginKickOutAns)); }

TJoinGameAns TInProcessLogin::JoinGame() { return ParseJoinGameAns(Request(TKelPacket(idTMsgLoginJoinGameReq), idTMsgLoginJoinGameAns)); }

// --- TInProcessPlayer ---

void TInProcessPlayer::Join(const std::string& name) {
  // Local object, so the login connection closes when Join returns.
  TInProcessLogin login(FWorld);
  if (!std::holds_alternative<int32_t>(login.CheckVersion())) throw std::runtime_error("version refused");
  TAuthenticationAns auth = login.Authenticate("make_" + name, "pw" + name);
  // Registration must answer exactly 10012; any other code stops the join here, before a character
  // is made.
  if (auth.Result != 10012) throw std::runtime_error("registration answered " + std::to_string(auth.Result));
  TCharaRequest rec;
  rec.Name = name;
  // A four-digit number from 0 to 9999 taken from the name's hash, the same for a name throughout
  // one run; two different names can still get the same number.
  rec.TelNumber4 = int32_t(std::hash<std::string>()(name) % 10000);
  TCreateCharAns created = login.CreateChara(rec);
  if (created.Result != 1) throw std::runtime_error("character creation answered " + std::to_string(created.Result));
  FCharaID = created.Chara.ID;
  TJoinGameAns join = login.JoinGame();
  if (join.Result != 1) throw std::runtime_error("join answered " + std::to_string(join.Result));
  FSessionKey = join.SessionKey;
}

// Every frame is kept, the marker included as the last. If the connection runs dry before the
// marker arrives, the step throws instead of waiting.
std::vector<TFrame> TInProcessPlayer::CollectUntil(TInProcessConnection& connection, uint16_t id, const char* step) {
  std::vector<TFrame> frames;
  while (auto frame = connection.Receive()) {
    frames.push_back(std::move(*frame));
    if (frames.back().ID == id) return frames;
  }
  throw std::runtime_error(std::string("no answer to ") + step);
}

std::vector<TFrame> TInProcessPlayer::EnterSchool() { return EnterSchoolWithKey(FSessionKey); }

std::vector<TFrame> TInProcessPlayer::EnterSchoolWithKey(int32_t sessionKey) {
  // Replaces any earlier school connection held by this player.
  School = FWorld.Connect("School");
  School->Send(TMsgEnterSvrReq(FCharaID, sessionKey));
  return AwaitFieldLoading();
}

std::vector<TFrame> TInProcessPlayer::AwaitFieldLoading() {
  std::vector<TFrame> frames = CollectUntil(*School, idTMsgGameFieldLoadingStartNtf, "the field loading start");
  // Skips the first two int32 fields of the loading notice; the map point after them becomes the
  // player's position.
  TPacketReader loading = BodyReader(frames.back());
  loading.ReadInt32();
  loading.ReadInt32();
  FPosition = loading.ReadMapPoint();
  return frames;
}

std::vector<TFrame> TInProcessPlayer::LoadField() {
  School->Send(TMsgGameFieldLoadingDoneReq());
  return CollectUntil(*School, idTMsgGameMoveIntervalNtf, "the field loading");
}

void TInProcessPlayer::EnterAndLoad() {
  EnterSchool();
  LoadField();
}

std::vector<TFrame> TInProcessPlayer::EnterAttraction() { return EnterAttractionWithKey(FSessionKey); }

std::vector<TFrame> TInProcessPlayer::EnterAttractionWithKey(int32_t sessionKey) {
  // Same entry and position reading as the school, but on the Attraction connection.
  Attraction = FWorld.Connect("Attraction");
  Attraction->Send(TMsgEnterSvrReq(FCharaID, sessionKey));
  std::vector<TFrame> frames = CollectUntil(*Attraction, idTMsgGameFieldLoadingStartNtf, "the attraction entry");
  TPacketReader loading = BodyReader(frames.back());
  loading.ReadInt32();
  loading.ReadInt32();
  FPosition = loading.ReadMapPoint();
  return frames;
}

std::vector<TFrame> TInProcessPlayer::LoadEpisodeField() {
  Attraction->Send(TMsgGameFieldLoadingDoneReq());
  return CollectUntil(*Attraction, idTMsgGameFieldInfoDoneNtf, "the episode field loading");
}

TGotoSvr TInProcessPlayer::LeaveAttraction() {
  Attraction->Send(TMsgLeaveAtsReq());
  // CollectUntil ends at the goto notice, so back() is always that notice.
  return ReadGotoSvrNtf(CollectUntil(*Attraction, idTMsgGotoSvrNtf, "the way back to school").back());
}

TFrame TInProcessPlayer::EnterComm() {
  Comm = FWorld.Connect("Comm");
  Comm->Send(TMsgEnterSvrReq(FCharaID, FSessionKey));
  // The community entry keeps only the answer frame; other frames received on the way are not
  // returned.
  auto frame = Comm->ReceiveUntil(idTMsgTransJoinCmsAns);
  if (!frame) throw std::runtime_error("no answer to the community entry");
  return *frame;
}

}  // namespace client
