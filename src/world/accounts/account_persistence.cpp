#include "world/accounts/account_persistence.h"

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/log.h"
#include "world/accounts/account_record.h"
#include "world/accounts/chara_db.h"
#include "world/chara/chara.h"

namespace {

// The error class named in the reading error lines.
constexpr const char* kDocumentErrorClass = "TDocumentError";

// What a pass remembers of an account it copied, to decide its marks after the commit.
struct TCopiedAccount {
  TChara* Chara;
  uint64_t Serial;  // ModifiedSerial when copied
  bool InUse;       // in use when copied: whatever it did since is not in the copy
  bool IsNew;
};

std::vector<std::string> AccountIDsOf(const std::vector<TAccountRow>& rows) {
  std::vector<std::string> ids;
  ids.reserve(rows.size());
  for (const TAccountRow& row : rows) ids.push_back(row.AccountID);
  return ids;
}

}  // namespace

bool AccountInUse(const TChara& chara) { return chara.AccLogin || chara.CharaLogin() || chara.CommLogin(); }

void TAccountPersistence::LoadAllAccounts(const TSkillLookup& skills,
                                          const std::filesystem::path& importFile) {
  FSkills = skills;
  FDB.Open();
  if (FDB.ImportNeeded()) {
    std::error_code ec;
    if (std::filesystem::exists(importFile, ec)) Import(importFile);
    return;
  }
  LoadRows();
}

void TAccountPersistence::Import(const std::filesystem::path& importFile) {
  auto fail = [&](const std::string& reason) {
    throw TAccountDBError(fmt::format("アカウントのインポートに失敗しました({}): {}",
                                      importFile.string(), reason));
  };
  pugi::xml_document source;
  pugi::xml_parse_result parsed = source.load_file(importFile.c_str());
  if (!parsed) {
    LogErrorFormat("XML読み込みエラー(%s): (%s)", kDocumentErrorClass, importFile.string());
    LogError(parsed.description());
    // Going on would leave an empty store that never imports again.
    FDB.Discard();
    fail(parsed.description());
  }

  std::vector<TChara*> imported;
  std::vector<TAccountRow> rows;
  for (pugi::xml_node node : source.document_element().children()) {
    if (node.type() != pugi::node_element) continue;
    TReadAccountResult read = ReadAccount(node, FCharas, FSkills);
    if (read.Chara == nullptr) continue;
    imported.push_back(read.Chara);
    if (read.Complete) {
      rows.push_back({read.Chara->AccountID(), AccountDocument(*read.Chara), true});
      continue;
    }
    // What could not be read is kept as it was, only with the password hashed.
    pugi::xml_document kept;
    pugi::xml_node declaration = kept.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-16");
    pugi::xml_node account = kept.append_copy(node);
    account.set_name("Account");
    ReplaceStoredPassword(account, read.Chara->Password());
    rows.push_back({read.Chara->AccountID(), DocumentText(kept), true});
    FKeptAsStored.insert(read.Chara->AccountID());
  }

  try {
    FDB.CreateWithRows(rows);
  } catch (const TAccountDBError& e) {
    fail(e.what());
  }
  // Written just now: nothing is pending for these accounts.
  for (TChara* chara : imported) chara->SetModified(false);
  LogFormat("%d のアカウントをインポートしました.", static_cast<int>(FCharas.Count()));
}

TChara* TAccountPersistence::ReadStored(std::u16string_view text, std::vector<TAccountRow>* patched,
                                        int32_t charaID) {
  pugi::xml_document document;
  try {
    ParseAccountDocument(document, text);
  } catch (const TDocumentError& e) {
    LogErrorFormat("XML読み込みエラー(%s): %s", kDocumentErrorClass, e.what());
    throw TAccountDBError(fmt::format("アカウントデータが読み込めません: {}", e.what()));
  }
  pugi::xml_node account = document.document_element();
  TReadAccountResult read = ReadAccount(account, FCharas, FSkills, charaID);
  if (read.Chara == nullptr || read.Complete) return read.Chara;
  FKeptAsStored.insert(read.Chara->AccountID());
  read.Chara->Damaged = true;
  LogErrorFormat("アカウント(%s)は読み込めなかった値を残すため保存されません", read.Chara->AccountID());
  if (read.PasswordHashed && patched) {
    ReplaceStoredPassword(account, read.Chara->Password());
    patched->push_back({read.Chara->AccountID(), DocumentText(document), false});
  }
  return read.Chara;
}

void TAccountPersistence::LoadRows() {
  std::vector<TAccountRow> patched;
  FDB.ForEachDocument([&](std::u16string_view text) { ReadStored(text, &patched); });
  LogFormat("%d のアカウントをロードしました.", static_cast<int>(FCharas.Count()));
  // A clear password must not stay in the store even where the rest of the row is kept.
  if (patched.empty()) return;
  if (!FDB.WriteBatch(patched)) throw TAccountDBError("トランザクションが開始できません");
}

void TAccountPersistence::OpenForClaims(const TSkillLookup& skills) {
  FSkills = skills;
  FDB.Open();
  LogLine("アカウントはログインの時にロードします.");
}

TChara* TAccountPersistence::LoadClaimed(std::u16string_view document, int32_t charaID) {
  FLock.AssertHeld();
  try {
    return ReadStored(document, nullptr, charaID);
  } catch (const TAccountDBError& e) {
    LogError(e.what());
    return nullptr;
  }
}

std::optional<std::vector<bool>> TAccountPersistence::WriteNow(std::span<const TAccountRow> rows) {
  if (FLock.HeldByThisThread()) throw std::logic_error("accounts must not be written under the global lock");
  std::lock_guard pass(FPassMutex);
  return FDB.WriteBatch(rows);
}

bool TAccountPersistence::DeleteStoredAccount(TChara& chara) {
  FLock.AssertHeld();
  FDeleted.insert(&chara);
  std::string accountID = chara.AccountID();
  bool deleted = false;
  {
    // A pass in flight may still write the account: wait for it, never under the global lock.
    TUnlockedScope unlocked(FLock);
    std::lock_guard pass(FPassMutex);
    deleted = FDB.Delete(accountID);
  }
  if (!deleted) FDeleted.erase(&chara);
  else FKeptAsStored.erase(accountID);
  return deleted;
}

void TAccountPersistence::SaveAllAccounts(std::span<const TAccountRow> leaving) {
  // The pass takes the global lock after its own mutex; under the global lock it would wait
  // for a pass that waits for this thread's lock.
  if (FLock.HeldByThisThread()) throw std::logic_error("a save pass must not start under the global lock");
  std::lock_guard pass(FPassMutex);

  std::vector<TCopiedAccount> copied;
  std::vector<TAccountRecord> records;
  {
    std::lock_guard world(FLock);
    if (FCharas.Count() == 0 && leaving.empty()) return;
    copied.reserve(FCharas.Count());
    records.reserve(FCharas.Count());
    for (const auto& entry : FCharas) {
      TChara& chara = *entry;
      if (!chara.Modified() || IsKeptAsStored(chara.AccountID()) || FDeleted.contains(&chara)) continue;
      copied.push_back({&chara, chara.ModifiedSerial(), AccountInUse(chara), chara.Freshly()});
      SnapshotAccount(chara, records.emplace_back());
    }
  }

  if (FWritingHook) FWritingHook();
  // The leaving rows first: the flags below follow the accounts of the list.
  std::vector<TAccountRow> rows(leaving.begin(), leaving.end());
  rows.reserve(leaving.size() + records.size());
  for (size_t i = 0; i < records.size(); ++i) rows.push_back(AccountRow(records[i], copied[i].IsNew));
  records.clear();
  // A failure leaves every account as it is: all stay marked for the next pass.
  std::optional<std::vector<bool>> written;
  try {
    written = FDB.WriteBatch(rows);
  } catch (const TAccountDBError& e) {
    throw TSavePassError(e.what(), AccountIDsOf(rows));
  }
  // Reported as any failed pass: a final save that could not begin has lost the same changes.
  if (!written) throw TSavePassError("アカウントデータが保存できませんでした: トランザクションが開始できません", AccountIDsOf(rows));
  // A leaving account's write is no save of the world's to report.
  if (leaving.empty()) LogLine("アカウントデータを保存しました.");

  std::lock_guard world(FLock);
  for (size_t i = 0; i < copied.size(); ++i) {
    // A row that could not be written leaves the account's flags as they are.
    if (!(*written)[leaving.size() + i]) continue;
    const TCopiedAccount& account = copied[i];
    TChara& chara = *account.Chara;  // the list never frees an account while the server runs
    if (account.IsNew) chara.SetFreshly(false);
    // An account in use is written again at every save; one changed since it was copied is
    // written by the next pass.
    if (!account.InUse && !AccountInUse(chara) && chara.ModifiedSerial() == account.Serial)
      chara.SetModified(false);
  }
}
