// The shared store's own rules: the URI never carries or shows a password, a world refuses a
// store of another schema version, a lost connection is made again for the next pass,
// migrations run once even when two programs migrate at once,
// and the list of worlds holds each live world once, by ID.
#include <gtest/gtest.h>

#include <thread>

#include "store/pg_account_store.h"
#include "store/pg_schema.h"
#include "store/world_registry.h"
#include "support/pg_cluster.h"

namespace {

TEST(PgStoreUri, APasswordInTheUriIsRefusedAndTheShownFormHasNoCredentials) {
  for (const char* uri : {"postgresql://game:secret@db.example:5433/accounts",
                          "postgresql://game@db.example/accounts?password=secret"})
    EXPECT_THROW(TPgConnection connection(uri), TAccountDBError) << uri;

  struct {
    const char* uri;
    const char* shown;
  } cases[] = {
      {"postgresql://game@db.example:5433/accounts?sslmode=require", "postgresql://game@db.example:5433/accounts"},
      {"postgresql:///accounts?host=/run/pg", "postgresql:///accounts?host=/run/pg"},
      {"postgres://db.example/accounts", "postgresql://db.example/accounts"},
  };
  for (const auto& c : cases) EXPECT_EQ(TPgConnection::Describe(c.uri), c.shown) << c.uri;
  EXPECT_TRUE(TPgConnection::IsPgUri("postgresql://x/y"));
  EXPECT_FALSE(TPgConnection::IsPgUri("save/Account.db"));
}

TEST(PgStoreSchema, OpenRefusesAStoreOfAnotherVersionWithOneClearLine) {
  MORVANE_NEED_PG(cluster);
  std::string uri = cluster->NewDatabase();
  auto refusal = [&] {
    TPgAccountStore store(uri);
    try {
      store.Open();
    } catch (const TAccountDBError& e) {
      return std::string(e.what());
    }
    return std::string("opened");
  };
  EXPECT_NE(refusal().find("バージョン(0)"), std::string::npos) << refusal();

  TPgConnection connection(uri);
  connection.Connect();
  MigratePgSchema(connection);
  EXPECT_EQ(refusal(), "opened");
  connection.Exec("UPDATE schema_version SET version = $1::integer", {{"99"}});
  EXPECT_NE(refusal().find("バージョン(99)"), std::string::npos) << refusal();
  EXPECT_THROW(MigratePgSchema(connection), TAccountDBError) << "a newer store is never migrated down";
}

TEST(PgStoreConnection, APassAfterTheConnectionWasCutConnectsAgain) {
  MORVANE_NEED_PG(cluster);
  std::string uri = cluster->NewDatabase();
  TPgConnection admin(uri);
  admin.Connect();
  MigratePgSchema(admin);
  TPgAccountStore store(uri);
  store.Open();
  admin.Exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
             "WHERE datname = current_database() AND pid <> pg_backend_pid()");
  const TAccountRow rows[] = {{"aoi", u"<a/>", true}};
  EXPECT_FALSE(store.WriteBatch(rows)) << "the pass that finds the connection cut writes nothing";
  std::optional<std::vector<bool>> written = store.WriteBatch(rows);
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, std::vector<bool>{true});
}

TEST(PgStoreSchema, TwoMigrationsAtOnceRunEachStepOnce) {
  MORVANE_NEED_PG(cluster);
  std::string uri = cluster->NewDatabase();
  int run[2] = {-1, -1};
  std::string failure[2];
  std::vector<std::thread> programs;
  for (int i = 0; i < 2; ++i) {
    programs.emplace_back([&, i] {
      try {
        TPgConnection connection(uri);
        connection.Connect();
        run[i] = MigratePgSchema(connection);
      } catch (const std::exception& e) {
        failure[i] = e.what();
      }
    });
  }
  for (std::thread& program : programs) program.join();
  EXPECT_EQ(failure[0] + failure[1], "");
  EXPECT_EQ(run[0] + run[1], PgSchemaVersionExpected());

  TPgConnection connection(uri);
  connection.Connect();
  EXPECT_EQ(PgSchemaVersion(connection), PgSchemaVersionExpected());
  EXPECT_EQ(MigratePgSchema(connection), 0);
}

TEST(PgWorldRegistry, LiveWorldsAreListedByIDAndTheIDOfAStoppedOrKilledOneIsFree) {
  MORVANE_NEED_PG(cluster);
  std::string uri = cluster->NewDatabase();
  TPgConnection connection(uri);
  connection.Connect();
  MigratePgSchema(connection);
  auto ids = [&] {
    std::vector<int32_t> listed;
    for (const TWorldRecord& world : TWorldRegistry::LiveWorlds(connection)) listed.push_back(world.ID);
    return listed;
  };

  TWorldRegistry second(uri, TWorldRecord{2, "にし", "192.168.0.2", "10.0.0.2", 1, 2, 3, 4, 5});
  second.Claim();
  auto first = std::make_unique<TWorldRegistry>(uri, TWorldRecord{1, "ひがし", "192.168.0.1", "10.0.0.1", 6, 7, 8, 9, 10});
  first->Claim();
  // What a world killed seven seconds ago leaves: an entry whose heartbeat stopped.
  connection.Exec("INSERT INTO world VALUES (3, 'きた', '', '', 0, 0, 0, 0, 0, $1::bigint, now() - interval '7 seconds')",
                  {{"41"}});
  std::vector<TWorldRecord> live = TWorldRegistry::LiveWorlds(connection);
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(live[0].Name, "ひがし");
  EXPECT_EQ(live[1].GlobalIP, "10.0.0.2");
  EXPECT_EQ(live[1].CommPort, 5);
  EXPECT_THROW(TWorldRegistry(uri, TWorldRecord{1, "again"}).Claim(), TAccountDBError);

  TWorldRegistry restarted(uri, TWorldRecord{3, "きた"});
  restarted.Claim();
  EXPECT_EQ(restarted.Epoch(), 42);
  EXPECT_EQ(ids(), (std::vector<int32_t>{1, 2, 3}));
  // A world killed a moment ago: its heartbeat is fresh, but nothing holds its ID any more.
  connection.Exec("INSERT INTO world VALUES (5, 'みなみ', '', '', 0, 0, 0, 0, 0, 7, now())");
  TWorldRegistry again(uri, TWorldRecord{5, "みなみ"});
  again.Claim();
  EXPECT_EQ(again.Epoch(), 8);
  // One stopped in order leaves the list at once.
  first.reset();
  EXPECT_EQ(ids(), (std::vector<int32_t>{2, 3, 5}));
}

}  // namespace
