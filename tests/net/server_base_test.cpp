// A service in-process: who may connect, broadcasting, the bound on unsent bytes, and the
// addresses told to clients.
#include "net/server_base.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "client/frame_client.h"
#include "net/connection.h"
#include "net/net_pool.h"
#include "net/session.h"
#include "support/recording_connection.h"
#include "support/test_server.h"

namespace {

using namespace std::chrono_literals;

// A service that remembers the connections it gave sessions to, in order.
class TRecordingServer : public TServerBase {
 public:
  using TServerBase::TServerBase;
  // Entries are added when a session is created and never removed here. SessionCount therefore
  // counts every session ever made, while PlayerCount counts the live ones; for example, it
  // reaches 7 after one of six has closed.
  std::vector<ISessionConnection*> Connections;  // under the global lock

 protected:
  // The connection is recorded and then passed to the base, so session creation itself is
  // unchanged.
  std::unique_ptr<TSession> BeforeSessionCreate(ISessionConnection& connection) override {
    Connections.push_back(&connection);
    return TServerBase::BeforeSessionCreate(connection);
  }
};

class ServerBase : public testing::Test {
 protected:
  // LocalTest is set on the shared Context before the server is built from it.
  void Open(bool localTest = false) {
    Context.LocalTest = localTest;
    Server = std::make_unique<TRecordingServer>("Test", FreeLoopbackPort(), Context);
    Server->Open();
  }
  // `from` picks the client's own source address, which is what the server's address rules see.
  std::unique_ptr<TFrameClient> Connect(const std::string& from = "") {
    auto c = std::make_unique<TFrameClient>();
    c->Connect("127.0.0.1", Server->Port(), from);
    return c;
  }
  // Polls up to 300 times at 10 ms, about 3 seconds, and returns false instead of hanging when the
  // condition never holds.
  bool WaitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 300; ++i) {
      if (condition()) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
  size_t SessionCount() {
    // Connections is appended on network threads under the global lock, so it is read under the
    // same lock.
    std::lock_guard lock(GlobalLock);
    return Server->Connections.size();
  }
  void TearDown() override {
    // Server is null in tests that build their own unopened server.
    if (Server) Server->Close();
  }

  // Declaration order matters: Pool and GlobalLock exist before Context uses them. Server is
  // destroyed first, before the context and pool it was built with.
  TNetPool Pool{2};
  TGlobalLock GlobalLock;
  TNetContext Context{Pool.Io(), GlobalLock, false, {}};
  std::unique_ptr<TRecordingServer> Server;
};

TEST_F(ServerBase, LocalTestAdmitsOnlyLoopbackOneAndPrivateNetworkPeers) {
  Open(true);
  auto outsider = Connect("127.0.0.2");
  EXPECT_TRUE(outsider->WaitClosed());
  auto local = Connect("127.0.0.1");
  EXPECT_TRUE(WaitFor([&] { return SessionCount() == 1; }));
  EXPECT_FALSE(local->WaitClosed(200ms));
}

TEST_F(ServerBase, BroadcastReachesEveryConnectionButTheExcludedInOrder) {
  Open();
  auto a = Connect(), b = Connect(), c = Connect();
  ASSERT_TRUE(WaitFor([&] { return SessionCount() == 3; }));
  {
    std::lock_guard lock(GlobalLock);
    // Both packets skip the second recorded connection, which the test expects to be b's.
    for (uint16_t id : {20005, 20006}) Server->BroadcastPacket(std::make_shared<TKelPacket>(id), Server->Connections[1]);
  }
  // Each of a and c gets both packets in queue order: 20005, then 20006.
  for (auto* client : {a.get(), c.get()}) {
    auto first = client->Receive(), second = client->Receive();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->ID, 20005);
    EXPECT_EQ(second->ID, 20006);
  }
  EXPECT_FALSE(b->Receive(200ms));
}

// A server that is never opened, with port 0, runs the same admission and session path through
// AttachSession without sockets. The recording connections keep what is sent to them for Pending
// and TakeAll.
TEST_F(ServerBase, AttachedConnectionsGetSessionsAndBroadcastsUntilTheirSessionEnds) {
  Context.LocalTest = true;
  TRecordingServer server("Test", 0, Context);  // never opened
  TRecordingSessionConnection outsider("10.0.0.1"), a, b;
  // The lock is held for the whole test, because AttachSession, BroadcastPacket and EndSession
  // require the global lock.
  std::lock_guard lock(GlobalLock);
  EXPECT_EQ(server.AttachSession(outsider), nullptr) << "the LocalTest rule applies";
  auto sessionA = server.AttachSession(a);
  auto sessionB = server.AttachSession(b);
  ASSERT_TRUE(sessionA && sessionB);
  EXPECT_EQ(server.PlayerCount(), 2);

  server.BroadcastPacket(MakePacket<TKelPacket>(uint16_t(20006)), &a);
  EXPECT_EQ(a.Pending(), 0u) << "excluded";
  // TakeAll also empties b's queue, so the later Pending() of 0 shows that nothing new arrived
  // after its session ended.
  EXPECT_EQ(b.TakeAll().size(), 1u);
  // Ending b's session removes it from broadcasts and drops PlayerCount from 2 to 1.
  server.EndSession(std::move(sessionB));
  server.BroadcastPacket(MakePacket<TKelPacket>(uint16_t(20006)));
  EXPECT_EQ(a.TakeAll().size(), 1u);
  EXPECT_EQ(b.Pending(), 0u) << "its session has ended";
  EXPECT_EQ(server.PlayerCount(), 1);
  server.EndSession(std::move(sessionA));
}

TEST_F(ServerBase, PeerThatStopsReadingIsDroppedPastTheUnsentBound) {
  Open();
  auto idle = Connect();
  ASSERT_TRUE(WaitFor([&] { return SessionCount() == 1; }));
  auto big = std::make_shared<TKelPacket>(20005);
  // Every broadcast queues this same 256 KiB packet; the idle client never reads any of it.
  const_cast<TKelPacket&>(*big).FillBuffer(0xAB, 256 * 1024);
  // The bound plus whatever the two socket buffers hold; far more than that is never queued.
  auto connection = static_cast<TConnection*>(Server->Connections[0])->shared_from_this();  // kept alive
  int sent = 0;
  // The loop stops once the connection reports it is disconnected, or after 400 sends (100 MiB) as
  // a cap.
  while (connection->Connected() && sent < 400) {
    std::lock_guard lock(GlobalLock);
    Server->BroadcastPacket(big);
    ++sent;
  }
  EXPECT_TRUE(WaitFor([&] { return Server->PlayerCount() == 0; }));
  // The bytes queued before the drop must stay under the unsent bound plus 64 MiB of slack for
  // socket buffers. For example, 400 sends are 104,857,600 bytes, which passes only if the bound
  // is above 36 MiB.
  EXPECT_LT(sent * 256 * 1024, int(TConnection::kMaxUnsentBytes) + 64 * 1024 * 1024);
}

TEST_F(ServerBase, ConnectionThatSaysNothingIsClosedAfterTheFirstMessageTimeout) {
  // A 100 ms timeout lets the silent connections close well within WaitClosed's wait.
  Context.Limits.FirstMessageTimeout = 100ms;
  Open();
  auto silent = Connect();
  auto talking = Connect();
  talking->Send(TKelPacket(TSession::kCheckVersionNtf));
  // Only a header, never the body: a frame that never arrives whole is no first message.
  auto trickling = Connect();
  trickling->SendRaw({8, 0, 0, 0, 0x11, 0x27, 1, 2});
  EXPECT_TRUE(silent->WaitClosed());
  EXPECT_TRUE(trickling->WaitClosed());
  // 300 ms is three times the timeout, so a wrongly applied limit would have closed it by then.
  EXPECT_FALSE(talking->WaitClosed(300ms)) << "a connection that has spoken has no such limit";
}

TEST_F(ServerBase, OneAddressMayHoldOnlySoManyConnectionsButLoopbackOneIsExempt) {
  Context.Limits.MaxPerAddress = 2;
  Open();
  std::vector<std::unique_ptr<TFrameClient>> others, local;
  for (int i = 0; i < 3; ++i) others.push_back(Connect("127.0.0.2"));
  for (int i = 0; i < 3; ++i) local.push_back(Connect("127.0.0.1"));
  auto neighbour = Connect("127.0.0.3");
  // The connections of one address are accepted in any order: one of the three is refused.
  EXPECT_TRUE(WaitFor([&] { return SessionCount() == 6 && Server->PlayerCount() == 6; }));
  std::vector<TFrameClient*> kept;
  for (auto& other : others)
    if (!other->WaitClosed(50ms)) kept.push_back(other.get());
  EXPECT_EQ(kept.size(), 2u) << "the third from one address is closed";
  for (auto* client : {local[2].get(), neighbour.get()}) EXPECT_FALSE(client->WaitClosed(50ms));
  // A place frees up when one of the address's connections ends.
  ASSERT_FALSE(kept.empty());
  // Closing a kept client frees one place. PlayerCount falls from 6 to 5, and the new connection
  // raises SessionCount to 7, since Connections never shrinks.
  kept[0]->Close();
  EXPECT_TRUE(WaitFor([&] { return Server->PlayerCount() == 5; }));
  auto again = Connect("127.0.0.2");
  EXPECT_TRUE(WaitFor([&] { return SessionCount() == 7; }));
  EXPECT_FALSE(again->WaitClosed(50ms));
}

TEST_F(ServerBase, AttachedConnectionsCountTowardsTheirAddressBound) {
  Context.Limits.MaxPerAddress = 1;
  TRecordingServer server("Test", 0, Context);  // never opened
  TRecordingSessionConnection a("10.0.0.1"), b("10.0.0.1"), c("10.0.0.2");
  std::lock_guard lock(GlobalLock);
  auto sessionA = server.AttachSession(a);
  ASSERT_TRUE(sessionA);
  EXPECT_EQ(server.AttachSession(b), nullptr);
  auto sessionC = server.AttachSession(c);
  ASSERT_TRUE(sessionC);
  server.EndSession(std::move(sessionA));
  auto sessionB = server.AttachSession(b);
  ASSERT_TRUE(sessionB) << "room again once the first has ended";
  server.EndSession(std::move(sessionB));
  server.EndSession(std::move(sessionC));
}

TEST(AdvertisedAddresses, ClientIsToldTheAddressOfItsOwnNetwork) {
  // Addresses are packed with the first octet in the lowest byte, as in the resolver tests below.
  TAdvertisedAddresses addresses{0x0101A8C0 /* 192.168.1.1 */, 0x070071CB /* 203.0.113.7 */};
  EXPECT_EQ(AdvertisedAddressFor("127.0.0.1", addresses), TAdvertisedAddresses::kLoopback);
  EXPECT_EQ(AdvertisedAddressFor("192.168.0.7", addresses), addresses.Local);
  EXPECT_EQ(AdvertisedAddressFor("10.0.0.5", addresses), addresses.Global);
  EXPECT_EQ(AdvertisedAddressFor("127.0.0.2", addresses), addresses.Global);
}

// A one-shot HTTP server on loopback answering every request with `answer`.
class TEchoService {
 public:
  // ListenLoopback picks the port and reports it through `port`. The thread serves a single
  // connection: it reads once (up to 1024 bytes), sends the answer and closes.
  explicit TEchoService(std::string answer) : FAnswer(std::move(answer)) {
    uint16_t port = 0;
    FSocket = ListenLoopback(port);
    FUrl = "http://127.0.0.1:" + std::to_string(port) + "/ip";
    FThread = std::thread([this] {
      int c = accept(FSocket, nullptr, nullptr);
      if (c < 0) return;
      char request[1024];
      // The max with 0 turns a failed recv (-1) into an empty request instead of a negative
      // length.
      FRequest.assign(request, std::max<ssize_t>(0, recv(c, request, sizeof request, 0)));
      // MSG_NOSIGNAL keeps a peer that already closed from raising SIGPIPE in the test process.
      send(c, FAnswer.data(), FAnswer.size(), MSG_NOSIGNAL);
      close(c);
    });
  }
  ~TEchoService() {
    // Shutting down the listening socket lets a pending accept fail, so the join cannot wait
    // forever when no client came.
    shutdown(FSocket, SHUT_RDWR);
    FThread.join();
    close(FSocket);
  }
  const std::string& Url() const { return FUrl; }
  // FRequest is filled before the answer is sent, so once the resolver has its answer the test can
  // read it.
  std::string FRequest;

 private:
  std::string FAnswer, FUrl;
  int FSocket;
  std::thread FThread;
};

TEST(AdvertisedAddresses, AutoAsksTheEchoServiceForTheGlobalAddress) {
  TEchoService echo("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n203.0.113.7\n");
  // "AUTO" for the local address gives kLoopback. "auto" for the global one fetches the echo URL
  // with an HTTP/1.0 GET and parses the body, trailing newline included.
  TAdvertisedAddresses a = ResolveAdvertisedAddresses("AUTO", "auto", echo.Url());
  EXPECT_EQ(a.Local, TAdvertisedAddresses::kLoopback);
  EXPECT_EQ(a.Global, 203u | 0u << 8 | 113u << 16 | 7u << 24);
  EXPECT_TRUE(echo.FRequest.starts_with("GET /ip HTTP/1.0\r\n")) << echo.FRequest;
}

TEST(AdvertisedAddresses, DottedTextIsPackedAndFailuresThrow) {
  // Dotted text is packed directly, and "localhost" as the global address gives kLoopback, without
  // using the URL.
  TAdvertisedAddresses a = ResolveAdvertisedAddresses("192.168.1.20", "localhost", "http://unused/");
  EXPECT_EQ(a.Local, 192u | 168u << 8 | 1u << 16 | 20u << 24);
  EXPECT_EQ(a.Global, TAdvertisedAddresses::kLoopback);
  // A name under the reserved .invalid domain never resolves, and a 500 answer from the echo
  // service is an error too. Both throw runtime_error.
  EXPECT_THROW(ResolveAdvertisedAddresses("no.such.host.invalid", "127.0.0.1", ""), std::runtime_error);
  TEchoService refusing("HTTP/1.0 500 Internal Server Error\r\n\r\n");
  EXPECT_THROW(ResolveAdvertisedAddresses("127.0.0.1", "auto", refusing.Url()), std::runtime_error);
}

}  // namespace
