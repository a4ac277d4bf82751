// Dispatch on a running server: the message-ID range rule, handler errors, and frames whose
// length no client message can have.
#include <gtest/gtest.h>

#include "net/session.h"
#include "protocol/kel_packet.h"
#include "support/test_server.h"

namespace {

using namespace std::chrono_literals;

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  // The search resumes one character after each match, so overlapping occurrences are counted as
  // well.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A version notice whose body is two bytes short of its Int32.
void SendShortVersionNotice(TFrameClient& client) {
  // The 20001 handler reads an Int32 from this two-byte body and fails, which produces the "Stream
  // read error" line the tests count.
  TKelPacket p(20001);
  p.WriteWord(7);
  client.Send(p);
}

class SessionDispatch : public testing::Test {
 protected:
  // One server is shared by every test in the suite, so the tests compare line counts before and
  // after instead of absolute counts.
  static void SetUpTestSuite() {
    Server = new TTestServer();
    Server->Start();
  }
  static void TearDownTestSuite() { delete Server; }
  static TTestServer* Server;
};
TTestServer* SessionDispatch::Server = nullptr;

TEST_F(SessionDispatch, IdsOutsideTheClientRangeCloseTheConnectionOthersAreIgnored) {
  const std::string logged = "School: Exception occurred in \"ParsePacket(20001)\". (Stream read error)";
  struct Case {
    uint16_t ID;
    bool Closes;
  };
  // By these cases, IDs from 10001 to 42009 are dispatched or ignored, while 9999, 10000, 42010
  // and 65535 close the connection.
  for (Case c : {Case{9999, true}, Case{10000, true}, Case{10001, false}, Case{30000, false}, Case{42009, false},
                 Case{42010, true}, Case{65535, true}}) {
    SCOPED_TRACE(c.ID);
    auto client = Server->Connect("School");
    client->Send(TKelPacket(c.ID));
    if (c.Closes) {
      EXPECT_TRUE(client->WaitClosed());
      continue;
    }
    // The connection is alive and still handles messages: the next one is dispatched.
    size_t before = Count(Server->Stderr(), logged);
    SendShortVersionNotice(*client);
    EXPECT_TRUE(Server->WaitForError(logged)) << "no line at all";
    // WaitForError can match a line from an earlier iteration, so this waits up to 2 seconds for
    // the count itself to change.
    for (int i = 0; i < 200 && Count(Server->Stderr(), logged) == before; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(Count(Server->Stderr(), logged), before + 1);
  }
}

TEST_F(SessionDispatch, OnlyTheFirstHandlerErrorsOfAConnectionAreLogged) {
  const std::string logged = "Attraction: Exception occurred in \"ParsePacket(20001)\". (Stream read error)";
  const std::string further = "Attraction: Further exceptions on the connection of 127.0.0.1 are not logged.";
  size_t before = Count(Server->Stderr(), logged);
  auto client = Server->Connect("Attraction");
  // Three times the bound are sent, yet only kMaxLoggedErrors lines and one "further" line appear,
  // and the connection stays open.
  for (int i = 0; i < 3 * TSession::kMaxLoggedErrors; ++i) SendShortVersionNotice(*client);
  client->Send(TKelPacket(20001));  // the connection is still served
  EXPECT_TRUE(Server->WaitForError(further));
  EXPECT_EQ(Count(Server->Stderr(), logged) - before, size_t(TSession::kMaxLoggedErrors));
  EXPECT_EQ(Count(Server->Stderr(), further), 1u);
  EXPECT_FALSE(client->WaitClosed(100ms));
}

TEST_F(SessionDispatch, HandlerReadingPastTheBodyIsLoggedAndTheNextMessageIsHandled) {
  auto client = Server->Connect("Login");
  SendShortVersionNotice(*client);
  // The 9999 frame is handled only after the failed one, so the closed connection proves the
  // handler error did not stop dispatch.
  client->Send(TKelPacket(9999));  // handled after the failed one: closes the connection
  EXPECT_TRUE(client->WaitClosed());
  EXPECT_TRUE(Server->WaitForError("Login: Exception occurred in \"ParsePacket(20001)\". (Stream read error)"));
  // The same error also reaches error.log, not only standard error.
  EXPECT_NE(Server->ErrorLog().find("Login: Exception occurred in \"ParsePacket(20001)\""), std::string::npos);
}

TEST_F(SessionDispatch, FrameLengthNegativeOrBeyondAnyClientMessageClosesWithOneLine) {
  struct Case {
    std::vector<uint8_t> Header;
    const char* Line;
  };
  // Each header carries a length that no client message can have. Each must close the connection
  // with its line written exactly once.
  for (const Case& c : {Case{{0xFF, 0xFF, 0xFF, 0xFF, 0x21, 0x4E}, "Invalid frame length -1 "},
                        Case{{0x01, 0x00, 0x02, 0x00, 0x21, 0x4E}, "Invalid frame length 131073 "},
                        Case{{0xFF, 0xFF, 0xFF, 0x7F, 0x21, 0x4E}, "Invalid frame length 2147483647 "}}) {
    SCOPED_TRACE(c.Line);
    auto client = Server->Connect("Comm");
    client->SendRaw(c.Header);
    EXPECT_TRUE(client->WaitClosed());
    EXPECT_TRUE(Server->WaitForError(c.Line));
    EXPECT_EQ(Count(Server->Stderr(), c.Line), 1u);
  }
  // The largest allowed body is read and handled like any other frame.
  auto client = Server->Connect("Comm");
  // A 128 KiB body is the largest allowed. The 9999 frame sent after it closes the connection,
  // which shows the big frame was read whole and the next one dispatched.
  TKelPacket largest(30000);
  largest.FillBuffer(0, 128 * 1024);
  client->Send(largest);
  client->Send(TKelPacket(9999));
  EXPECT_TRUE(client->WaitClosed());
}

}  // namespace
