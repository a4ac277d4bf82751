/*
 * Takes one player from the login service into the world, and keeps what later steps need: the
 * character ID, the session key, the school and community ports, and the last position the server
 * gave. Join, JoinAs or Rejoin must run first, because each of them ends in JoinGame, which fills
 * these fields. After that, each Enter method connects one TFrameClient and sends TMsgEnterSvrReq
 * with them. Most waits go through CollectUntil, which returns every frame up to and including the
 * awaited ID. Every wait is bounded by kStepTimeout, and on a missing answer it throws with the
 * step's name.
 */
#include "client/world_client.h"

#include <stdexcept>
#include <thread>

#include "client/login_client.h"
#include "protocol/messages/world_requests.h"
#include "protocol/result_codes.h"

namespace client {

namespace {

// Returns only the matching frame, unlike CollectUntil, and throws when ReceiveUntil yields
// nothing within kStepTimeout.
TFrame Expect(TFrameClient& client, uint16_t id, const char* step) {
  auto frame = client.ReceiveUntil(id, TWorldClient::kStepTimeout);
  if (!frame) throw std::runtime_error(std::string("no answer to ") + step);
  return *frame;
}

}  // namespace

void TWorldClient::Join(uint16_t loginPort, const std::string& name) {
  TLoginClient login;
  ConnectLogin(login, loginPort);
  TAuthenticationAns auth = login.Authenticate("make_" + name, "pw" + name);
  // The prefixed account must answer exactly 10012; any other result throws with the code.
  if (auth.Result != 10012) throw std::runtime_error("registration answered " + std::to_string(auth.Result));
  TCharaRequest rec;
  rec.Name = name;
  // The hash is unsigned, so the modulo keeps the value in 0..9999, and the same name gives the
  // same number within a run.
  rec.TelNumber4 = int32_t(std::hash<std::string>()(name) % 10000);
  TCreateCharAns created = login.CreateChara(rec);
  if (created.Result != 1) throw std::runtime_error("character creation answered " + std::to_string(created.Result));
  FCharaID = created.Chara.ID;
  JoinGame(login);
}

void TWorldClient::JoinAs(uint16_t loginPort, const std::string& accountID, const std::string& password,
                          int32_t worldID) {
  TLoginClient login;
  ConnectLogin(login, loginPort);
  JoinWith(login, login.Authenticate(accountID, password), worldID);
}

void TWorldClient::Rejoin(uint16_t loginPort, const std::string& name) {
  // One deadline covers all rounds; each round opens a fresh login connection, and 10 s of timeout
  // leaves room for at most 40 pauses of 250 ms.
  auto deadline = std::chrono::steady_clock::now() + kStepTimeout;
  for (;;) {
    TLoginClient login;
    ConnectLogin(login, loginPort);
    TAuthenticationAns auth = login.Authenticate(name, "pw" + name);
    // Once the deadline passes, an answer that is still "in use" goes to JoinWith, which throws
    // because the result is not 1.
    if (auth.Result != kRcAccountInUse || std::chrono::steady_clock::now() >= deadline) return JoinWith(login, auth);
    // Held by another world: its kick-out asks that world to let the account go.
    login.KickOut();
    std::this_thread::sleep_for(kTakeOverPoll);
  }
}

void TWorldClient::ConnectLogin(TLoginClient& login, uint16_t loginPort) {
  // Capture is set before Connect, so the version check and login are recorded too.
  login.Connection().Capture(FCapture);
  login.Connect(FHost, loginPort);
  // Only the int32 alternative of the answer counts as accepted.
  if (!std::holds_alternative<int32_t>(login.CheckVersion())) throw std::runtime_error("version refused");
}

void TWorldClient::JoinWith(TLoginClient& login, const TAuthenticationAns& auth, int32_t worldID) {
  if (auth.Result != 1 || !auth.Chara.HasChara) throw std::runtime_error("login answered " + std::to_string(auth.Result));
  FCharaID = auth.Chara.ID;
  JoinGame(login, worldID);
}

void TWorldClient::JoinGame(TLoginClient& login, int32_t worldID) {
  // A worldID of 0 skips the school list and joins wherever the login service chooses.
  if (worldID != 0) login.SchoolList(worldID);
  TJoinGameAns join = login.JoinGame();
  if (join.Result != 1) throw std::runtime_error("join answered " + std::to_string(join.Result));
  FSessionKey = join.SessionKey;
  FSchoolPort = uint16_t(join.SchoolPort);
  FCommPort = uint16_t(join.CommPort);
}

std::vector<TFrame> TWorldClient::SyncSchool() {
  School.Send(TMsgTimeReq());
  return CollectUntil(School, idTMsgTimeNtf, "the clock request");
}

std::vector<TFrame> TWorldClient::CollectUntil(TFrameClient& client, uint16_t id, const char* step) {
  std::vector<TFrame> frames;
  auto deadline = std::chrono::steady_clock::now() + kStepTimeout;
  // The remaining time is recomputed for each Receive, so a stream of other frames cannot stretch
  // the wait past kStepTimeout; frames gathered before a throw are lost.
  while (std::chrono::steady_clock::now() < deadline) {
    auto frame = client.Receive(std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now()));
    if (!frame) break;
    frames.push_back(std::move(*frame));
    if (frames.back().ID == id) return frames;
  }
  throw std::runtime_error(std::string("no answer to ") + step);
}

// EnterSchoolWithKey exists so that a key other than the joined one can be sent.
std::vector<TFrame> TWorldClient::EnterSchool() { return EnterSchoolWithKey(FSessionKey); }

std::vector<TFrame> TWorldClient::EnterSchoolWithKey(int32_t sessionKey) {
  School.Connect(FHost, FSchoolPort);
  School.Send(TMsgEnterSvrReq(FCharaID, sessionKey));
  return AwaitFieldLoading();
}

std::vector<TFrame> TWorldClient::AwaitFieldLoading() {
  std::vector<TFrame> frames = CollectUntil(School, idTMsgGameFieldLoadingStartNtf, "the field loading start");
  TPacketReader loading = BodyReader(frames.back());
  // The notice body opens with two Int32 that are skipped; the map point after them becomes
  // FPosition.
  loading.ReadInt32();
  loading.ReadInt32();
  FPosition = loading.ReadMapPoint();
  return frames;
}

std::vector<TFrame> TWorldClient::LoadField() {
  School.Send(TMsgGameFieldLoadingDoneReq());
  return CollectUntil(School, idTMsgGameMoveIntervalNtf, "the field loading");
}

void TWorldClient::EnterAndLoad() {
  // The frames are dropped, but FPosition is still updated on the way.
  EnterSchool();
  LoadField();
}

std::vector<TFrame> TWorldClient::EnterAttraction(uint16_t attractionPort) {
  Attraction.Connect(FHost, attractionPort);
  Attraction.Send(TMsgEnterSvrReq(FCharaID, FSessionKey));
  // Mirrors AwaitFieldLoading on the attraction connection, with the same body layout.
  std::vector<TFrame> frames = CollectUntil(Attraction, idTMsgGameFieldLoadingStartNtf, "the attraction entry");
  TPacketReader loading = BodyReader(frames.back());
  loading.ReadInt32();
  loading.ReadInt32();
  FPosition = loading.ReadMapPoint();
  return frames;
}

std::vector<TFrame> TWorldClient::LoadEpisodeField() {
  Attraction.Send(TMsgGameFieldLoadingDoneReq());
  return CollectUntil(Attraction, idTMsgGameFieldInfoDoneNtf, "the episode field loading");
}

std::vector<TFrame> TWorldClient::AwaitAttraction(uint16_t id, const char* step) {
  return CollectUntil(Attraction, id, step);
}

TGotoSvr TWorldClient::LeaveAttraction() {
  Attraction.Send(TMsgLeaveAtsReq());
  // The awaited notice is always the last frame CollectUntil returns.
  return ReadGotoSvrNtf(CollectUntil(Attraction, idTMsgGotoSvrNtf, "the way back to school").back());
}

TFrame TWorldClient::EnterComm() {
  Comm.Connect(FHost, FCommPort);
  Comm.Send(TMsgEnterSvrReq(FCharaID, FSessionKey));
  // Frames that arrive before the entry answer are not returned.
  return Expect(Comm, idTMsgTransJoinCmsAns, "the community entry");
}

}  // namespace client
