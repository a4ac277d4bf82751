// A connection's reads and writes: frames are handled once each however the stream cuts them;
// what its own handler answers and what others send it (other connections' handlers, the frame
// loop), written at different moments, still reach the peer in the order they were queued, and
// a last notice queued before a disconnect still arrives.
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

// The bytes of a frame with this body size (ID 20001, body filled with 0x5A).
std::vector<uint8_t> FrameBytes(uint32_t bodySize) {
  std::vector<uint8_t> bytes = {uint8_t(bodySize), uint8_t(bodySize >> 8), uint8_t(bodySize >> 16),
                                uint8_t(bodySize >> 24), 0x21, 0x4E};
  bytes.resize(bytes.size() + bodySize, 0x5A);
  return bytes;
}

TEST_F(Connection, EveryFrameIsHandledOnceHoweverTheStreamCutsIt) {
  auto client = Connect();
  ASSERT_TRUE(WaitForSessions(1));
  // Three frames in one segment, then one cut into single bytes, then one larger than a read.
  std::vector<uint8_t> three;
  for (uint32_t size : {0u, 7u, 300u}) {
    auto frame = FrameBytes(size);
    three.insert(three.end(), frame.begin(), frame.end());
  }
  client->SendRaw(three);
  for (uint8_t byte : FrameBytes(9)) {
    client->SendRaw({byte});
    std::this_thread::sleep_for(1ms);
  }
  client->SendRaw(FrameBytes(TConnection::kMaxFrameBody));
  EXPECT_EQ(ReceiveNumbers(*client, 5), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(client->Receive(200ms)) << "each frame answered once";
}

TEST_F(Connection, FrameBeforeABadLengthIsHandledThenTheConnectionCloses) {
  auto client = Connect();
  ASSERT_TRUE(WaitForSessions(1));
  auto bytes = FrameBytes(4);
  auto bad = FrameBytes(0);
  bad[3] = 0x80;  // a negative length
  bytes.insert(bytes.end(), bad.begin(), bad.end());
  client->SendRaw(bytes);
  EXPECT_EQ(ReceiveNumbers(*client, 1), std::vector<int32_t>{0});
  EXPECT_TRUE(client->WaitClosed());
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
