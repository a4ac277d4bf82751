// TLoginClient: our client's conversation with the login service, one request and its answer
// at a time over a TFrameClient (version, authentication, characters, lists, kick-out, join).
// Each call waits for its answer and throws std::runtime_error when none comes in time.
// One instance per connection, used from one thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "client/frame_client.h"
#include "protocol/messages/login_requests.h"

namespace client {

class TLoginClient {
 public:
  static constexpr std::chrono::milliseconds kAnswerTimeout{5000};

  void Connect(const std::string& host, uint16_t port) { FConnection.Connect(host, port); }
  TFrameClient& Connection() { return FConnection; }

  // The auth type of 30101, or the alert of a refused version.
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

  TFrameClient FConnection;
};

}  // namespace client
