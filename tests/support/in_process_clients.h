// Our client's conversations over in-process connections (TInProcessWorld): the login
// conversation of TLoginClient and the way of a player into the world of TWorldClient, with
// the same requests and readers, for handler tests that need no socket. The server answers
// every request before Send returns, so an answer that is missing is simply not there.
// One test thread; every step throws when the server does not answer as expected.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/points.h"
#include "protocol/messages/episode_requests.h"
#include "protocol/messages/login_requests.h"
#include "protocol/messages/world_requests.h"
#include "support/in_process_world.h"

namespace client {

class TInProcessLogin {
 public:
  explicit TInProcessLogin(TInProcessWorld& world, const std::string& peerAddress = "127.0.0.1")
      : FConnection(world.Connect("Login", peerAddress)) {}

  TInProcessConnection& Connection() { return *FConnection; }

  std::variant<int32_t, TAlertMsg> CheckVersion(int32_t version = kClientVersion);
  TAuthenticationAns Authenticate(const std::string& accountID, const std::string& password);
  uint16_t CheckCharName(const std::string& name);
  uint16_t CheckPhone(int32_t number);
  TCreateCharAns CreateChara(const TCharaRequest& rec);
  uint16_t DeleteChara();
  std::vector<TWorldEntry> WorldList();
  TSchoolList SchoolList(int32_t worldID);
  uint16_t KickOut();
  TJoinGameAns JoinGame();

 private:
  TFrame Request(const TKelPacket& request, uint16_t answerID);
  TFrame Await(uint16_t answerID);

  std::unique_ptr<TInProcessConnection> FConnection;
};

class TInProcessPlayer {
 public:
  explicit TInProcessPlayer(TInProcessWorld& world) : FWorld(world) {}
  // A player whose character has joined already, with the key its login gave.
  TInProcessPlayer(TInProcessWorld& world, int32_t charaID, int32_t sessionKey)
      : FWorld(world), FCharaID(charaID), FSessionKey(sessionKey) {}

  // Registers "make_" + name (password "pw" + name), creates the character `name` and joins;
  // the login connection closes afterwards.
  void Join(const std::string& name);
  // Opens the school connection and sends the entry with the given key (the joined one by
  // default); the frames sent until the field-loading notice, that notice included.
  std::vector<TFrame> EnterSchool();
  std::vector<TFrame> EnterSchoolWithKey(int32_t sessionKey);
  // The frames until the server's next field-loading notice (after a move), that notice included.
  std::vector<TFrame> AwaitFieldLoading();
  // Reports the field loaded; the frames until the move interval notice, included.
  std::vector<TFrame> LoadField();
  void EnterAndLoad();
  // Opens the community connection and enters it; the entry answer.
  TFrame EnterComm();

  // Episodes (as TWorldClient): enters the attraction service with the key (the joined one by
  // default); the frames until the episode field's loading notice, included.
  std::vector<TFrame> EnterAttraction();
  std::vector<TFrame> EnterAttractionWithKey(int32_t sessionKey);
  // Reports the episode field loaded; the frames until the field-loaded notice, included.
  std::vector<TFrame> LoadEpisodeField();
  // TMsgLeaveAtsReq; the address and port of the school service the server tells.
  TGotoSvr LeaveAttraction();

  int32_t CharaID() const { return FCharaID; }
  int32_t SessionKey() const { return FSessionKey; }
  TMapPoint Position() const { return FPosition; }

  std::unique_ptr<TInProcessConnection> School;
  std::unique_ptr<TInProcessConnection> Comm;
  std::unique_ptr<TInProcessConnection> Attraction;

 private:
  std::vector<TFrame> CollectUntil(TInProcessConnection& connection, uint16_t id, const char* step);

  TInProcessWorld& FWorld;
  int32_t FCharaID = 0;
  int32_t FSessionKey = 0;
  TMapPoint FPosition;
};

}  // namespace client
