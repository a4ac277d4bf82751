// The login service, its handlers driven in one process with our client's requests and readers.
#include <gtest/gtest.h>

#include "services/login/login_server.h"
#include "support/in_process_clients.h"
#include "support/in_process_world.h"

namespace {

using namespace client;

// All tests share the one world made in SetUpTestSuite, and its account list lasts across them, so
// each test registers account IDs no other test uses.
class LoginService : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // This world name is the one the world list and a login with a character report back.
    Server = new TInProcessWorld(TInProcessWorld::TSettingsMap{{"WorldName", "霧山"}});
  }
  static void TearDownTestSuite() { delete Server; }

  // A login connection that has passed the version check.
  std::unique_ptr<TInProcessLogin> Connect() {
    auto login = std::make_unique<TInProcessLogin>(*Server);
    // CheckVersion answers with a variant: an int32_t when accepted, a TAlertMsg when refused.
    // EXPECT is used because ASSERT cannot appear in a function that returns a value.
    auto checked = login->CheckVersion();
    EXPECT_TRUE(std::holds_alternative<int32_t>(checked));
    return login;
  }

  // A new account with a character, logged in on the returned connection (which holds it).
  std::unique_ptr<TInProcessLogin> MakeAccountWithChara(const std::string& id, const std::string& name) {
    auto login = Connect();
    // Registration with the make_ prefix answers 10012 and leaves this connection holding the new
    // account, which CreateChara needs.
    EXPECT_EQ(login->Authenticate("make_" + id, "pw").Result, 10012);
    TCharaRequest rec;
    rec.Name = name;
    EXPECT_EQ(login->CreateChara(rec).Result, 1);
    return login;
  }

  // The next frame's ID: a refused request answers nothing, so the answer to a phone check sent
  // after it comes first.
  static uint16_t NextAnswerAfter(TInProcessLogin& login, const TKelPacket& request) {
    // The order matters. If the first request were answered, its frame would arrive before the
    // phone check's and its ID would be returned. So a silently refused 30106 yields 30119, the
    // phone check's answer. When no frame comes at all, the result is 0.
    login.Connection().Send(request);
    login.Connection().Send(TMsgLoginCheckPhoneReq(7));
    auto frame = login.Connection().Receive();
    return frame ? frame->ID : 0;
  }

  static TInProcessWorld* Server;
};
// Out-of-class definition of the static pointer, filled in by SetUpTestSuite.
TInProcessWorld* LoginService::Server = nullptr;

TEST_F(LoginService, VersionCheck) {
  TInProcessLogin right(*Server);
  auto accepted = right.CheckVersion(kClientVersion);
  ASSERT_TRUE(std::holds_alternative<int32_t>(accepted));
  // The right version is accepted with the value 0.
  EXPECT_EQ(std::get<int32_t>(accepted), 0);

  // Zero, one below the client's version and a negative value are each refused with the same
  // alert, and the server then closes the connection.
  for (int32_t version : {0, kClientVersion - 1, -1}) {
    SCOPED_TRACE(version);
    TInProcessLogin wrong(*Server);
    auto refused = wrong.CheckVersion(version);
    ASSERT_TRUE(std::holds_alternative<TAlertMsg>(refused));
    const TAlertMsg& alert = std::get<TAlertMsg>(refused);
    EXPECT_EQ(alert.TitleFormat, 206);
    EXPECT_TRUE(alert.TitleArgs.empty());
    EXPECT_EQ(alert.TextFormat, 206);
    EXPECT_EQ(alert.TextArgs, std::vector<std::string>{"2006091301"});
    EXPECT_EQ(alert.TitleMsg, "");
    EXPECT_EQ(alert.TextMsg, "");
    EXPECT_TRUE(wrong.Connection().WaitClosed());
  }
}

TEST_F(LoginService, WorldListHasOneNamedWorldAndNinetyNineEmptyEntries) {
  auto login = Connect();
  auto worlds = login->WorldList();
  // Exactly a hundred entries. Only the first carries a name, code 91 and flag 1.
  ASSERT_EQ(worlds.size(), 100u);
  EXPECT_EQ(worlds[0].Name, "霧山");
  EXPECT_EQ(worlds[0].Code, 91);
  EXPECT_EQ(worlds[0].Flag, 1);
  for (size_t i = 1; i < worlds.size(); ++i) {
    EXPECT_EQ(worlds[i].Name, "") << i;
    EXPECT_EQ(worlds[i].Code, 0) << i;
    EXPECT_EQ(worlds[i].Flag, 0) << i;
  }
}

TEST_F(LoginService, SchoolListEchoesTheWorldAndListsTwoSchools) {
  auto login = Connect();
  // The requested world is echoed back unchecked, even 0 or a negative value. The list always has
  // ten slots numbered 1 to 10, and only the first two are named.
  for (int32_t world : {0, 91, -7}) {
    SCOPED_TRACE(world);
    auto list = login->SchoolList(world);
    EXPECT_EQ(list.WorldID, world);
    EXPECT_EQ(list.Count, 2);
    ASSERT_EQ(list.Schools.size(), 10u);
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(list.Schools[i].first, i + 1);
      EXPECT_EQ(list.Schools[i].second.empty(), i >= 2) << i;
    }
  }
}

TEST_F(LoginService, PhoneCheckAcceptsAnyNumber) {
  auto login = Connect();
  // Zero and negative numbers are accepted too.
  for (int32_t number : {0, 9999, 12345, -1}) EXPECT_EQ(login->CheckPhone(number), 1) << number;
}

TEST_F(LoginService, AuthenticationAndRegistrationResults) {
  auto login = Connect();
  EXPECT_EQ(login->Authenticate("nobody", "pw").Result, 10002);
  // A fresh registration comes back with an empty world name and no character.
  auto made = login->Authenticate("make_ayumi", "pw");
  EXPECT_EQ(made.Result, 10012);
  EXPECT_EQ(made.WorldName, "");
  EXPECT_FALSE(made.Chara.HasChara);

  auto other = Connect();
  // A second connection sees the same account list, so the same make_ ID now collides.
  EXPECT_EQ(other->Authenticate("make_ayumi", "pw").Result, 10015) << "exists";
  EXPECT_EQ(other->Authenticate("make_a.b", "pw").Result, 10015) << "not a valid ID";
  EXPECT_EQ(other->Authenticate("ayumi", "wrong").Result, 10003);
  // The right password on an account without a character answers 10012, the same as registration.
  EXPECT_EQ(other->Authenticate("ayumi", "pw").Result, 10012) << "no character yet";
}

TEST_F(LoginService, WrongPasswordsFromOneAddressAreSlowedDownAfterAFewFreeOnes) {
  {
    auto maker = Connect();
    ASSERT_EQ(maker->Authenticate("make_guessed", "right").Result, 10012);
  }
  // The second argument is the address the server sees, and the slowdown counts wrong passwords
  // per address.
  TInProcessLogin guesser(*Server, "10.9.8.7");
  guesser.CheckVersion();
  // With N free mistakes, N wrong passwords followed by the right one still succeed.
  for (int i = 0; i < TLoginServer::kFreeWrongPasswords; ++i)
    EXPECT_EQ(guesser.Authenticate("guessed", "wrong" + std::to_string(i)).Result, 10003);
  EXPECT_EQ(guesser.Authenticate("guessed", "right").Result, 10012) << "a few mistakes cost no wait";
  // N+1 more wrong passwords exceed the free count, whether or not the success reset it.
  for (int i = 0; i <= TLoginServer::kFreeWrongPasswords; ++i) guesser.Authenticate("guessed", "wrong");
  EXPECT_EQ(guesser.Authenticate("guessed", "right").Result, 10003) << "refused unchecked while waiting";
  // A neighbouring address gets the right answer straight away.
  TInProcessLogin neighbour(*Server, "10.9.8.6");
  neighbour.CheckVersion();
  EXPECT_EQ(neighbour.Authenticate("guessed", "right").Result, 10012) << "other addresses are not held up";
}

TEST_F(LoginService, RegistrationOffTreatsThePrefixAsPartOfTheId) {
  // A separate world with registration off, so the shared one keeps its setting.
  TInProcessWorld closed(TInProcessWorld::TSettingsMap{{"MakeAccount", "0"}});
  TInProcessLogin login(closed);
  login.CheckVersion();
  EXPECT_EQ(login.Authenticate("make_bob", "pw").Result, 10002);
  EXPECT_EQ(login.Authenticate("bob", "pw").Result, 10002);
}

TEST_F(LoginService, CharacterCreationAndTheNextLogin) {
  auto login = Connect();
  ASSERT_EQ(login->Authenticate("make_newbie", "pw").Result, 10012);
  EXPECT_EQ(login->CheckCharName("新入生"), 1);
  EXPECT_EQ(login->CheckPhone(12345), 1);
  TCharaRequest rec;
  rec.Name = "新入生";
  rec.TelNumber4 = 12345;
  auto refused = login->CreateChara(rec);
  // The phone number the check accepted is refused at creation with 10011, and no character is
  // made.
  EXPECT_EQ(refused.Result, 10011);
  EXPECT_FALSE(refused.Chara.HasChara);

  rec.TelNumber4 = 4321;
  rec.School = 2;
  rec.Sex = 2;
  auto made = login->CreateChara(rec);
  ASSERT_EQ(made.Result, 1);
  EXPECT_EQ(made.Chara.Name, "新入生");
  EXPECT_EQ(made.Chara.School, 2);
  EXPECT_EQ(made.Chara.Level, 1);
  // The stored number ends in the four digits sent: 4321 gives TelNumber % 10000 == 4321.
  EXPECT_EQ(made.Chara.TelNumber % 10000, 4321);
  // The created name is now taken.
  EXPECT_EQ(login->CheckCharName("新入生"), 10010);

  // A second creation on the same account is refused and changes nothing.
  rec.Name = "二人目";
  auto again = login->CreateChara(rec);
  // A second creation answers 0 and sends back the existing character unchanged. The refused name
  // stays free.
  EXPECT_EQ(again.Result, 0);
  EXPECT_EQ(again.Chara.Name, "新入生");
  EXPECT_EQ(again.Chara.ID, made.Chara.ID);
  EXPECT_EQ(login->CheckCharName("二人目"), 1);
  // Closing the first connection releases its hold on the account. Otherwise the next login would
  // answer 10005, as in the test below.
  login.reset();

  // The login service's end of the first connection lets the account in again.
  auto next = Connect();
  auto ans = next->Authenticate("newbie", "pw");
  ASSERT_EQ(ans.Result, 1);
  EXPECT_EQ(ans.WorldName, "霧山");
  EXPECT_EQ(ans.Chara.Name, "新入生");
  EXPECT_EQ(ans.Chara.ID, made.Chara.ID);
  // Equipment is compared over the shown positions. Messages number them from 1.
  for (int pos = 0; pos < kShownEquipPositions; ++pos)
    EXPECT_EQ(ans.Chara.Equips[pos].ItemType, made.Chara.Equips[pos].ItemType) << "position " << pos + 1;
}

TEST_F(LoginService, SecondLoginIsRefusedUntilItKicksTheFirstOut) {
  auto first = MakeAccountWithChara("taro", "太郎");
  auto second = Connect();
  EXPECT_EQ(second->Authenticate("taro", "pw").Result, 10005);

  // After 10005 the session may not act for the account.
  EXPECT_EQ(NextAnswerAfter(*second, TKelPacket(30106)), 30119);
  TCharaRequest rec;
  rec.Name = "乗っ取り";
  EXPECT_EQ(NextAnswerAfter(*second, TMsgLoginCreateCharReq(rec)), 30119);
  EXPECT_EQ(NextAnswerAfter(*second, TKelPacket(30122)), 30119);
  EXPECT_EQ(second->CheckCharName("太郎"), 10010) << "the character is still there";

  // Kicking out the holder sends it 30110 with body 1 and then closes its connection. Only after
  // that does the second login answer 1.
  EXPECT_EQ(second->KickOut(), 1);
  auto notice = first->Connection().ReceiveUntil(30110);
  ASSERT_TRUE(notice);
  EXPECT_EQ(BodyReader(*notice).ReadInt32(), 1);
  EXPECT_TRUE(first->Connection().WaitClosed());

  // The first connection has ended with the notice, and its login with it.
  EXPECT_EQ(second->Authenticate("taro", "pw").Result, 1);
}

TEST_F(LoginService, KickOutAfterItsOwnLoginIsAnsweredAndKeepsTheLogin) {
  auto holder = MakeAccountWithChara("jiro", "次郎");
  // Kicking out answers 1 even when this connection holds the login itself, and nothing is closed.
  EXPECT_EQ(holder->KickOut(), 1);
  EXPECT_EQ(holder->CheckPhone(3), 1) << "the connection stays open";
  EXPECT_EQ(Connect()->Authenticate("jiro", "pw").Result, 10005) << "still held by the first connection";
}

TEST_F(LoginService, RequestsNeedingAnAccountAreRefusedOnASessionWithout) {
  auto login = Connect();
  TCharaRequest rec;
  rec.Name = "名無し";
  // The 30106 handler logs an exception on a session without an account, so stderr is captured to
  // check for it.
  testing::internal::CaptureStderr();
  // Packets of different types share one list through base pointers. Each is handed to a
  // unique_ptr on the next line and deleted every iteration.
  for (const TKelPacket* request :
       {static_cast<const TKelPacket*>(new TKelPacket(30106)), static_cast<const TKelPacket*>(new TKelPacket(30108)),
        static_cast<const TKelPacket*>(new TMsgLoginCreateCharReq(rec)),
        static_cast<const TKelPacket*>(new TKelPacket(30122))}) {
    std::unique_ptr<const TKelPacket> owned(request);
    EXPECT_EQ(NextAnswerAfter(*login, *request), 30119) << request->ID();
  }
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Login: Exception occurred in \"ParsePacket(30106)\""),
            std::string::npos);
  // The refused creation left the name free.
  EXPECT_EQ(login->CheckCharName("名無し"), 1);
}

TEST_F(LoginService, JoinAnswerTellsTheAddressThePortsAndAFreshKey) {
  auto login = MakeAccountWithChara("hana", "花");
  auto first = login->JoinGame();
  EXPECT_EQ(first.Result, 1);
  EXPECT_EQ(AddressText(first.SchoolAddress), "127.0.0.1");
  EXPECT_EQ(AddressText(first.CommAddress), "127.0.0.1");
  EXPECT_EQ(first.SchoolPort, Server->Port("School"));
  EXPECT_EQ(first.CommPort, Server->Port("Comm"));
  EXPECT_GE(first.ServerTime[0], 2024);
  EXPECT_GE(first.ServerTime[1], 1);
  EXPECT_LE(first.ServerTime[1], 12);
  auto second = login->JoinGame();
  // Two joins on the same connection get different keys.
  EXPECT_NE(second.SessionKey, first.SessionKey) << "renewed at every answer";
}

TEST_F(LoginService, ShortAuthenticationBodyIsNotAnswered) {
  auto login = Connect();
  TKelPacket shortBody(30102);
  // Sixty bytes is too short a body for authentication. It is dropped without an answer, and the
  // connection keeps working.
  shortBody.FillBuffer('a', 60);
  EXPECT_EQ(NextAnswerAfter(*login, shortBody), 30119);
  EXPECT_EQ(login->Authenticate("nobody", "pw").Result, 10002) << "the connection is still usable";
}

TEST_F(LoginService, ACharacterInTheWorldIsNeitherDeletedNorRemade) {
  // The client keeps its login connection open after joining and enters the world.
  auto login = Connect();
  ASSERT_EQ(login->Authenticate("make_kaito", "pw").Result, 10012);
  TCharaRequest rec;
  rec.Name = "海斗";
  TCreateCharAns created = login->CreateChara(rec);
  ASSERT_EQ(created.Result, 1);
  TJoinGameAns join = login->JoinGame();
  auto school = Server->Connect("School");
  // The character enters the school service with the key from the join. Waiting for the loading
  // notice ensures it is in the world before the refusals below.
  school->Send(TMsgEnterSvrReq(created.Chara.ID, join.SessionKey));
  ASSERT_TRUE(school->ReceiveUntil(idTMsgGameFieldLoadingStartNtf));

  // Deletion (30122) goes unanswered while the character is in the world.
  EXPECT_EQ(NextAnswerAfter(*login, TKelPacket(30122)), 30119);
  rec.Name = "二人目";
  EXPECT_EQ(login->CreateChara(rec).Result, 0) << "already made";
  EXPECT_EQ(login->CheckCharName("海斗"), 10010) << "the character is still there";

  // The refused requests left the world connection its link: closing it takes the character out
  // of the world, after which it may be deleted.
  school->Close();
  // Once the school connection is closed, 30122 gets its own answer, 30123, which now arrives
  // before the phone check's.
  EXPECT_EQ(NextAnswerAfter(*login, TKelPacket(30122)), 30123);
}

}  // namespace
