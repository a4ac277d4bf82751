// TSession: the service-side state of one connection (the message being handled, the client's
// version) and the dispatch of received messages by ID to the handler methods of its class.
// Owned by its connection from connect to disconnect; used only under the global lock.
// A session class lists its handlers in a THandlerTable; IDs it does not list go to its base.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include "net/error_line_budget.h"
#include "net/session_connection.h"
#include "protocol/kel_packet.h"
#include "protocol/message_ids.h"
#include "protocol/packet_reader.h"

class TFrameRecorder;
class TServerBase;

class TSession {
 public:
  // Message IDs of the client protocols; anything outside closes the connection.
  static constexpr uint16_t kMinMessageID = 10001;
  static constexpr uint16_t kMaxMessageID = 42009;
  static constexpr uint16_t kCheckVersionNtf = idMsgCheckVersionNtf;
  // A handler's exception is logged for the first few messages of a connection only, and at most
  // so many a second for all connections together (see TErrorLineBudget).
  static constexpr int kMaxLoggedErrors = TErrorLineBudget::kMaxLinesPerConnection;
  static constexpr int kMaxErrorLinesPerSecond = TErrorLineBudget::kMaxLinesPerSecond;

  TSession(TServerBase& server, ISessionConnection& context);
  virtual ~TSession();
  TSession(const TSession&) = delete;
  TSession& operator=(const TSession&) = delete;

  // Handles one received frame (ID and body): reads the ID and dispatches it.
  void Receive(std::span<const uint8_t> idAndBody);
  // Discards unread input and closes the connection.
  void Disconnect();
  // Sends to this connection unless it is ending.
  void SendPacket(const IKelPacket& packet);
  // The connection belongs to this account from now on: when the capture setting lists it, the
  // frames are recorded from the one being handled on, both ways. Call before the answer.
  void RecordFramesOf(const std::string& accountID);

  // The service's work when the connection ends (a character's logout), under the global lock,
  // before the session is freed.
  virtual void OnDisconnect() {}

  TServerBase& Server() const { return *FServer; }
  ISessionConnection& Context() const { return *FContext; }

  bool Disconnecting = false;  // set when the connection is ending; nothing more is sent
  int32_t ClientVersion = 0;   // from the version notice

 protected:
  template <class TSelf>
  using THandlerTable = std::unordered_map<uint16_t, void (TSelf::*)()>;

  // Runs the handler of this ID. A subclass looks in its own table first, then calls its base;
  // TSession itself handles the version notice and sends the rest to DefaultHandler.
  virtual void Dispatch(uint16_t id);
  // IDs outside 10001..42009 close the connection; other unhandled IDs are ignored.
  void DefaultHandler(uint16_t id);

  template <class TSelf>
  static bool DispatchIn(const THandlerTable<TSelf>& table, TSelf& self, uint16_t id) {
    auto it = table.find(id);
    if (it == table.end()) return false;
    (self.*(it->second))();
    return true;
  }

  void MsgCheckVersionNtf();

  void LogHandlerError(uint16_t id, const char* what);

  TServerBase* FServer;
  ISessionConnection* FContext;
  int FLoggedErrors = 0;
  TPacketReader FRecvBuf;  // the message being handled, positioned after its ID

 private:
  std::span<const uint8_t> FReceived;  // the frame being handled, as it arrived
  TFrameRecorder* FRecorder = nullptr;  // the connection's, while its frames are recorded
};
