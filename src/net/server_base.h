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

#include "protocol/kel_packet.h"
#include "net/net_context.h"
#include "net/net_counters.h"
#include "net/send_flusher.h"

class ISessionConnection;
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

  // From the next Open, listens on this IPv4 address only instead of on all of them.
  void ListenOn(const asio::ip::address_v4& address) { FListenAddress = address; }
  // Starts listening. A port that cannot be bound is fatal.
  void Open();
  // Stops listening, drops every connection and waits until each has run its disconnect
  // handling. Call without holding the global lock.
  void Close();

  // The address the client of this connection is to connect to for another service.
  uint32_t GetServerIP(const ISessionConnection& connection) const;
  // Sends the message to every connection with a session except `excluded` (null excludes
  // none). Call under the global lock.
  void BroadcastPacket(const IKelPacket& packet, const ISessionConnection* excluded = nullptr);
  // The number of connections currently open.
  int PlayerCount() const;
  // What this service's connections have carried, and closed by which limit. Any thread.
  TNetCounters& Counters() { return FCounters; }
  const TNetCounters& Counters() const { return FCounters; }
  // The end of a connection's session: the service's work, then the session's own, each under
  // its own error guard. Under the global lock.
  void EndSession(std::unique_ptr<TSession> session);
  // The connect handling for a connection that is not one of this service's sockets (tests drive
  // sessions in one process on recording connections): the session, or null when refused. Until
  // its EndSession the connection counts among the service's and its broadcasts reach it.
  // Under the global lock.
  std::unique_ptr<TSession> AttachSession(ISessionConnection& connection);

 protected:
  // Creates the session of a new connection (each service its own session class).
  virtual std::unique_ptr<TSession> BeforeSessionCreate(ISessionConnection& connection);
  // The service's own work when a connection with a session ends, before the session is freed.
  virtual void BeforeSessionDestroy(TSession& session) {}

 private:
  friend class TConnection;
  void Accept();
  // Connect handling of a new connection, under the global lock: its session, or null when refused.
  std::unique_ptr<TSession> SessionFor(TConnection& connection);
  void Forget(TConnection* connection);
  // Whether one more connection from this address stays within the per-address bound, counting
  // `open` connections of the address already listed. Under FListLock.
  bool AddressHasRoom(const std::string& peerAddress, int open) const;
  int OpenFrom(const std::string& peerAddress) const;  // under FListLock

  std::string FServerName;
  uint16_t FPort;
  asio::ip::address_v4 FListenAddress = asio::ip::address_v4::any();
  TNetContext& FContext;
  mutable TNetCounters FCounters;  // counts, not state: bumped from const checks too
  TSendFlusher FSendFlusher;  // the writes of this service's connections that wait for a flush
  asio::strand<asio::io_context::executor_type> FAcceptStrand;
  asio::ip::tcp::acceptor FAcceptor;

  mutable std::mutex FListLock;  // never held while taking the global lock
  std::condition_variable FListChanged;
  std::vector<std::shared_ptr<TConnection>> FConnections;
  std::vector<ISessionConnection*> FAttached;  // connections of AttachSession, until EndSession
  bool FAccepting = false;
};

// A service whose connections get sessions of class TSessionClass, each made with the service's
// dependencies TDeps (what its handlers use of the world).
template <class TSessionClass, class TDeps>
class TServerOf : public TServerBase {
 public:
  TServerOf(std::string name, uint16_t port, TNetContext& context, TDeps deps)
      : TServerBase(std::move(name), port, context), FDeps(std::move(deps)) {}
  const TDeps& Deps() const { return FDeps; }

 protected:
  std::unique_ptr<TSession> BeforeSessionCreate(ISessionConnection& connection) override {
    return std::make_unique<TSessionClass>(*this, connection, FDeps);
  }

 private:
  TDeps FDeps;
};
