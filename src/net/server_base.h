// TServerBase: one TCP service of the server (listening port, name, open connections), and the
// base of the five services. Subclasses name their session class and their end-of-connection
// work. Owned by TMorvane; Open/Close on the main thread, everything else on the net threads
// (connect and disconnect handling under the global lock).
#pragma once

#include <asio.hpp>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/kel_packet.h"
#include "net/net_context.h"

class TConnection;
class TSession;

class TServerBase {
 public:
  TServerBase(std::string name, uint16_t port, TNetContext& context);
  virtual ~TServerBase();
  TServerBase(const TServerBase&) = delete;
  TServerBase& operator=(const TServerBase&) = delete;

  const std::string& Name() const { return FServerName; }
  uint16_t Port() const { return FPort; }
  TNetContext& Context() const { return FContext; }

  // Starts listening on all IPv4 addresses. A port that cannot be bound is fatal.
  void Open();
  // Stops listening, drops every connection and waits until each has run its disconnect
  // handling. Call without holding the global lock.
  void Close();

  // The address the client of this connection is to connect to for another service.
  uint32_t GetServerIP(const TConnection& connection) const;
  // Sends the message to every connection with a session except `excluded` (a character's
  // connection; null excludes none). Call under the global lock.
  void BroadcastPacket(const IKelPacket& packet, const TConnection* excluded = nullptr);
  // The number of connections currently open.
  int PlayerCount() const;

 protected:
  // Creates the session of a new connection (each service its own session class).
  virtual std::unique_ptr<TSession> BeforeSessionCreate(TConnection& connection);
  // The service's own work when a connection with a session ends, before the session is freed.
  virtual void BeforeSessionDestroy(TSession& session) {}

 private:
  friend class TConnection;
  void Accept();
  // Connect handling of a new connection, under the global lock: its session, or null when refused.
  std::unique_ptr<TSession> SessionFor(TConnection& connection);
  // Disconnect handling, under the global lock.
  void EndSession(std::unique_ptr<TSession> session);
  void Forget(TConnection* connection);

  std::string FServerName;
  uint16_t FPort;
  TNetContext& FContext;
  asio::strand<asio::io_context::executor_type> FAcceptStrand;
  asio::ip::tcp::acceptor FAcceptor;

  mutable std::mutex FListLock;  // never held while taking the global lock
  std::condition_variable FListChanged;
  std::vector<std::shared_ptr<TConnection>> FConnections;
  bool FAccepting = false;
};

// A service whose connections get sessions of class TSessionClass.
template <class TSessionClass>
class TServerOf : public TServerBase {
 public:
  using TServerBase::TServerBase;

 protected:
  std::unique_ptr<TSession> BeforeSessionCreate(TConnection& connection) override {
    return std::make_unique<TSessionClass>(*this, connection);
  }
};
