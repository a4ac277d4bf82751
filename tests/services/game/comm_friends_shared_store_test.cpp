// Friends across the worlds of a shared store, in two in-process worlds: the community entry lists
// a friend who plays in the other world with its card and as online, a friend search finds a
// character there, the deletion of a character reaches its friends in the other world, and a
// friend whose character is gone from the store leaves the list.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "places/game_world.h"
#include "protocol/message_ids.h"
#include "protocol/messages/world_requests.h"
#include "store/pg_schema.h"
#include "store/world_registry.h"
#include "support/expected_bytes.h"
#include "support/in_process_clients.h"
#include "support/in_process_world.h"
#include "support/pg_cluster.h"
#include "world/accounts/chara_db.h"
#include "world/chara/chara.h"

namespace {

using namespace std::chrono_literals;

// One world of the store, registered and holding its accounts as the server's start-up does.
struct TSharedWorld {
  TSharedWorld(const std::string& uri, int32_t id)
      : World({{"AccountStore", uri}, {"WorldID", std::to_string(id)}}),
        Registry(uri, TWorldRecord{id, "w" + std::to_string(id), "127.0.0.1", "127.0.0.1", 0, 0, 0, 0, 0}) {
    Registry.Claim();
    World.World().HoldAccounts({id, Registry.Epoch(), 60s});
  }
  TChara& Chara(int32_t id) {
    TChara* chara = World.World().Charas().TryGetByCharaID(id);
    if (!chara) throw std::runtime_error("no character " + std::to_string(id));
    return *chara;
  }
  TInProcessWorld World;
  TWorldRegistry Registry;
};

std::string MigratedStore(TPgCluster& cluster) {
  std::string uri = cluster.NewDatabase();
  TPgConnection store(uri);
  store.Connect();
  MigratePgSchema(store);
  return uri;
}

// The friend cards of a community entry answer (its result, count, then the cards); none when
// it does not list `count` of them.
std::optional<std::vector<uint8_t>> FriendCards(const TFrame& joined, size_t count) {
  constexpr size_t kCard = 80;
  if (joined.Body.size() < 6 + count * kCard || size_t(joined.Body[4] | joined.Body[5] << 8) != count)
    return std::nullopt;
  return std::vector<uint8_t>(joined.Body.begin() + 6, joined.Body.begin() + 6 + long(count * kCard));
}

std::optional<TFrame> AwaitFrame(TInProcessConnection& connection, uint16_t id) {
  for (auto deadline = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < deadline;) {
    if (auto frame = connection.ReceiveUntil(id)) return frame;
    std::this_thread::sleep_for(50ms);
  }
  return std::nullopt;
}

TEST(CommFriendsSharedStore, AFriendInTheOtherWorldIsListedOnlineFoundAndToldOfTheDeletion) {
  MORVANE_NEED_PG(cluster);
  std::string uri = MigratedStore(*cluster);
  TSharedWorld east(uri, 1);
  TSharedWorld west(uri, 2);
  client::TInProcessPlayer kai(east.World);
  kai.Join("kai");
  client::TInProcessPlayer sou(west.World);
  sou.Join("sou");
  sou.EnterComm();
  ASSERT_NE(kai.CharaID(), sou.CharaID()) << "one sequence of IDs for every world";

  int32_t souTel = 0;
  {
    std::lock_guard lock(west.World.Lock());
    west.Chara(sou.CharaID()).FriendList = {kai.CharaID()};
    souTel = west.Chara(sou.CharaID()).TelNumber;
  }
  {
    std::lock_guard lock(east.World.Lock());
    east.Chara(kai.CharaID()).FriendList = {sou.CharaID()};
  }
  TExpectedBytes card;
  card.I32(sou.CharaID()).I32(souTel).Text(u"sou", 66).Fill(0xCC, 2).I32(1);
  EXPECT_EQ(FriendCards(kai.EnterComm(), 1), card.Bytes()) << "listed with its card, online";

  kai.Comm->Send(client::TMsgCommFriendProposeReq(sou.CharaID()));
  kai.Comm->Send(client::TMsgCommFriendProposeReq(999999));
  auto notFound = kai.Comm->ReceiveUntil(idTMsgCommFriendProposeAns);
  ASSERT_TRUE(notFound);
  EXPECT_EQ(notFound->Body[0] | notFound->Body[1] << 8, 10045) << "only the ID that names nobody";
  EXPECT_FALSE(kai.Comm->ReceiveUntil(idTMsgCommFriendProposeAns));

  // Deleted in the west through its login service; the east's friend is told.
  client::TInProcessLogin login(west.World);
  login.CheckVersion();
  ASSERT_EQ(login.Authenticate("sou", "pwsou").Result, 1);
  ASSERT_EQ(login.DeleteChara(), 1);
  auto told = AwaitFrame(*kai.Comm, idTMsgCommFriendDeleteAns);
  ASSERT_TRUE(told) << "the notice crosses to the east";
  EXPECT_EQ(told->Body, TExpectedBytes().I32(1).I32(sou.CharaID()).Bytes());
  {
    std::lock_guard lock(east.World.Lock());
    EXPECT_TRUE(east.Chara(kai.CharaID()).FriendList.empty());
    east.Chara(kai.CharaID()).FriendList = {sou.CharaID()};
  }

  // Once the west has written the account without its character, the ID names nobody.
  west.World.World().SaveAllAccounts();
  EXPECT_EQ(FriendCards(kai.EnterComm(), 0), std::vector<uint8_t>{}) << "nobody listed";
  std::lock_guard lock(east.World.Lock());
  EXPECT_TRUE(east.Chara(kai.CharaID()).FriendList.empty()) << "left the list for good";
}

}  // namespace
