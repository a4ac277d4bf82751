// What every account store promises, run against the embedded SQLite file and the shared
// PostgreSQL store alike: documents come back byte for byte, a batch reports each row, a
// delete is lasting, and filling a store is all or nothing.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "store/account_db.h"
#include "store/pg_account_store.h"
#include "store/pg_schema.h"
#include "support/pg_cluster.h"
#include "support/temp_dir.h"

namespace {

// Each Make opens a new TAccountDB on the same file in the fixture's own temporary directory, so a
// later instance reads what an earlier one wrote; there is nothing to prepare.
struct TSqliteStore {
  TTempDir Dir;
  bool Prepare(std::string&) { return true; }
  std::unique_ptr<IAccountStore> Make() { return std::make_unique<TAccountDB>(Dir / "Account.db"); }
};

struct TPgStore {
  std::string Uri;
  // Without a shared cluster this passes the reason back through missing and returns false, which
  // SetUp turns into a skip; otherwise each test gets a fresh database, migrated once over its own
  // connection before any store opens it.
  bool Prepare(std::string& missing) {
    TPgCluster* cluster = TPgCluster::Shared();
    if (cluster == nullptr) {
      missing = TPgCluster::Missing();
      return false;
    }
    Uri = cluster->NewDatabase();
    TPgConnection connection(Uri);
    connection.Connect();
    MigratePgSchema(connection);
    return true;
  }
  std::unique_ptr<IAccountStore> Make() { return std::make_unique<TPgAccountStore>(Uri); }
};

template <typename TKind>
class AccountStoreKinds : public testing::Test {
 protected:
  void SetUp() override {
    std::string missing;
    // GTEST_SKIP here ends the test before its body, so no store is ever made for a missing
    // cluster.
    if (!FKind.Prepare(missing)) GTEST_SKIP() << missing;
  }

  // A store instance of its own on the test's store, opened.
  std::unique_ptr<IAccountStore> Opened() {
    // Each call makes a separate instance; a test drops one and opens another to see what was
    // really stored.
    std::unique_ptr<IAccountStore> store = FKind.Make();
    store->Open();
    return store;
  }

  // Rows are keyed by account ID in a std::map, so comparisons do not depend on the order the
  // store hands them out.
  static std::map<std::string, std::u16string> Rows(IAccountStore& store) {
    std::map<std::string, std::u16string> rows;
    store.ForEachRow([&](std::string_view id, std::u16string_view document) {
      rows.emplace(std::string(id), std::u16string(document));
    });
    return rows;
  }

  TKind FKind;
};

using StoreKinds = testing::Types<TSqliteStore, TPgStore>;
class StoreKindNames {
 public:
  template <typename T>
  static std::string GetName(int) {
    // Any kind other than TSqliteStore is named PostgreSQL, so a third kind in StoreKinds would
    // need its own name here.
    return std::is_same_v<T, TSqliteStore> ? "SQLite" : "PostgreSQL";
  }
};
TYPED_TEST_SUITE(AccountStoreKinds, StoreKinds, StoreKindNames);

TYPED_TEST(AccountStoreKinds, DocumentsComeBackByteForByteAfterReopening) {
  // The documents cover a surrogate pair, an unpaired high surrogate, whitespace with CR LF, the
  // code unit 0xFFFF, and the empty string, and each must come back as the same UTF-16 units.
  std::map<std::string, std::u16string> documents = {
      {"plain", u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><Account><Name>a</Name></Account>"},
      {"ゆき", u"<Account><Name>ゆき</Name></Account>"},
      {"astral", u"<N>\U0001F338</N>"},          // a surrogate pair
      {"lone", std::u16string(u"<N>") + char16_t(0xD800) + u"</N>"},  // half a pair, kept as it is
      {"spaces", u"  <N>\r\n\tx </N>\r\n"},
      {"high", std::u16string(u"<N>") + char16_t(0xFFFF) + char16_t(0x0100) + u"</N>"},
      {"empty", u""},
  };
  documents["large"] = std::u16string(300000, u'あ');
  std::vector<TAccountRow> rows;
  for (const auto& [id, document] : documents) rows.push_back({id, document, true});
  {
    std::unique_ptr<IAccountStore> store = this->Opened();
    std::optional<std::vector<bool>> written = store->WriteBatch(rows);
    ASSERT_TRUE(written);
    // Every row inserts a distinct ID, so every flag is true.
    EXPECT_EQ(*written, std::vector<bool>(rows.size(), true));
  }
  std::unique_ptr<IAccountStore> again = this->Opened();
  EXPECT_EQ(this->Rows(*again), documents);
}

TYPED_TEST(AccountStoreKinds, ABatchReportsEachRowAndKeepsTheRowsThatCouldBeWritten) {
  std::unique_ptr<IAccountStore> store = this->Opened();
  // "gone" is there only for the Delete below; "taken" makes the insert of an existing ID fail.
  const TAccountRow first[] = {{"taken", u"<t/>", true}, {"gone", u"<g/>", true}};
  ASSERT_TRUE(store->WriteBatch(first));
  const TAccountRow rows[] = {
      {"new", u"<n/>", true},
      {"taken", u"<again/>", true},  // a new row for an ID that has one cannot be inserted
      {"taken", u"<t2/>", false},
      {"unknown", u"<u/>", false},  // updating an account without row inserts it
  };
  std::optional<std::vector<bool>> written = store->WriteBatch(rows);
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, (std::vector<bool>{true, false, true, true}));
  EXPECT_TRUE(store->Delete("gone"));
  EXPECT_TRUE(store->Delete("never-stored")) << "deleting nothing is no failure";

  std::unique_ptr<IAccountStore> again = this->Opened();
  // The reopened instance no longer has "gone", and the delete of a never-stored ID added nothing.
  EXPECT_EQ(this->Rows(*again), (std::map<std::string, std::u16string>{
                                    {"new", u"<n/>"}, {"taken", u"<t2/>"}, {"unknown", u"<u/>"}}));
}

TYPED_TEST(AccountStoreKinds, FillingAStoreIsAllOrNothing) {
  {
    std::unique_ptr<IAccountStore> store = this->Opened();
    // "a" appears twice; CreateWithRows throws a TAccountDBError whose text is "ID:" followed by
    // the ID that clashed.
    const TAccountRow clash[] = {{"a", u"<a/>", true}, {"b", u"<b/>", true}, {"a", u"<a2/>", true}};
    try {
      store->CreateWithRows(clash);
      FAIL() << "two rows of one ID were taken";
    } catch (const TAccountDBError& e) {
      EXPECT_STREQ(e.what(), "ID:a");
    }
  }
  std::unique_ptr<IAccountStore> store = this->Opened();
  // Nothing of the failed fill is kept, not even the rows before the clash, as a new instance
  // shows.
  EXPECT_TRUE(this->Rows(*store).empty());

  const TAccountRow rows[] = {{"a", u"<a/>", true}, {"b", u"<b/>", true}};
  // The store is still empty, so the same call with distinct IDs fills it.
  store->CreateWithRows(rows);
  EXPECT_EQ(this->Rows(*store), (std::map<std::string, std::u16string>{{"a", u"<a/>"}, {"b", u"<b/>"}}));
}

}  // namespace
