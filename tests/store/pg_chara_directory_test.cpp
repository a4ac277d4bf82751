// The characters of the shared store as every world sees them: a name and an ID are given once in
// the whole store, even to two worlds asking at the same moment; a save never fails on a name
// another account took meanwhile; a session key takes a player over to another world once; and
// friends are found wherever they play.
#include <gtest/gtest.h>

#include <future>

#include "store/pg_account_store.h"
#include "store/pg_chara_directory.h"
#include "store/pg_leases.h"
#include "store/pg_schema.h"
#include "support/pg_cluster.h"

namespace {

using namespace std::chrono_literals;

struct TCharaStore {
  explicit TCharaStore(TPgCluster& cluster) : Uri(cluster.NewDatabase()), Admin(Uri) {
    Admin.Connect();
    MigratePgSchema(Admin);
    TPgAccountStore accounts(Uri);
    accounts.Open();
    accounts.WriteBatch(std::vector<TAccountRow>{{"aoi", u"<Account/>", true}, {"ren", u"<Account/>", true}});
  }
  std::string Column(const char* column, const std::string& id) {
    // coalesce turns NULL into "-", so an unset column is easy to tell from an empty one; only the
    // first row is read, so the account must exist.
    TPgResult row = Admin.Exec((std::string("SELECT coalesce(") + column + "::text, '-') FROM account WHERE id = $1").c_str(), {{id}});
    return PQgetvalue(row.get(), 0, 0);
  }
  std::string Uri;
  TPgConnection Admin;
};

TEST(PgCharaDirectory, ANameAndAnIDAreGivenOnceInTheWholeStoreAndOnlyToAnAccountTheWorldHolds) {
  MORVANE_NEED_PG(cluster);
  TCharaStore store(*cluster);
  // Worlds 1 and 2, both at epoch 1 with 60-second holds, each hold a different account.
  TPgLeases east(store.Uri, {1, 1, 60s});
  TPgLeases west(store.Uri, {2, 1, 60s});
  ASSERT_TRUE(east.Claim("aoi").Claimed);
  ASSERT_TRUE(west.Claim("ren").Claimed);
  TPgCharaDirectory eastCharas(store.Uri, {1, 1, 60s});
  TPgCharaDirectory westCharas(store.Uri, {2, 1, 60s});

  // Reserve returns 0 when it is refused: east asks for a name on ren, whom west holds.
  EXPECT_EQ(eastCharas.Reserve("ren", "mei"), 0) << "held by the west";
  // Both worlds ask for the same name at once: exactly one gets it.
  auto first = std::async(std::launch::async, [&] { return eastCharas.Reserve("aoi", "mei"); });
  int32_t second = westCharas.Reserve("ren", "mei");
  int32_t firstID = first.get();
  EXPECT_TRUE((firstID != 0) != (second != 0)) << firstID << " " << second;
  EXPECT_TRUE(eastCharas.NameStored("mei", "nobody"));

  // The loser then reserves another name; since one of the two results is 0, firstID + second is
  // the winner's ID (for example 7 + 0 = 7), which the new ID must differ from.
  int32_t other = (firstID != 0 ? westCharas.Reserve("ren", "rin") : eastCharas.Reserve("aoi", "rin"));
  EXPECT_NE(other, 0);
  EXPECT_NE(other, firstID + second) << "IDs are never given twice";
}

TEST(PgCharaDirectory, ASaveKeepsTheStoredNameWhenAnotherAccountHasTakenItAndWritesTheRest) {
  MORVANE_NEED_PG(cluster);
  TCharaStore store(*cluster);
  TPgAccountStore accounts(store.Uri);
  accounts.Open();
  // Both rows carry the name mei, with IDs 300 and 301; aoi comes first and keeps the name, while
  // ren's row is still written and gets its chara_id, but its chara_name stays NULL.
  TAccountRow aoi{"aoi", u"<Account Name='mei'/>", false, "mei"};
  aoi.CharaID = 300;
  TAccountRow ren{"ren", u"<Account Name='mei'/>", false, "mei"};
  ren.CharaID = 301;
  auto written = accounts.WriteBatch(std::vector<TAccountRow>{aoi, ren});
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, (std::vector<bool>{true, true}));
  EXPECT_EQ(store.Column("chara_name", "aoi"), "mei");
  EXPECT_EQ(store.Column("chara_name", "ren"), "-") << "the name stays with the first";
  EXPECT_EQ(store.Column("chara_id", "ren"), "301");
}

TEST(PgCharaDirectory, ASessionKeyTakesAPlayerOverOnceAndFriendsAreFoundWhereverTheyPlay) {
  MORVANE_NEED_PG(cluster);
  TCharaStore store(*cluster);
  TPgLeases east(store.Uri, {1, 1, 60s});
  ASSERT_TRUE(east.Claim("aoi").Claimed);
  TPgCharaDirectory charas(store.Uri, {1, 1, 60s});
  int32_t id = charas.Reserve("aoi", "mei");
  ASSERT_NE(id, 0);

  TPgAccountStore accounts(store.Uri);
  accounts.Open();
  // The writes are fenced as world 1, epoch 1, which holds aoi, so the batch may write it.
  accounts.FenceWrites({1, 1, 60s});
  TAccountRow handed{"aoi", u"<Account/>", false, "mei"};
  handed.CharaID = id;
  // -12345 is the session key taken below; Release gives up the hold in the same write.
  handed.HandOver = TAccountRow::THandOver{1, -12345};
  handed.Release = true;
  ASSERT_TRUE(accounts.WriteBatch(std::span(&handed, 1)));

  // The key returns the account ID only for the right character, the right key and the right
  // world, and only the first time.
  EXPECT_EQ(charas.TakeSessionKey(id, 12345), "") << "a wrong key";
  EXPECT_EQ(charas.TakeSessionKey(id + 1, -12345), "") << "another character";
  EXPECT_EQ(TPgCharaDirectory(store.Uri, {2, 1, 60s}).TakeSessionKey(id, -12345), "") << "another world";
  EXPECT_EQ(charas.TakeSessionKey(id, -12345), "aoi");
  EXPECT_EQ(charas.TakeSessionKey(id, -12345), "") << "used up";

  // Friends returns entries only for IDs that name a character, so id + 1000 yields nothing.
  auto friends = charas.Friends({id, id + 1000});
  ASSERT_EQ(friends.size(), 1u) << "the other ID names no character";
  EXPECT_EQ(friends[0].CharaID, id);
  EXPECT_FALSE(friends[0].Online) << "its hold was given up with the last write";
  // Once east claims aoi again, the same character shows as online.
  ASSERT_TRUE(east.Claim("aoi").Claimed);
  EXPECT_TRUE(charas.Friends({id})[0].Online);
}

}  // namespace
