// The admin service end to end: a started server, admin connections over loopback with the
// console's own message builders, and game players of our protocol client where the world must
// show an effect (kicks, announcements).
#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include "client/login_client.h"
#include "protocol/messages/world_requests.h"
#include "protocol/messages/admin_layout.h"
#include "protocol/messages/admin_messages.h"
#include "support/server_players.h"
#include "base/code_page.h"
#include "store/account_db.h"
#include "store/password.h"
#include "support/expected_bytes.h"
#include "support/test_server.h"

namespace {

using namespace admin_layout;

// The password the server is started with, through the fixture's Settings. The slowdown test also
// checks that it never appears in the server's error output.
constexpr const char* kAdminPassword = "kanri-7Ube";

// Converts the text to UTF-16 units and searches for their raw bytes anywhere in the body. The
// units are taken in host byte order, which matches the little-endian wire only on a little-endian
// host. A match says nothing about where the text sits.
bool HoldsUtf16(const std::vector<uint8_t>& bytes, const std::string& text) {
  std::u16string units = Utf8ToUtf16(text);
  std::string wanted(reinterpret_cast<const char*>(units.data()), units.size() * 2);
  return std::string(bytes.begin(), bytes.end()).find(wanted) != std::string::npos;
}

// One admin connection.
class TAdminLink {
 public:
  TAdminLink(const TTestServer& server, const std::string& source = "") {
    Connection.Connect("127.0.0.1", server.Port("Admin"), source);
  }

  // Takes the very next frame as the answer, so a frame the server sent first would be mistaken
  // for it. A missing frame throws; a wrong ID is only reported, and the frame is still returned.
  TFrame Ask(const TKelPacket& request, uint16_t answerID) {
    Connection.Send(request);
    auto frame = Connection.Receive();
    if (!frame) throw std::runtime_error("no answer to " + std::to_string(request.ID()));
    EXPECT_EQ(frame->ID, answerID);
    return *frame;
  }
  // The result code of the login answer.
  int32_t Login(const std::string& password = kAdminPassword) {
    // The login answer's body starts with the 32-bit result code.
    TPacketReader body = Reader(Ask(TMsgAdminLoginReq(password, true), kLoginAns));
    return body.ReadInt32();
  }
  // Result code and account ID of a creation or deletion.
  std::pair<int32_t, std::string> Result(const TKelPacket& request, uint16_t answerID) {
    // Creation and deletion answers hold a result code and then the account ID in a field of
    // kAccountIDBytes bytes.
    TPacketReader body = Reader(Ask(request, answerID));
    int32_t rc = body.ReadInt32();
    return {rc, body.ReadWStr(kAccountIDBytes)};
  }
  int32_t Create(const std::string& id, const std::string& password = "pw") {
    // The request carries PasswordDigest of the password, not the password itself.
    return Result(TMsgAdminCreateAccountReq(id, PasswordDigest(password)), kCreateAccountAns).first;
  }
  // Result code and account line of an information request or an edit.
  std::pair<int32_t, TAccountInfo> Info(const TKelPacket& request, uint16_t answerID) {
    TPacketReader body = Reader(Ask(request, answerID));
    int32_t rc = body.ReadInt32();
    // The account line must fill the rest of the body exactly.
    TAccountInfo info = ReadAccountInfo(body);
    EXPECT_EQ(body.Remaining(), 0u);
    return {rc, info};
  }
  std::pair<int32_t, TAccountInfo> Edit(const TAccountInfo& edit) {
    return Info(TMsgAdminEditAccountReq(edit), kEditAccountAns);
  }
  std::pair<int32_t, TAccountInfo> Show(const std::string& id) {
    // kConsoleParts selects which parts of the line the answer carries.
    return Info(TMsgAdminAccountInfoReq(id, kConsoleParts), kAccountInfoAns);
  }

  // BodySize is kept so a test can check a part's size against its number of entries.
  struct TListPart {
    int32_t Result, Last;
    std::vector<std::string> IDs;
    size_t BodySize;
  };
  // One request can bring several answers. They are read until one has Last set, and the empty
  // check makes the loop read at least one.
  std::vector<TListPart> List() {
    Connection.Send(TMsgAdminEmptyReq(kAccountListReq));
    std::vector<TListPart> parts;
    while (parts.empty() || parts.back().Last == 0) {
      auto frame = Connection.ReceiveUntil(kAccountListAns);
      if (!frame) throw std::runtime_error("account list ended early");
      TPacketReader body = Reader(*frame);
      // A braced list is evaluated left to right, so Result is read before Last. The body then
      // holds a 32-bit count and that many IDs of kAccountIDBytes each.
      TListPart part{body.ReadInt32(), body.ReadInt32(), {}, frame->Body.size()};
      int32_t n = body.ReadInt32();
      for (int32_t i = 0; i < n; ++i) part.IDs.push_back(body.ReadWStr(kAccountIDBytes));
      parts.push_back(part);
    }
    return parts;
  }
  std::vector<std::string> IDs() {
    std::vector<std::string> ids;
    for (const TListPart& part : List()) ids.insert(ids.end(), part.IDs.begin(), part.IDs.end());
    return ids;
  }

  // Rebuilds the ID and body into one buffer because the reader expects the ID first; ReadID then
  // leaves the position at the body.
  static TPacketReader Reader(const TFrame& frame) {
    std::vector<uint8_t> idAndBody{uint8_t(frame.ID), uint8_t(frame.ID >> 8)};
    idAndBody.insert(idAndBody.end(), frame.Body.begin(), frame.Body.end());
    TPacketReader reader;
    reader.Assign(std::move(idAndBody));
    reader.ReadID();
    return reader;
  }

  // Public, so tests can send raw frames and wait on the connection directly.
  TFrameClient Connection;
};

class AdminService : public ServerPlayers {
 protected:
  // Gives the server its admin password through the settings.
  AdminService() { Settings = {{"AuthPassword", kAdminPassword}}; }

  // Returns a link that is already logged in. A failed login is reported, but the link is still
  // returned.
  std::unique_ptr<TAdminLink> Admin() {
    auto link = std::make_unique<TAdminLink>(Server());
    EXPECT_EQ(link->Login(), kRcDone);
    return link;
  }
  // The login service's answer for this account and password.
  static uint16_t LoginResult(TTestServer& server, const std::string& id, const std::string& password) {
    client::TLoginClient login;
    login.Connect("127.0.0.1", server.Port("Login"));
    login.CheckVersion();
    return login.Authenticate(id, password).Result;
  }
  uint16_t LoginResult(const std::string& id, const std::string& password) {
    return LoginResult(Server(), id, password);
  }
};

// Before the password, each request gets RC 1000 with the rest of its usual answer zero-filled.
// Nothing changes, and announcements reach no one.
TEST_F(AdminService, EveryRequestBeforeThePasswordIsRefusedAndAnnouncementsReachNobody) {
  auto player = InTown("hinata");
  TAdminLink link(Server());
  struct TCase {
    std::shared_ptr<TKelPacket> Request;
    uint16_t AnswerID;
    std::vector<uint8_t> Body;  // after the 4-byte RC 1000
  };
  // A zeroed account ID field. The account-info and edit answers add four zero bytes of flags
  // after it.
  std::vector<uint8_t> emptyID(kAccountIDBytes, 0);
  std::vector<uint8_t> emptyIDAndNoParts = emptyID;
  emptyIDAndNoParts.insert(emptyIDAndNoParts.end(), 4, 0);
  // The list answer has a zero Last and a zero count. The damaged mark has one zero byte after the
  // ID, and the player count has a zero count.
  const TCase cases[] = {
      {std::make_shared<TMsgAdminEmptyReq>(kAccountListReq), kAccountListAns, std::vector<uint8_t>(8, 0)},
      {std::make_shared<TMsgAdminCreateAccountReq>("intruder", "x"), kCreateAccountAns, emptyID},
      {std::make_shared<TMsgAdminDeleteAccountReq>("hinata"), kDeleteAccountAns, emptyID},
      {std::make_shared<TMsgAdminAccountInfoReq>("hinata", 31), kAccountInfoAns, emptyIDAndNoParts},
      {std::make_shared<TMsgAdminEditAccountReq>(TAccountInfo{.AccountID = "hinata", .Flags = kPartDenied, .Denied = true}),
       kEditAccountAns, emptyIDAndNoParts},
      {std::make_shared<TMsgAdminDamagedMarkReq>("hinata"), kDamagedMarkAns, std::vector<uint8_t>(kAccountIDBytes + 1, 0)},
      {std::make_shared<TMsgAdminEmptyReq>(kPlayerCountReq), kPlayerCountAns, std::vector<uint8_t>(4, 0)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Request->ID());
    TFrame answer = link.Ask(*c.Request, c.AnswerID);
    // 0xE8, 0x03, 0, 0 is 1000 written as four little-endian bytes.
    std::vector<uint8_t> expected{0xE8, 0x03, 0, 0};
    expected.insert(expected.end(), c.Body.begin(), c.Body.end());
    EXPECT_EQ(answer.Body, expected);
  }
  // No answer at all: the next frame is the player count's.
  link.Connection.Send(TMsgAdminAnnounceReq("before the password"));
  link.Connection.Send(TMsgAdminEmptyReq(kKeepAlive));
  EXPECT_EQ(link.Ask(TMsgAdminEmptyReq(kPlayerCountReq), kPlayerCountAns).ID, kPlayerCountAns);
  // After syncing, the player holds no 31105 frame, the ID the announcements arrive with below.
  EXPECT_TRUE(OfID(Sync(*player), 31105).empty());
  // The refused requests neither deleted nor edited hinata.
  EXPECT_EQ(LoginResult("hinata", "pwhinata"), 10005) << "the account is unchanged and still online";
  // The refused creation left no intruder account behind.
  EXPECT_EQ(LoginResult("intruder", "x"), 10002);

  // Once in, the announcement reaches the world and the keep-alive is echoed.
  ASSERT_EQ(link.Login(), kRcDone);
  link.Connection.Send(TMsgAdminAnnounceReq("放課後に体育館へ"));
  // Once logged in, the keep-alive is echoed back with an empty body.
  EXPECT_TRUE(link.Ask(TMsgAdminEmptyReq(kKeepAlive), kKeepAlive).Body.empty());
  auto announcements = OfID(Sync(*player), 31105);
  ASSERT_EQ(announcements.size(), 1u);
  // The sent text appears in UTF-16 somewhere in the announcement's body.
  EXPECT_TRUE(HoldsUtf16(announcements[0].Body, "放課後に体育館へ"));
  // The server's standard output logs the announcement.
  EXPECT_NE(Server().Stdout().find("告知"), std::string::npos);
}

// Each ID gets an empty body, a one-byte body and a seven-byte 0xFF body. None may create, change
// or delete anything, and the same connection must still answer afterwards.
TEST_F(AdminService, CutAndGarbledRequestsChangeNothingAndTheConnectionGoesOn) {
  auto admin = Admin();
  ASSERT_EQ(admin->Create("keeper", "a"), kRcDone);
  const uint16_t ids[] = {kLoginReq,       kCreateAccountReq, kDeleteAccountReq, kAccountInfoReq,
                          kEditAccountReq, kDamagedMarkReq,   kAnnounceReq};
  const std::vector<uint8_t> bodies[] = {{}, {0xFF}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
  for (uint16_t id : ids)
    for (const auto& body : bodies) {
      // A hand-built frame: the body length in the four-byte field, then the ID low byte first.
      std::vector<uint8_t> frame{uint8_t(body.size()), 0, 0, 0, uint8_t(id), uint8_t(id >> 8)};
      frame.insert(frame.end(), body.begin(), body.end());
      admin->Connection.SendRaw(frame);
    }
  // An edit cut inside its parts stops before any change.
  TMsgAdminEditAccountReq edit({.AccountID = "keeper", .Flags = kPartDenied | kPartAuthType, .Denied = true});
  // The last byte is dropped and the length lowered by one, so the frame is whole but the edit
  // ends inside its last part.
  std::vector<uint8_t> cut(edit.Frame().begin(), edit.Frame().end() - 1);
  cut[0] = uint8_t(cut[0] - 1);
  admin->Connection.SendRaw(cut);
  // The denial part lies before the cut yet was not applied.
  auto [rc, info] = admin->Show("keeper");
  EXPECT_EQ(rc, kRcDone);
  EXPECT_FALSE(info.Denied);
  // None of the garbled creations made an account.
  EXPECT_EQ(admin->IDs(), std::vector<std::string>{"keeper"});
  // The cut edit appears as a parse error for 10051 in the server's error output.
  EXPECT_TRUE(Server().WaitForError("Admin: Exception occurred in \"ParsePacket(10051)\""));
}

// The answers that come from a request's head alone still come when the body ends there: the
// refusal before the password for an empty body, and the unknown account for a bare ID.
TEST_F(AdminService, ABodyCutAfterWhatTheAnswerNeedsIsStillAnswered) {
  TAdminLink link(Server());
  // Sends a frame with exactly the given body and returns the answer's result code, or -1 when no
  // frame arrived.
  auto bare = [&](uint16_t id, const std::vector<uint8_t>& body, uint16_t answerID) {
    std::vector<uint8_t> frame{uint8_t(body.size()), 0, 0, 0, uint8_t(id), uint8_t(id >> 8)};
    frame.insert(frame.end(), body.begin(), body.end());
    link.Connection.SendRaw(frame);
    auto answer = link.Connection.Receive();
    EXPECT_TRUE(answer && answer->ID == answerID) << id;
    return answer ? TAdminLink::Reader(*answer).ReadInt32() : -1;
  };
  const std::pair<uint16_t, uint16_t> refused[] = {{kCreateAccountReq, kCreateAccountAns},
                                                   {kDeleteAccountReq, kDeleteAccountAns},
                                                   {kAccountInfoReq, kAccountInfoAns},
                                                   {kEditAccountReq, kEditAccountAns},
                                                   {kDamagedMarkReq, kDamagedMarkAns}};
  // Even with no body at all, each request gets kRcNotAuthenticated before login.
  for (auto [id, answerID] : refused) EXPECT_EQ(bare(id, {}, answerID), kRcNotAuthenticated) << id;
  ASSERT_EQ(link.Login(), kRcDone);
  // Only the ID field, with no flags or parts after it.
  std::vector<uint8_t> unknownID = TExpectedBytes().Text(u"nobody", kAccountIDBytes).Bytes();
  EXPECT_EQ(bare(kAccountInfoReq, unknownID, kAccountInfoAns), kRcNoAccount);
  // The edit is answered from its ID alone, even though its flags are missing.
  EXPECT_EQ(bare(kEditAccountReq, unknownID, kEditAccountAns), kRcNoAccount);
}

// Wrong passwords from one address delay that address's later attempts. Other addresses log in at
// once, and the waiting connection keeps working.
TEST_F(AdminService, WrongPasswordsAreRefusedAndSlowedDownPerAddress) {
  TAdminLink guesser(Server(), "127.0.0.2");
  EXPECT_EQ(guesser.Login("kanri"), kRcRefused);
  // The second attempt comes at once, inside the delay that the first one started.
  EXPECT_EQ(guesser.Login(std::string(kAdminPassword) + "x"), kRcRefused) << "inside the delay";
  // Even the right password is not compared inside the delay, which has grown to 2 seconds.
  EXPECT_EQ(guesser.Login(), kRcRefused);
  // Another address is not held up, and the guesser's connection stays open.
  EXPECT_EQ(TAdminLink(Server()).Login(), kRcDone);
  // The first body byte, 0xE8, is RC 1000's low byte, so the guesser's link is still open and
  // still not logged in.
  EXPECT_EQ(guesser.Ask(TMsgAdminEmptyReq(kPlayerCountReq), kPlayerCountAns).Body[0], 0xE8);
  // Waits before the right password is tried again.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_EQ(guesser.Login(), kRcDone);
  // The refusal is logged together with the address.
  EXPECT_TRUE(Server().WaitForError("管理パスワードが違います (127.0.0.2)"));
  // The error output never contains the password.
  EXPECT_EQ(Server().Stderr().find(kAdminPassword), std::string::npos);
}

TEST_F(AdminService, AccountListComesInPartsOfFiftyAndAnEmptyListAsOneEmptyFinalPart) {
  auto admin = Admin();
  auto empty = admin->List();
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(empty[0].Result, kRcDone);
  // Last is 1 even for an empty list, so List stops after one part.
  EXPECT_EQ(empty[0].Last, 1);
  EXPECT_TRUE(empty[0].IDs.empty());

  std::vector<std::string> made;
  for (int i = 0; i < 120; ++i) {
    made.push_back("acc" + std::to_string(1000 + i));
    ASSERT_EQ(admin->Create(made.back(), ""), kRcDone);
  }
  auto parts = admin->List();
  ASSERT_EQ(parts.size(), 3u);
  const std::pair<size_t, int32_t> expected[] = {{50, 0}, {50, 0}, {20, 1}};
  // Each part's body is 12 bytes of result, Last and count, plus 50 bytes per ID. That gives 12 +
  // 50 × 50 = 2512 for a full part and 12 + 20 × 50 = 1012 for the last.
  const size_t bodies[] = {2512, 2512, 1012};
  std::vector<std::string> listed;
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(parts[i].IDs.size(), expected[i].first);
    EXPECT_EQ(parts[i].Last, expected[i].second);
    EXPECT_EQ(parts[i].BodySize, bodies[i]);
    listed.insert(listed.end(), parts[i].IDs.begin(), parts[i].IDs.end());
  }
  // The IDs come back in the order they were created.
  EXPECT_EQ(listed, made) << "in list order";
}

TEST_F(AdminService, CreationChecksTheIDAndKeepsOnlyAHashOfTheDigest) {
  auto admin = Admin();
  struct TCase {
    std::string ID;
    int32_t Result;
  } const cases[] = {
      {"sakura_01", kRcDone},
      {std::string(24, 'a'), kRcDone},
      {std::string(25, 'b'), kRcNoAccount},
      {"with-hyphen", kRcNoAccount},
      {"sakura_01", kRcNoAccount},  // exists
      {"MAKE_x", kRcNoAccount},
      {"名前", kRcNoAccount},
  };
  // Each answer echoes the requested ID, whether it was accepted or not; every refusal here uses
  // kRcNoAccount.
  for (const TCase& c : cases) {
    auto [rc, id] = admin->Result(TMsgAdminCreateAccountReq(c.ID, PasswordDigest("haru")), kCreateAccountAns);
    EXPECT_EQ(rc, c.Result) << c.ID;
    EXPECT_EQ(id, c.ID);
  }
  // The account created from the digest accepts the plain password at login and refuses a
  // different one.
  EXPECT_EQ(LoginResult("sakura_01", "haru"), 10012) << "the console's digest logs in with the password";
  EXPECT_EQ(LoginResult("sakura_01", "natsu"), 10003);

  auto [rc, info] = admin->Show("sakura_01");
  EXPECT_EQ(rc, kRcDone);
  // An account without a character still answers with all the console parts.
  EXPECT_EQ(info.Flags, kConsoleParts);
  EXPECT_EQ(info.Password, "") << "the record never carries a password";
  EXPECT_EQ(info.CharName, "");
  EXPECT_FALSE(info.Denied || info.Online);

  // An unknown account's line echoes the ID and carries no parts.
  auto [missing, none] = admin->Show("nobody");
  EXPECT_EQ(missing, kRcNoAccount);
  EXPECT_EQ(none.AccountID, "nobody");
  EXPECT_EQ(none.Flags, 0);
}

// Parts are applied lowest bit first. The first part that fails ends the edit without undoing
// earlier ones: the second case changes the password, then stops at the name.
TEST_F(AdminService, EditsApplyTheirPartsInBitOrderAndStopAtANameTheyCannotSet) {
  auto admin = Admin();
  ASSERT_EQ(admin->Create("nochara", "old"), kRcDone);
  auto player = Joined("kaede");

  struct TCase {
    const char* What;
    TAccountInfo Edit;
    int32_t Result;
    const char* LoginPassword;
    uint16_t LoginResult;
  } const cases[] = {
      {"name without character", {.AccountID = "nochara", .Flags = 0x02, .CharName = "new"}, kRcNoChara, "old", 10012},
      {"password, then the name stops",
       {.AccountID = "nochara", .Flags = 0x03, .Password = PasswordDigest("new"), .CharName = "new"},
       kRcNoChara, "new", 10012},
      {"nothing at all", {.AccountID = "nochara", .Flags = 0}, kRcDone, "new", 10012},
      {"barred", {.AccountID = "nochara", .Flags = 0x04, .Denied = true}, kRcDone, "new", 10016},
      {"allowed again, authority GM", {.AccountID = "nochara", .Flags = 0x0C, .AuthType = 2}, kRcDone, "new", 10012},
      {"empty name", {.AccountID = "kaede", .Flags = 0x02, .CharName = ""}, kRcBadCharaName, "pwkaede", 1},
      {"no such account", {.AccountID = "ghost", .Flags = 0x04, .Denied = true}, kRcNoAccount, "x", 10002},
  };
  // Each case also checks the login result with the password that should be current once the case
  // has run.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    auto [rc, answer] = admin->Edit(c.Edit);
    EXPECT_EQ(rc, c.Result);
    EXPECT_EQ(answer.AccountID, c.Edit.AccountID);
    // A successful edit echoes its flags. A failed one answers 0, even when earlier parts were
    // applied.
    if (rc == kRcDone) EXPECT_EQ(answer.Flags, c.Edit.Flags);
    else EXPECT_EQ(answer.Flags, 0);
    EXPECT_EQ(LoginResult(c.Edit.AccountID, c.LoginPassword), c.LoginResult);
  }
  // The 0x0C case both cleared the bar and set AuthType 2 on nochara.
  auto [rc, shown] = admin->Show("nochara");
  EXPECT_EQ(shown.AuthType, 2);
  EXPECT_FALSE(shown.Denied);

  // kaede has a character, so a name edit succeeds and the answer shows the new name.
  auto [renamed, info] = admin->Edit({.AccountID = "kaede", .Flags = 0x02, .CharName = "紅葉"});
  EXPECT_EQ(renamed, kRcDone);
  EXPECT_EQ(info.CharName, "紅葉");
  // Moved while not in the world: it appears there at its next entry.
  auto [moved, location] = admin->Edit({.AccountID = "kaede", .Flags = 0x20, .FieldID = 90, .Point = {130, 170}});
  EXPECT_EQ(moved, kRcDone);
  EXPECT_EQ(location.FieldID, 90);
  EXPECT_EQ(location.Point, (TMapPoint{130, 170}));
  // An unknown field, or a position off the map, changes nothing.
  for (auto [field, point] : {std::pair<int32_t, TMapPoint>{4242, {10, 10}}, {90, {60000, 60000}}}) {
    auto [rc, unchanged] = admin->Edit({.AccountID = "kaede", .Flags = 0x20, .FieldID = field, .Point = point});
    EXPECT_EQ(rc, kRcDone);
    EXPECT_EQ(unchanged.FieldID, 90);
    EXPECT_EQ(unchanged.Point, (TMapPoint{130, 170}));
  }
}

TEST_F(AdminService, KickThroughTheOnlineFlagClosesTheGameAndCommunityConnections) {
  auto player = InTown("mio");
  player->EnterComm();
  auto admin = Admin();
  // Online is true while the player is in town with its community connection.
  EXPECT_TRUE(admin->Show("mio").second.Online);
  auto [rc, answer] = admin->Edit({.AccountID = "mio", .Flags = kPartOnline, .Online = false});
  EXPECT_EQ(rc, kRcDone);
  EXPECT_EQ(answer.Flags, kPartOnline);
  EXPECT_TRUE(player->School.WaitClosed());
  EXPECT_TRUE(player->Comm.WaitClosed());
  auto players = admin->Ask(TMsgAdminEmptyReq(kPlayerCountReq), kPlayerCountAns);
  // Only the result code of the count answer is checked.
  EXPECT_EQ(TAdminLink::Reader(players).ReadInt32(), kRcDone);
}

// The restart before the deletions puts tsubasa in the stored state. hayate is deleted while in
// the world, just after a chat, and both accounts must stay gone after another restart.
TEST_F(AdminService, DeletedAccountIsGoneAlsoWhenItWasOnlineAndAfterARestart) {
  InTown("tsubasa");
  // SIGTERM must end the server cleanly, with exit code 0, before it is started again.
  Server().Signal(SIGTERM);
  ASSERT_EQ(Server().WaitExit(), 0);
  Server().Start();

  auto admin = Admin();
  ASSERT_EQ(admin->Create("stays", "a"), kRcDone);
  // Stored before, and logged in with its character (so it is written at every save).
  client::TLoginClient stored;
  stored.Connect("127.0.0.1", Server().Port("Login"));
  stored.CheckVersion();
  ASSERT_EQ(stored.Authenticate("tsubasa", "pwtsubasa").Result, 1);
  // Never saved, in the world, and changing things just before its deletion.
  auto online = InTown("hayate");
  online->EnterComm();
  online->School.Send(client::TMsgGameChatReq("またね"));

  const std::pair<std::string, int32_t> cases[] = {
      {"tsubasa", kRcDone}, {"hayate", kRcDone}, {"hayate", kRcNoAccount}};
  for (const auto& [id, result] : cases) {
    // The second deletion of hayate finds no account; every answer echoes the ID.
    auto [rc, answered] = admin->Result(TMsgAdminDeleteAccountReq(id), kDeleteAccountAns);
    EXPECT_EQ(rc, result) << id;
    EXPECT_EQ(answered, id);
  }
  // Deletion also closes a login connection still open for the account.
  EXPECT_TRUE(stored.Connection().WaitClosed());
  EXPECT_TRUE(online->School.WaitClosed());
  EXPECT_TRUE(online->Comm.WaitClosed());
  EXPECT_EQ(admin->IDs(), std::vector<std::string>{"stays"});
  EXPECT_EQ(LoginResult("tsubasa", "pwtsubasa"), 10002);
  // The deletion is logged on standard output.
  EXPECT_NE(Server().Stdout().find("Admin: ID:tsubasaを削除しました"), std::string::npos);

  // Closes the admin link before the server stops.
  admin.reset();
  Server().Signal(SIGTERM);
  ASSERT_EQ(Server().WaitExit(), 0);
  Server().Start();
  // After the second restart only stays is listed and hayate cannot log in, so both deletions
  // reached the store.
  EXPECT_EQ(Admin()->IDs(), std::vector<std::string>{"stays"});
  EXPECT_EQ(LoginResult("hayate", "pwhayate"), 10002);
}

TEST_F(AdminService, AccountWhoseStoredDocumentIsDamagedIsShownSoAndMayNotLogIn) {
  // A server of its own, so the store can be written before the server starts.
  TTestServer server(Settings);
  std::filesystem::create_directories(server.Root() / "save");
  {
    // The scope closes the store before the server opens the same file.
    TAccountDB store(server.Root() / "save" / "Account.db");
    store.Open();
    ASSERT_TRUE(store.Insert("kai", Utf8ToUtf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?><Account>"
                                                "<AccountID>kai</AccountID><Password>umi</Password>"
                                                "<HasChara>true</HasChara><Name>カイ</Name></Account>")));
  }
  server.Start();
  // The damaged account gets 10016 at login, the same code the barred account gets in the edit
  // test.
  EXPECT_EQ(LoginResult(server, "kai", "umi"), 10016);
  TAdminLink admin(server);
  ASSERT_EQ(admin.Login(), kRcDone);
  TPacketReader answer = TAdminLink::Reader(admin.Ask(TMsgAdminDamagedMarkReq("kai"), kDamagedMarkAns));
  EXPECT_EQ(answer.ReadInt32(), kRcDone);
  TDamagedMark mark = ReadDamagedMark(answer);
  EXPECT_EQ(mark.AccountID, "kai");
  EXPECT_TRUE(mark.Damaged);
  // The account line carries none of it, whatever bits are asked for.
  EXPECT_EQ(admin.Ask(TMsgAdminAccountInfoReq("kai", 0x7F), kAccountInfoAns).Body.size(), 4u + 50 + 4 + 34 + 26 + 1 + 1 + 1 + 8);
}

// Only the six part bits count. Any flags containing all six give the full line with Flags 0x3F,
// and a lone higher bit gives an empty line. An edit's higher bits are neither read nor answered.
TEST_F(AdminService, AnAccountLineHasTheRequestsFlagsWithinItsSixPartsAndNothingMore) {
  auto player = InTown("ren");
  auto admin = Admin();
  // The line's head: the result, the 50-byte ID field and the flags the answer reports.
  auto line = [](int32_t flags) { return TExpectedBytes().I32(kRcDone).Text(u"ren", 50).I32(flags); };
  // The full line is 4 + 50 + 4 + 34 + 26 + 1 + 1 + 1 + 8 bytes. After the head come a zeroed
  // 34-byte password, the 26-byte name and three single-byte parts. It ends with the field ID and
  // the start point's two 16-bit coordinates.
  TExpectedBytes whole = line(0x3F).Fill(0, 34).Text(u"ren", 26).U8(0).U8(0).U8(0).I32(kTownID).U16(kStart.X).U16(kStart.Y);
  // -1 sets every bit, and 0xFF and 0x7F each include all six, so each is cut down to 0x3F.
  for (int32_t flags : {0xFF, 0x7F, -1}) {
    EXPECT_EQ(admin->Ask(TMsgAdminAccountInfoReq("ren", flags), kAccountInfoAns).Body, whole.Bytes()) << flags;
  }
  // 0x40 alone lies outside the six parts, so the answer carries flags 0 and no parts.
  EXPECT_EQ(admin->Ask(TMsgAdminAccountInfoReq("ren", 0x40), kAccountInfoAns).Body, line(0).Bytes());
  // An edit reads no part for the higher bits, and its answer has none either.
  EXPECT_EQ(admin->Ask(TMsgAdminEditAccountReq({.AccountID = "ren", .Flags = 0xC4}), kEditAccountAns).Body,
            line(0x04).U8(0).Bytes());
}

}  // namespace
