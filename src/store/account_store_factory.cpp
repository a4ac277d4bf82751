/*
 * Maps the AccountStore setting to an unopened store: an empty setting gives the embedded file, a
 * postgresql URI gives the shared store, and anything else throws.
 */
#include "store/account_store_factory.h"

#include "base/log.h"
#include "store/account_db.h"
#include "store/pg_account_store.h"

std::filesystem::path EmbeddedStoreFile(const std::filesystem::path& root) { return root / "save" / "Account.db"; }

std::unique_ptr<IAccountStore> MakeAccountStore(const std::string& setting, const std::filesystem::path& root) {
  if (setting.empty()) return std::make_unique<TAccountDB>(EmbeddedStoreFile(root));
  if (!TPgConnection::IsPgUri(setting))
    throw TAccountDBError("AccountStore は空か postgresql:// で始まる URI でなければなりません");
  auto store = std::make_unique<TPgAccountStore>(setting);
  // Logged only once the constructor has accepted the URI.
  LogFormat("アカウントストア: %s", TPgConnection::Describe(setting));
  return store;
}
