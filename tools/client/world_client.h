// TWorldClient: one player of our protocol client from the login service into the world: it
// registers an account with a character, joins, enters the school service and loads the field,
// and enters the community service. Used by the end-to-end tests and the load bots.
// One instance per player, used from one thread; every step throws when the server does not
// answer as expected.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "client/frame_client.h"
#include "protocol/messages/episode_requests.h"
#include "protocol/messages/login_requests.h"
#include "base/points.h"

namespace client {

class TLoginClient;

class TWorldClient {
 public:
  static constexpr auto kStepTimeout = std::chrono::seconds(10);
  // How long Rejoin waits between kick-outs of an account another world holds.
  static constexpr auto kTakeOverPoll = std::chrono::milliseconds(250);

  // With a capture, every connection of the player is recorded to it.
  explicit TWorldClient(std::string host = "127.0.0.1", TPcapCapture* capture = nullptr)
      : FHost(std::move(host)), FCapture(capture) {
    for (TFrameClient* c : {&School, &Comm, &Attraction}) c->Capture(capture);
  }

  // Registers "make_" + name (password "pw" + name), creates the character `name` and joins.
  void Join(uint16_t loginPort, const std::string& name);
  // Logs in to an existing account that has a character and asks where to join; with a world
  // ID, after choosing that world in the school list.
  void JoinAs(uint16_t loginPort, const std::string& accountID, const std::string& password, int32_t worldID = 0);
  // Every school frame until the answer to a clock request sent now (what a request caused).
  std::vector<TFrame> SyncSchool();
  // Joins again with the account Join made for `name` (after a restart, say). An account that
  // another world of a shared store holds is asked for with the kick-out, again and again for
  // up to the step timeout, as a player would.
  void Rejoin(uint16_t loginPort, const std::string& name);
  // Connects to the school service and sends the entry with the given key (the joined one by
  // default); the frames received until the field-loading notice, that notice included.
  std::vector<TFrame> EnterSchool();
  std::vector<TFrame> EnterSchoolWithKey(int32_t sessionKey);
  // The frames until the server's next field-loading notice (after a move), that notice included.
  std::vector<TFrame> AwaitFieldLoading();
  // Reports the field loaded; the frames received until the move interval notice, included.
  std::vector<TFrame> LoadField();
  // EnterSchool and LoadField.
  void EnterAndLoad();
  // Connects to the community service and enters it; the entry answer.
  TFrame EnterComm();

  const std::string& Host() const { return FHost; }
  // Episodes. Connects to the attraction service on the port a started room told (its
  // TMsgGotoSvrNtf) and enters with the session key; the frames until the episode field's
  // loading notice, included. Keep the school connection open until this returns: a player
  // whose school connection closes first is logged out.
  std::vector<TFrame> EnterAttraction(uint16_t attractionPort);
  // Reports the episode field loaded; the frames until the field-loaded notice, included (the
  // episode's own greeting follows it).
  std::vector<TFrame> LoadEpisodeField();
  // Attraction frames until one with this ID, included (a dialog, a result, ...); throws when
  // none comes within the step timeout.
  std::vector<TFrame> AwaitAttraction(uint16_t id, const char* step);
  // Asks to go back (TMsgLeaveAtsReq); the school address and port the server tells. The
  // attraction connection stays open: enter the school service, then close it.
  TGotoSvr LeaveAttraction();

  int32_t CharaID() const { return FCharaID; }
  int32_t SessionKey() const { return FSessionKey; }
  uint16_t SchoolPort() const { return FSchoolPort; }
  uint16_t CommPort() const { return FCommPort; }
  // Where the server placed the character when the field loading began.
  TMapPoint Position() const { return FPosition; }

  TFrameClient School;
  TFrameClient Comm;
  TFrameClient Attraction;

 private:
  void ConnectLogin(TLoginClient& login, uint16_t loginPort);
  // Joins after an authentication answered `auth` on this login connection (in the world of
  // that ID, when not 0).
  void JoinWith(TLoginClient& login, const TAuthenticationAns& auth, int32_t worldID = 0);
  // Asks where to join, with the character chosen (and the world, when not 0).
  void JoinGame(TLoginClient& login, int32_t worldID = 0);
  // Frames until one with this ID, which is the last of the result.
  std::vector<TFrame> CollectUntil(TFrameClient& client, uint16_t id, const char* step);

  std::string FHost;
  TPcapCapture* FCapture;
  int32_t FCharaID = 0;
  int32_t FSessionKey = 0;
  uint16_t FSchoolPort = 0, FCommPort = 0;
  TMapPoint FPosition;
};

}  // namespace client
