// The holds of worlds on accounts of the shared store: who may claim a held account, a renewal
// that tells which holds were lost, and the fence on writes: a world writes an account only while
// it holds it, and gives the hold up in the transaction of the account's last write.
#include <gtest/gtest.h>

#include "store/pg_account_store.h"
#include "store/pg_leases.h"
#include "store/pg_schema.h"
#include "support/pg_cluster.h"

namespace {

using namespace std::chrono_literals;

struct TLeaseStore {
  explicit TLeaseStore(TPgCluster& cluster) : Uri(cluster.NewDatabase()), Admin(Uri) {
    Admin.Connect();
    MigratePgSchema(Admin);
  }
  // A world's holds; a time of 0 s ends each hold as soon as it is taken.
  TPgLeases World(int32_t id, int64_t epoch, std::chrono::seconds time = 60s) const {
    return TPgLeases(Uri, {id, epoch, time});
  }
  std::string Document(const std::string& id) {
    TPgResult row = Admin.Exec("SELECT document FROM account WHERE id = $1", {{id}}, true);
    return PQntuples(row.get()) == 0 ? "(none)" : std::string(PQgetvalue(row.get(), 0, 0), size_t(PQgetlength(row.get(), 0, 0)));
  }
  std::string Uri;
  TPgConnection Admin;
};

TEST(PgLeases, AClaimTakesAFreeEndedOrOlderEpochsHoldButNeverALiveOne) {
  MORVANE_NEED_PG(cluster);
  struct {
    const char* name;
    int32_t firstWorld;
    int64_t firstEpoch;
    std::chrono::seconds firstTime;
    bool claimed;  // by world 1, epoch 2
  } cases[] = {
      {"held by another live world", 2, 1, 60s, false},
      {"held by another world whose hold ended", 2, 1, 0s, true},
      {"held by an older epoch of the same world", 1, 1, 60s, true},
      {"held by a newer epoch of the same world", 1, 3, 60s, false},
      {"held by the same epoch (a second login)", 1, 2, 60s, true},
  };
  for (const auto& c : cases) {
    TLeaseStore store(*cluster);
    EXPECT_TRUE(store.World(c.firstWorld, c.firstEpoch, c.firstTime).Claim("aoi").Claimed) << c.name;
    EXPECT_EQ(store.World(1, 2).Claim("aoi").Claimed, c.claimed) << c.name;
  }
}

TEST(PgLeases, AClaimReadsTheDocumentAndARenewalNamesTheHoldsThatWereLost) {
  MORVANE_NEED_PG(cluster);
  TLeaseStore store(*cluster);
  TPgAccountStore accounts(store.Uri);
  accounts.Open();
  accounts.WriteBatch(std::vector<TAccountRow>{{"aoi", u"<Account/>", true}});

  TPgLeases east = store.World(1, 1, 0s);
  TPgLeases::TClaim claim = east.Claim("aoi");
  EXPECT_TRUE(claim.Claimed);
  ASSERT_TRUE(claim.Document);
  EXPECT_TRUE(*claim.Document == u"<Account/>");
  EXPECT_FALSE(east.Claim("ren").Document) << "no such account";

  // East's holds ended at once: west takes one of them.
  TPgLeases west = store.World(2, 1);
  EXPECT_TRUE(west.Claim("aoi").Claimed);
  EXPECT_EQ(east.Renew({"aoi", "ren"}), std::vector<std::string>{"aoi"});
  EXPECT_EQ(west.Renew({"aoi"}), std::vector<std::string>{});

  // A restart of west with a new epoch frees the old epoch's holds for everybody.
  TPgLeases restarted = store.World(2, 2);
  restarted.FreeOlderEpochs();
  EXPECT_TRUE(store.World(3, 1).Claim("aoi").Claimed);
}

TEST(PgLeases, AWorldWritesOnlyTheAccountsItHoldsAndGivesAHoldUpWithTheLastWrite) {
  MORVANE_NEED_PG(cluster);
  TLeaseStore store(*cluster);
  TPgAccountStore east(store.Uri);
  east.Open();
  east.FenceWrites({1, 1, 0s});
  TPgLeases eastLeases = store.World(1, 1, 0s);
  eastLeases.Claim("aoi");
  eastLeases.Claim("ren");

  std::vector<TAccountRow> rows = {{"aoi", u"A", true}, {"ren", u"R", true}, {"kai", u"K", true}};
  EXPECT_EQ(east.WriteBatch(rows), (std::vector<bool>{true, true, false})) << "kai is not held";
  EXPECT_EQ(store.Document("kai"), "(none)");

  // East's hold on aoi ended and west took it: east's next pass leaves aoi as west has it.
  TPgLeases westLeases = store.World(2, 1);
  ASSERT_TRUE(westLeases.Claim("aoi").Claimed);
  rows = {{"aoi", u"B", false}, {.AccountID = "ren", .Document = u"S", .Release = true}};
  EXPECT_EQ(east.WriteBatch(rows), (std::vector<bool>{false, true}));
  EXPECT_EQ(store.Document("aoi"), std::string("A\0", 2));
  EXPECT_EQ(store.Document("ren"), std::string("S\0", 2));
  // ren's hold went with its last write: another world takes it, and east writes it no more.
  EXPECT_TRUE(westLeases.Claim("ren").Claimed);
  EXPECT_EQ(east.WriteBatch(std::vector<TAccountRow>{{"ren", u"T", false}}), std::vector<bool>{false});
}

}  // namespace
