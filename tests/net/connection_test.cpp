// A connection's writes: what its own handler answers and what others send it (other
// connections' handlers, the frame loop), written at different moments, still reach the peer
// in the order they were queued, and a last notice queued before a disconnect still arrives.
#include "net/connection.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "client/frame_client.h"
#include "net/net_pool.h"
#include "net/server_base.h"
#include "net/session.h"
#include "support/test_server.h"

namespace {

using namespace std::chrono_literals;

constexpr uint16_t kNumbered = 20006;

// A service that numbers every frame it queues to a connection, in queueing order, and whose
// sessions answer every frame they receive with one such frame.
class TNumberingServer : public TServerBase {
 public:
  using TServerBase::TServerBase;
  std::vector<ISessionConnection*> Connections;  // under the global lock

  // Under the global lock.
  void SendNumbered(ISessionConnection& connection) {
    auto packet = std::make_shared<TKelPacket>(kNumbered);
    packet->WriteInt32(FNext[&connection]++);
    connection.Send(packet);
  }

 protected:
  std::unique_ptr<TSession> BeforeSessionCreate(ISessionConnection& connection) override;

 private:
  std::map<ISessionConnection*, int32_t> FNext;
};

class TAnsweringSession : public TSession {
 public:
  using TSession::TSession;

 protected:
  void Dispatch(uint16_t) override { static_cast<TNumberingServer&>(Server()).SendNumbered(Context()); }
};

std::unique_ptr<TSession> TNumberingServer::BeforeSessionCreate(ISessionConnection& connection) {
  Connections.push_back(&connection);
  return std::make_unique<TAnsweringSession>(*this, connection);
}

class Connection : public testing::Test {
 protected:
  void SetUp() override {
    Server = std::make_unique<TNumberingServer>("Test", FreeLoopbackPort(), Context);
    Server->Open();
  }
  void TearDown() override { Server->Close(); }

  std::unique_ptr<TFrameClient> Connect() {
    auto client = std::make_unique<TFrameClient>();
    client->Connect("127.0.0.1", Server->Port());
    return client;
  }
  bool WaitForSessions(size_t count) {
    for (int i = 0; i < 300; ++i) {
      {
        std::lock_guard lock(GlobalLock);
        if (Server->Connections.size() == count) return true;
      }
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
  // The numbers of the next `count` frames; stops early at a gap in arrival (a timeout).
  static std::vector<int32_t> ReceiveNumbers(TFrameClient& client, int count) {
    std::vector<int32_t> numbers;
    while (int(numbers.size()) < count) {
      auto frame = client.Receive();
      if (!frame || frame->ID != kNumbered || frame->Body.size() != 4) break;
      const auto& b = frame->Body;
      numbers.push_back(int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24));
    }
    return numbers;
  }

  TNetPool Pool{2};
  TGlobalLock GlobalLock;
  TNetContext Context{Pool.Io(), GlobalLock, false, {}};
  std::unique_ptr<TNumberingServer> Server;
};

TEST_F(Connection, AnswersAndNoticesFromOtherThreadsArriveInTheOrderTheyWereQueued) {
  constexpr int kClients = 3, kRequests = 300, kNotices = 600;
  std::vector<std::unique_ptr<TFrameClient>> clients;
  for (int i = 0; i < kClients; ++i) clients.push_back(Connect());
  ASSERT_TRUE(WaitForSessions(kClients));

  // The clients' requests (answered by their own handlers) and notices to all of them from this
  // thread, as another field's handler or the frame loop would send, interleave on the server.
  std::thread notices([&] {
    for (int n = 0; n < kNotices; ++n) {
      std::lock_guard lock(GlobalLock);
      for (ISessionConnection* connection : Server->Connections) Server->SendNumbered(*connection);
    }
  });
  for (int r = 0; r < kRequests; ++r)
    for (auto& client : clients) client->Send(TKelPacket(20001));
  notices.join();

  std::vector<int32_t> expected(kRequests + kNotices);
  for (size_t i = 0; i < expected.size(); ++i) expected[i] = int32_t(i);
  for (auto& client : clients) EXPECT_EQ(ReceiveNumbers(*client, kRequests + kNotices), expected);
}

TEST_F(Connection, NoticeQueuedJustBeforeADisconnectStillArrives) {
  auto client = Connect();
  ASSERT_TRUE(WaitForSessions(1));
  {
    std::lock_guard lock(GlobalLock);
    Server->SendNumbered(*Server->Connections[0]);
    Server->Connections[0]->Disconnect();
  }
  EXPECT_EQ(ReceiveNumbers(*client, 1), std::vector<int32_t>{0});
  EXPECT_TRUE(client->WaitClosed());
}

}  // namespace
