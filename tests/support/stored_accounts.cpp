/*
 * Inspects an account store from outside: its documents through the store's own reader, raw byte
 * searches of a file, and SQLite's integrity check.
 */
#include "support/stored_accounts.h"

#include <sqlite3.h>

#include "base/code_page.h"
#include "store/account_db.h"
#include "support/temp_dir.h"

std::vector<std::string> StoredDocuments(const std::filesystem::path& store) {
  TAccountDB db(store);
  db.Open();
  std::vector<std::string> documents;
  db.ForEachDocument([&](std::u16string_view text) { documents.push_back(Utf16ToUtf8(text)); });
  return documents;
}

bool FileHoldsText(const std::filesystem::path& file, const std::string& text) {
  std::string bytes = ReadFile(file);
  std::u16string wide = Utf8ToUtf16(text);
  // The UTF-16 form is searched in host byte order.
  std::string wideBytes(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
  return bytes.find(text) != std::string::npos || bytes.find(wideBytes) != std::string::npos;
}

std::string IntegrityOf(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string result;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    auto collect = [](void* out, int, char** values, char**) {
      *static_cast<std::string*>(out) += values[0] != nullptr ? values[0] : "";
      return 0;
    };
    if (sqlite3_exec(db, "PRAGMA integrity_check;", collect, &result, nullptr) != SQLITE_OK) result = sqlite3_errmsg(db);
  } else {
    result = "cannot open";
  }
  // Closed even when opening failed, since SQLite may still have allocated a handle; closing null
  // does nothing.
  sqlite3_close(db);
  return result;
}
