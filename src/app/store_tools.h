// The operator's tools for the shared account store, run by `morvane` in place of the server
// (--migrate, --import-store, --backup) on the program folder's settings. Each prints its result line and
// throws with the line to show when it fails; the caller ends the process accordingly.
#pragma once

#include <filesystem>

// Creates or upgrades the schema of the store the setting AccountStore names.
void MigrateAccountStore(const std::filesystem::path& root);
// Copies every account of save/Account.db into that store, documents unchanged, all or nothing.
void ImportAccountStore(const std::filesystem::path& root);
// Copies save/Account.db into `file` while a server may be running (the online backup); refuses
// the PostgreSQL store, whose copy is pg_dump's.
void BackupAccountStore(const std::filesystem::path& root, const std::filesystem::path& file);
