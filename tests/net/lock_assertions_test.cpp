// The global lock as the network entry points require it: a session's frame, its start and its
// end refuse to run on a thread that does not hold the lock.
#include <gtest/gtest.h>

#include <asio.hpp>

#include <mutex>

#include "net/net_context.h"
#include "net/server_base.h"
#include "net/session.h"
#include "protocol/kel_packet.h"
#include "support/recording_connection.h"

namespace {

TEST(LockAssertions, SessionEntryPointsNeedTheGlobalLock) {
  asio::io_context io;
  TGlobalLock lock;
  TNetContext context{io, lock, false, {}};
  TServerBase server("Test", 0, context);
  TRecordingSessionConnection connection;

  EXPECT_THROW(server.AttachSession(connection), TLockNotHeld);
  std::unique_ptr<TSession> session;
  {
    std::lock_guard hold(lock);
    session = server.AttachSession(connection);
  }
  ASSERT_TRUE(session);
  TKelPacket version(20001);
  version.WriteInt32(7);
  auto idAndBody = version.Frame().subspan(4);
  EXPECT_THROW(session->Receive(idAndBody), TLockNotHeld);
  {
    std::lock_guard hold(lock);
    EXPECT_NO_THROW(session->Receive(idAndBody));
    EXPECT_EQ(session->ClientVersion, 7);
  }
  EXPECT_THROW(server.EndSession(std::move(session)), TLockNotHeld);
}

}  // namespace
