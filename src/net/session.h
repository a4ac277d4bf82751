// TSession: the service-side state of one connection (its character, the message being handled)
// and the dispatch of received messages by ID to the handler methods of its class.
// Owned by its TConnection from connect to disconnect; used only under the global lock.
// A session class lists its handlers in a THandlerTable; IDs it does not list go to its base.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>

#include "net/kel_packet.h"
#include "net/packet_reader.h"

class TChara;
class TConnection;
class TServerBase;

class TSession {
 public:
  // Message IDs of the client protocols; anything outside closes the connection.
  static constexpr uint16_t kMinMessageID = 10001;
  static constexpr uint16_t kMaxMessageID = 42009;
  static constexpr uint16_t kCheckVersionNtf = 20001;

  TSession(TServerBase& server, TConnection& context);
  virtual ~TSession();
  TSession(const TSession&) = delete;
  TSession& operator=(const TSession&) = delete;

  // Handles one received frame (ID and body): reads the ID and dispatches it.
  void Receive(std::span<const uint8_t> idAndBody);
  // Discards unread input and closes the connection.
  void Disconnect();
  // Sends to this connection unless it is ending.
  void SendPacket(const IKelPacket& packet);
  // To every school and attraction connection except `excluded`.
  void BroadcastPacket(const IKelPacket& packet, const TConnection* excluded = nullptr);

  // The character's side of this connection's end: the service's logout work (ServerFrom,
  // CharaLogin / CommLogin, the departure notice) and clearing the account's AccLogin. Called
  // under the global lock, only when FChara is set; the character model supplies the bodies.
  virtual void ReleaseChara() {}

  TServerBase& Server() const { return *FServer; }
  TConnection& Context() const { return *FContext; }
  std::shared_ptr<TConnection> SharedContext() const;

  TChara* FChara = nullptr;      // the account this connection acts for; not owned
  bool FDiconnecting = false;    // set when the connection is ending; nothing more is sent
  int32_t FClientVersion = 0;    // from the version notice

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

  TServerBase* FServer;
  TConnection* FContext;
  TPacketReader FRecvBuf;  // the message being handled, positioned after its ID
};
