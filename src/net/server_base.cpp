/*
 * Runs one listening TCP service. Open starts an accept loop on its own strand that lists and
 * starts a TConnection for each accepted socket, and Close ends the loop and waits until the list
 * is empty. FListLock guards the socket list, the attached connections and FAccepting, and
 * FListChanged wakes Close when they change. Connect handling applies the local-test and
 * per-address rules before the virtual BeforeSessionCreate makes the session.
 */
#include "net/server_base.h"

#include <future>

#include "base/log.h"
#include "net/connection.h"
#include "net/session.h"

// The acceptor runs on FAcceptStrand, so its accepts and the close posted by Close happen one at a
// time.
TServerBase::TServerBase(std::string name, uint16_t port, TNetContext& context)
    : FServerName(std::move(name)),
      FPort(port),
      FContext(context),
      FSendFlusher(context.Io),
      FAcceptStrand(asio::make_strand(context.Io)),
      FAcceptor(FAcceptStrand) {}

// On a service already closed this returns at once: it is not accepting, the acceptor is shut and
// the list is empty.
TServerBase::~TServerBase() { Close(); }

void TServerBase::Open() {
  // Each step runs only while ec is clear, so ec holds the first failure. A port that is taken or
  // refused gets its own fatal message; any other failure gets the system's text.
  std::error_code ec;
  asio::ip::tcp::endpoint endpoint(FListenAddress, FPort);
  FAcceptor.open(endpoint.protocol(), ec);
  if (!ec) FAcceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) FAcceptor.bind(endpoint, ec);
  if (ec == asio::error::address_in_use || ec == asio::error::access_denied)
    FatalFormat("ポート番号 %d が他のアプリケーションと競合している可能性があります. 該当アプリケーションを終了するか, 使用するポート番号を変更してください.",
                int(FPort));
  if (!ec) FAcceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) Fatal(ec.message());
  {
    // Set before the first accept is posted, so any Close from here on closes on the strand and
    // waits for the loop to end.
    std::lock_guard lock(FListLock);
    FAccepting = true;
  }
  asio::post(FAcceptStrand, [this] { Accept(); });
}

void TServerBase::Accept() {
  // Each accepted socket gets a strand of its own: its connection's serial context.
  FAcceptor.async_accept(asio::make_strand(FContext.Io), [this](std::error_code ec, asio::ip::tcp::socket socket) {
    // This is the loop's last step: nothing re-arms the accept, and FAccepting going false is one
    // of the two things Close waits for.
    if (ec == asio::error::operation_aborted || !FAcceptor.is_open()) {
      std::lock_guard lock(FListLock);
      FAccepting = false;
      FListChanged.notify_all();
      return;  // the service may be gone from here on
    }
    if (!ec) {
      auto connection = std::make_shared<TConnection>(*this, std::move(socket));
      {
        // Listed before Start, so the connect handling that follows already counts it and Forget
        // can find it.
        std::lock_guard lock(FListLock);
        FConnections.push_back(connection);
      }
      connection->Start();
    } else {
      // Out of descriptors and the like: the listener stays, the next accept may succeed.
      LogErrorFormat("%s: %s", FServerName, ec.message());
    }
    // The accept is re-armed after a success or a logged error; only the abort path ends the loop.
    Accept();
  });
}

void TServerBase::Close() {
  std::promise<void> closed;
  bool accepting;
  {
    std::lock_guard lock(FListLock);
    accepting = FAccepting;
  }
  // While the loop runs, the acceptor is closed on its strand, never beside a pending accept. The
  // promise lives on this stack, so Close waits for that close.
  if (accepting) {
    asio::post(FAcceptStrand, [this, &closed] {
      std::error_code ec;
      FAcceptor.close(ec);
      closed.set_value();
    });
    closed.get_future().wait();
  } else if (FAcceptor.is_open()) {
    std::error_code ec;
    FAcceptor.close(ec);
  }
  std::unique_lock lock(FListLock);
  // Disconnect only begins each ending. The wait lasts until every connection has called Forget
  // and the loop has stopped.
  for (auto& c : FConnections) c->Disconnect();
  FListChanged.wait(lock, [this] { return FConnections.empty() && !FAccepting; });
}

std::unique_ptr<TSession> TServerBase::SessionFor(TConnection& connection) {
  FContext.GlobalLock.AssertHeld();
  if (FContext.LocalTest && !IsLocalTestPeer(connection.PeerAddress())) return nullptr;
  {
    // For example, with MaxPerAddress 4, three other sockets from the address make OpenFrom 4,
    // counted as 3, so there is still room.
    std::lock_guard lock(FListLock);
    // The connection itself is already listed.
    if (!AddressHasRoom(connection.PeerAddress(), OpenFrom(connection.PeerAddress()) - 1)) return nullptr;
  }
  return BeforeSessionCreate(connection);
}

int TServerBase::OpenFrom(const std::string& peerAddress) const {
  int open = 0;
  for (const auto& c : FConnections)
    if (c->PeerAddress() == peerAddress) ++open;
  for (const ISessionConnection* c : FAttached)
    if (c->PeerAddress() == peerAddress) ++open;
  return open;
}

bool TServerBase::AddressHasRoom(const std::string& peerAddress, int open) const {
  const TConnectionLimits& limits = FContext.Limits;
  if (limits.ExemptLoopback && peerAddress == "127.0.0.1") return true;
  if (open < limits.MaxPerAddress) return true;
  FCounters.Closed(TCloseLimit::PerAddress);
  LogErrorFormat("%s: %s already has %d connections open; connection refused.", FServerName, peerAddress, open);
  return false;
}

std::unique_ptr<TSession> TServerBase::BeforeSessionCreate(ISessionConnection& connection) {
  return std::make_unique<TSession>(*this, connection);
}

std::unique_ptr<TSession> TServerBase::AttachSession(ISessionConnection& connection) {
  FContext.GlobalLock.AssertHeld();
  if (FContext.LocalTest && !IsLocalTestPeer(connection.PeerAddress())) return nullptr;
  {
    std::lock_guard lock(FListLock);
    // An attached connection is not listed yet, so its count is used as is: with MaxPerAddress 4,
    // it is refused once four are open from its address.
    if (!AddressHasRoom(connection.PeerAddress(), OpenFrom(connection.PeerAddress()))) return nullptr;
  }
  // The connection is listed only after its session exists, so a refused or throwing creation
  // leaves no entry.
  auto session = BeforeSessionCreate(connection);
  std::lock_guard lock(FListLock);
  FAttached.push_back(&connection);
  return session;
}

void TServerBase::EndSession(std::unique_ptr<TSession> session) {
  FContext.GlobalLock.AssertHeld();
  {
    // An attached connection has no session from here on, as a socket's has none once it ends.
    std::lock_guard lock(FListLock);
    // Nothing is found for a socket connection, because socket connections are never in FAttached.
    std::erase(FAttached, &session->Context());
  }
  // The guards are separate, so a throw in the service's work still lets OnDisconnect run. Neither
  // exception reaches the caller.
  try {
    BeforeSessionDestroy(*session);
  } catch (const std::exception& e) {
    LogErrorFormat("%s: 切断処理内で例外を検出しました. (%s)", FServerName, e.what());
  }
  try {
    session->OnDisconnect();
  } catch (const std::exception& e) {
    LogErrorFormat("%s: 切断処理内で例外を検出しました. (%s)", FServerName, e.what());
  }
}

void TServerBase::Forget(TConnection* connection) {
  std::lock_guard lock(FListLock);
  // The match is by pointer, and the notify wakes Close's wait.
  std::erase_if(FConnections, [connection](const auto& c) { return c.get() == connection; });
  FListChanged.notify_all();
}

uint32_t TServerBase::GetServerIP(const ISessionConnection& connection) const {
  return AdvertisedAddressFor(connection.PeerAddress(), FContext.Addresses);
}

void TServerBase::BroadcastPacket(const IKelPacket& packet, const ISessionConnection* excluded) {
  std::lock_guard lock(FListLock);
  // Sockets without a session are skipped. FListLock stays held across the sends, which never take
  // the global lock.
  for (const auto& c : FConnections)
    if (c.get() != excluded && c->Session()) c->Send(packet);
  for (ISessionConnection* c : FAttached)
    if (c != excluded) c->Send(packet);
}

int TServerBase::PlayerCount() const {
  std::lock_guard lock(FListLock);
  return int(FConnections.size() + FAttached.size());
}
