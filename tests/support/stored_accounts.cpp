#include "support/stored_accounts.h"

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
  std::string wideBytes(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
  return bytes.find(text) != std::string::npos || bytes.find(wideBytes) != std::string::npos;
}
