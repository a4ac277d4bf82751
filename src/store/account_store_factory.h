// Chooses the account store from the setting AccountStore: empty for the embedded file
// save/Account.db of the program folder, a postgresql:// URI for the shared store. Called once
// at start-up and by the store tools; the caller owns what it returns (not opened yet).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "store/account_store.h"

// Throws TAccountDBError for a setting that is neither empty nor a usable URI.
std::unique_ptr<IAccountStore> MakeAccountStore(const std::string& setting, const std::filesystem::path& root);
// The embedded store's file under the program folder.
std::filesystem::path EmbeddedStoreFile(const std::filesystem::path& root);
