#include "app/store_tools.h"

#include <string>
#include <vector>

#include "base/log.h"
#include "base/settings.h"
#include "store/account_db.h"
#include "store/account_store_factory.h"
#include "store/pg_account_store.h"
#include "store/pg_schema.h"
#include "store/store_backup.h"
#include "world/accounts/chara_document.h"

namespace {

// The shared store's URI from the settings file; throws when none is set.
std::string SharedStoreUri(const std::filesystem::path& root) {
  TSettings settings;
  settings.Load(root / "morvane.ini");
  // Throws before any connection is attempted.
  if (!TPgConnection::IsPgUri(settings.AccountStore))
    throw TAccountDBError("morvane.ini の AccountStore に postgresql:// の URI を設定してください");
  LogFormat("アカウントストア: %s", TPgConnection::Describe(settings.AccountStore));
  return settings.AccountStore;
}

}  // namespace

void MigrateAccountStore(const std::filesystem::path& root) {
  TPgConnection connection(SharedStoreUri(root));
  connection.Connect();
  // run is the number of migrations applied, 0 when the schema is already current.
  int run = MigratePgSchema(connection);
  LogFormat("アカウントストアのスキーマはバージョン %d です(%d 件の移行を実行しました).", PgSchemaVersionExpected(), run);
}

void ImportAccountStore(const std::filesystem::path& root) {
  TPgAccountStore target(SharedStoreUri(root));
  std::filesystem::path file = EmbeddedStoreFile(root);
  if (!std::filesystem::exists(file)) throw TAccountDBError(file.string() + " がありません");
  std::vector<TAccountRow> rows;
  {
    TAccountDB source(file);
    source.Open();
    // The names go beside the documents, where every world looks them up; the IDs come with
    // each account's first claim.
    source.ForEachRow([&](std::string_view id, std::u16string_view document) {
      TAccountRow& row = rows.emplace_back(TAccountRow{std::string(id), std::u16string(document), true});
      // CharaName is set only when a card can be read from the document; otherwise it keeps its
      // default.
      if (auto card = StoredCharaCard(document)) row.CharaName = card->Name;
    });
  }
  target.Open();
  target.CreateWithRows(rows);
  LogFormat("%d のアカウントをインポートしました.", int(rows.size()));
}

void BackupAccountStore(const std::filesystem::path& root, const std::filesystem::path& file) {
  TSettings settings;
  settings.Load(root / "morvane.ini");
  // Only the embedded store is backed up here.
  if (TPgConnection::IsPgUri(settings.AccountStore))
    throw TAccountDBError("AccountStore は PostgreSQL のストアです. バックアップは pg_dump で取ってください(README: バックアップと復元)");
  int accounts = BackupAccountDB(EmbeddedStoreFile(root), file);
  LogFormat("バックアップを作成しました: %s (%d アカウント)", file.string(), accounts);
}
