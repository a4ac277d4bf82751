// Two real worlds on one shared store: an account is in one world at a time. A login through the
// other world is refused until its kick-out makes the holder let the account go, which then comes
// over with what the first world did; a killed world's accounts are free when their holds end,
// and at once when it starts again. A player who chooses the other world in the school list is
// sent there with a key its services accept. Character names, the admin service and announcements
// span both worlds.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <functional>
#include <thread>
#include <tuple>

#include "client/login_client.h"
#include "client/world_client.h"
#include "protocol/message_ids.h"
#include "protocol/messages/admin_messages.h"
#include "protocol/messages/login_requests.h"
#include "protocol/messages/world_requests.h"
#include "store/pg_connection.h"
#include "support/pg_cluster.h"
#include "support/test_server.h"
#include "support/trade_steps.h"

namespace {

using namespace std::chrono_literals;

bool Eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
  for (auto deadline = std::chrono::steady_clock::now() + timeout; std::chrono::steady_clock::now() < deadline;) {
    if (done()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

struct TTwoWorlds {
  explicit TTwoWorlds(TPgCluster& cluster, const std::string& eastLeaseTime = "10",
                      const std::string& eastAdminPassword = "")
      : Uri(cluster.NewDatabase()),
        East({{"AccountStore", Uri}, {"WorldID", "1"}, {"LeaseTime", eastLeaseTime}, {"AuthPassword", eastAdminPassword}}),
        West({{"AccountStore", Uri}, {"WorldID", "2"}}) {
    if (East.RunTool("--migrate") != 0) throw std::runtime_error(East.Stderr());
    East.Start();
    West.Start();
  }
  std::string Uri;
  TTestServer East;
  TTestServer West;
};

void ConnectLogin(client::TLoginClient& login, const TTestServer& world) {
  login.Connect("127.0.0.1", world.Port("Login"));
  login.CheckVersion();
}

// A login of the account (its password is "pw" + name) through the world, on a connection of its own.
uint16_t LoginResult(const TTestServer& world, const std::string& name) {
  client::TLoginClient login;
  ConnectLogin(login, world);
  return login.Authenticate(name, "pw" + name).Result;
}

void LogInAdmin(TFrameClient& admin, const TTestServer& world, const std::string& password) {
  admin.Connect("127.0.0.1", world.Port("Admin"));
  admin.Send(TMsgAdminLoginReq(password, false));
  auto loggedIn = admin.ReceiveUntil(admin_layout::kLoginAns);
  ASSERT_TRUE(loggedIn);
  ASSERT_EQ(client::BodyReader(*loggedIn).ReadInt32(), admin_layout::kRcDone);
}

// Registered in `first`, the player is thrown out there and plays in `world`.
void PlayIn(client::TWorldClient& player, TTestServer& first, TTestServer& world, const std::string& name) {
  player.Join(first.Port("Login"), name);
  client::TLoginClient login;
  ConnectLogin(login, world);
  ASSERT_EQ(login.Authenticate(name, "pw" + name).Result, 10005);
  ASSERT_EQ(login.KickOut(), 1);
  ASSERT_TRUE(Eventually([&] {
    try {
      player.JoinAs(world.Port("Login"), name, "pw" + name);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }));
  player.EnterSchool();
}

TEST(SharedStoreLeases, ALoginThroughAnotherWorldWaitsForTheKickOutAndTakesTheAccountWithItsCharacter) {
  MORVANE_NEED_PG(cluster);
  TTwoWorlds worlds(*cluster);
  client::TWorldClient player;
  player.Join(worlds.East.Port("Login"), "aoi");
  player.EnterSchool();

  client::TLoginClient login;
  ConnectLogin(login, worlds.West);
  EXPECT_EQ(login.Authenticate("aoi", "wrong").Result, 10003) << "the holder's password is checked";
  EXPECT_EQ(login.Authenticate("aoi", "pwaoi").Result, 10005);
  EXPECT_EQ(login.KickOut(), 1);
  EXPECT_TRUE(player.School.WaitClosed(5s)) << "thrown out of the east";

  // Made in the east and never saved there before it left: the character comes with the account.
  client::TAuthenticationAns taken;
  EXPECT_TRUE(Eventually([&] { return (taken = login.Authenticate("aoi", "pwaoi")).Result == 1; }, 5s));
  EXPECT_EQ(taken.Chara.Name, "aoi");
  EXPECT_EQ(LoginResult(worlds.East, "aoi"), 10005) << "now the west holds it";
  EXPECT_EQ(LoginResult(worlds.East, "nobody"), 10002);

  client::TLoginClient newcomer;
  ConnectLogin(newcomer, worlds.East);
  EXPECT_EQ(newcomer.Authenticate("make_aoi", "x").Result, 10015) << "the ID is taken in the west";
  ASSERT_EQ(newcomer.Authenticate("make_sora", "pwsora").Result, 10012);
  EXPECT_EQ(newcomer.CheckCharName("aoi"), 10010) << "the name is taken in the west";
  EXPECT_EQ(newcomer.CheckCharName("sora"), 1);
}

TEST(SharedStoreLeases, APlayerWhoChoosesTheOtherWorldIsSentThereWithAKeyOnlyItsServicesAccept) {
  MORVANE_NEED_PG(cluster);
  TTwoWorlds worlds(*cluster);
  client::TWorldClient player;
  player.Join(worlds.East.Port("Login"), "hana");  // made in the east
  int32_t madeAs = player.CharaID();
  // The player chooses from the list, once the east's beat has seen the west.
  ASSERT_TRUE(Eventually([&] {
    client::TLoginClient login;
    ConnectLogin(login, worlds.East);
    return login.WorldList()[1].Flag == 2;
  }));
  player.JoinAs(worlds.East.Port("Login"), "hana", "pwhana", 2);
  EXPECT_EQ(player.CharaID(), madeAs);
  EXPECT_EQ(player.SchoolPort(), worlds.West.Port("School"));
  EXPECT_EQ(player.CommPort(), worlds.West.Port("Comm"));

  for (auto [world, key, why] : {std::tuple{&worlds.West, player.SessionKey() + 1, "a wrong key"},
                                 {&worlds.East, player.SessionKey(), "the world it left"}}) {
    TFrameClient entry;
    entry.Connect("127.0.0.1", world->Port("School"));
    entry.Send(client::TMsgEnterSvrReq(madeAs, key));
    EXPECT_TRUE(entry.WaitClosed(5s)) << why;
  }
  // The character keeps its ID in the west, where the key takes it in.
  std::vector<TFrame> entered = player.EnterSchool();
  EXPECT_EQ(entered.back().ID, idTMsgGameFieldLoadingStartNtf);
  EXPECT_EQ(player.EnterComm().ID, idTMsgTransJoinCmsAns);
  EXPECT_EQ(LoginResult(worlds.East, "hana"), 10005) << "the west holds it now";

  client::TLoginClient newcomer;
  ConnectLogin(newcomer, worlds.West);
  ASSERT_EQ(newcomer.Authenticate("make_yui", "pwyui").Result, 10012);
  TCharaRequest rec;
  rec.Name = "hana";
  rec.TelNumber4 = 1234;
  EXPECT_EQ(newcomer.CreateChara(rec).Result, 10071) << "the name is the east's character's";
}

TEST(SharedStoreLeases, TheAdminOfOneWorldListsAndKicksAnAccountThatPlaysInTheOther) {
  using namespace admin_layout;
  MORVANE_NEED_PG(cluster);
  TTwoWorlds worlds(*cluster, "10", "kanri-Lease4");
  client::TWorldClient player;
  PlayIn(player, worlds.East, worlds.West, "mio");  // stored by the east as it left

  TFrameClient admin;
  LogInAdmin(admin, worlds.East, "kanri-Lease4");

  admin.Send(TMsgAdminEmptyReq(kAccountListReq));
  auto list = admin.ReceiveUntil(kAccountListAns);
  ASSERT_TRUE(list);
  TPacketReader listed = client::BodyReader(*list);
  listed.ReadInt32();
  listed.ReadInt32();
  ASSERT_EQ(listed.ReadInt32(), 1);
  EXPECT_EQ(listed.ReadWStr(kAccountIDBytes), "mio");

  admin.Send(TMsgAdminEditAccountReq({.AccountID = "mio", .Flags = kPartOnline, .Online = false}));
  auto edited = admin.ReceiveUntil(kEditAccountAns, 10s);
  ASSERT_TRUE(edited);
  EXPECT_EQ(client::BodyReader(*edited).ReadInt32(), kRcDone);
  EXPECT_TRUE(player.School.WaitClosed(5s)) << "thrown out of the west";
  // The admin's world lets it go once it has been idle a while; then the west takes it again.
  EXPECT_TRUE(Eventually([&] { return LoginResult(worlds.West, "mio") == 1; }, 20s));
}

TEST(SharedStoreLeases, AnAnnouncementInOneWorldReachesThePlayersOfTheOtherWithTheSameBytes) {
  MORVANE_NEED_PG(cluster);
  TTwoWorlds worlds(*cluster, "10", "kanri-Lease4");
  client::TWorldClient east;
  east.Join(worlds.East.Port("Login"), "kai");
  east.EnterAndLoad();
  client::TWorldClient west;
  west.Join(worlds.West.Port("Login"), "sou");
  west.EnterAndLoad();
  TFrameClient admin;
  LogInAdmin(admin, worlds.East, "kanri-Lease4");

  const struct {
    const char* by;
    std::function<void()> announce;
  } cases[] = {
      {"the admin", [&] { admin.Send(TMsgAdminAnnounceReq("昼休みは屋上へ")); }},
      {"the chat command", [&] { east.School.Send(client::TMsgGameChatReq("/a 放課後に体育館へ")); }},
  };
  // Each text differs, so that an announcement sent twice shows as the next case's.
  for (const auto& c : cases) {
    c.announce();
    auto here = east.School.ReceiveUntil(idTMsgGameAnnounceNtf);
    auto there = west.School.ReceiveUntil(idTMsgGameAnnounceNtf, 5s);
    ASSERT_TRUE(here) << c.by;
    ASSERT_TRUE(there) << c.by << ": sent on to the west";
    EXPECT_EQ(there->Body, here->Body) << c.by;
  }
}

TEST(SharedStoreLeases, AKilledWorldsAccountIsFreeWhenItsLeaseEndsAndAtOnceWhenTheWorldStartsAgain) {
  MORVANE_NEED_PG(cluster);
  struct {
    const char* leaseTime;
    bool restart;
  } cases[] = {{"3", false}, {"600", true}};
  for (const auto& c : cases) {
    TTwoWorlds worlds(*cluster, c.leaseTime);
    client::TWorldClient player;
    PlayIn(player, worlds.West, worlds.East, "ren");
    worlds.East.Signal(SIGKILL);
    worlds.East.WaitExit();
    EXPECT_EQ(LoginResult(worlds.West, "ren"), 10005) << "held by the killed world";
    if (c.restart) {
      worlds.East.Start();
      EXPECT_EQ(LoginResult(worlds.West, "ren"), 1) << "freed by the new epoch";
    } else {
      EXPECT_TRUE(Eventually([&] { return LoginResult(worlds.West, "ren") == 1; })) << "freed when its lease ended";
    }
  }
}

TEST(SharedStoreLeases, AWorldThatLosesALeaseDropsThePlayerAndNeverWritesTheAccountAgain) {
  MORVANE_NEED_PG(cluster);
  TTwoWorlds worlds(*cluster, "3");
  client::TWorldClient player;
  player.Join(worlds.East.Port("Login"), "nao");
  player.EnterSchool();

  // As if the east had been cut off past its lease and another world had taken the account.
  TPgConnection store(worlds.Uri);
  store.Connect();
  auto document = [&] {
    TPgResult row = store.Exec("SELECT document FROM account WHERE id = $1", {{"nao"}}, true);
    return std::string(PQgetvalue(row.get(), 0, 0), size_t(PQgetlength(row.get(), 0, 0)));
  };
  store.Exec("UPDATE lease SET world_id = 2, epoch = 99 WHERE account_id = $1", {{"nao"}});
  std::string taken = document();

  EXPECT_TRUE(player.School.WaitClosed(5s)) << "dropped at the east's next renewal";
  EXPECT_TRUE(worlds.East.WaitForError("ID:naoの保持を更新できなかったため切断しました"));
  worlds.East.Signal(SIGTERM);
  ASSERT_EQ(worlds.East.WaitExit(), 0);
  EXPECT_EQ(document(), taken) << "not even by the final save";
}

// A trade changes two accounts at once. When one of them leaves the world (here to another
// world), its last write must take the other's side of the trade with it: a world killed
// afterwards would otherwise keep the giver's older document beside the taker's new one, and
// the item would be in both.
TEST(SharedStoreLeases, AnAccountThatLeavesAfterATradeIsStoredWithItsPartnersSideOfIt) {
  MORVANE_NEED_PG(cluster);
  TTwoWorlds worlds(*cluster);
  // Made in the west and taken to the east, so that both are stored with their characters.
  client::TWorldClient giver, taker;
  for (auto [player, name] : {std::pair{&giver, "hana"}, {&taker, "yui"}}) {
    player->Join(worlds.West.Port("Login"), name);
    player->Rejoin(worlds.East.Port("Login"), name);
    ASSERT_EQ(client::MilkOf(client::EnterWithInventory(*player)), 20) << name;
  }
  client::GiveMilk(giver, taker, 1);

  client::TWorldClient moved;  // the kick-out takes the taker's account back to the west
  moved.Rejoin(worlds.West.Port("Login"), "yui");
  worlds.East.Signal(SIGKILL);
  worlds.East.WaitExit();
  worlds.East.Start();

  client::TWorldClient again;
  again.Rejoin(worlds.East.Port("Login"), "hana");
  EXPECT_EQ(client::MilkOf(client::EnterWithInventory(again)), 19) << "the milk it gave is not stored twice";
  EXPECT_EQ(client::MilkOf(client::EnterWithInventory(moved)), 21);
}

TEST(SharedStoreLeases, TheLoadBotsSpreadOverTheWorldsInPairs) {
  MORVANE_NEED_PG(cluster);
  TTwoWorlds worlds(*cluster);
  std::string bots = std::string(TOOLS_BIN_DIR) + "/morvane-bots --root '" + worlds.East.Root().string() +
                     "' --bots 4 --seconds 1 --prefix spr --port " + std::to_string(worlds.East.Port("Login")) + "," +
                     std::to_string(worlds.West.Port("Login")) + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(bots.c_str()), 0);
  for (auto [world, here, there] : {std::tuple{&worlds.East, "spr1", "spr2"}, {&worlds.West, "spr3", "spr0"}}) {
    std::string log = world->Stdout();
    EXPECT_NE(log.find(std::string("ID:") + here + "を新規登録しました"), std::string::npos) << log;
    EXPECT_EQ(log.find(std::string("ID:") + there + "を"), std::string::npos) << log;
  }
}

}  // namespace
