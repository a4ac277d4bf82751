#include "services/login/login_auth.h"

#include <algorithm>
#include <cctype>

#include "base/ascii_text.h"
#include "base/global_lock.h"
#include "base/log.h"
#include "protocol/result_codes.h"
#include "store/password.h"
#include "world/accounts/account_leases.h"
#include "world/accounts/chara_db.h"

namespace {

constexpr std::string_view kMakePrefix = "make_";

bool StartsWithMakePrefix(const std::string& text) { return StartsWithAsciiNoCase(text, kMakePrefix); }

bool IsAccountIDChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A password hash takes milliseconds and reads nothing of the world: it runs without the lock,
// so that the frame loop and other handlers are not held up by a queue of logins.
template <class F>
auto Unlocked(TGlobalLock& lock, F compute) {
  TUnlockedScope unlocked(lock);
  return compute();
}

TChara* FindAccount(TCharaDB& charas, const std::string& accountID) {
  int index = charas.IndexOfAccountID(accountID);
  return index < 0 ? nullptr : &charas[size_t(index)];
}

// How often a check is run again when the account's password changed while it ran; a password
// that keeps changing under a login counts as wrong.
constexpr int kCheckAttempts = 3;

}  // namespace

bool IsValidAccountID(const TCharaDB& charas, const std::string& accountID) {
  // Only ASCII passes the character test, so the byte count is the character count.
  if (accountID.size() > kMaxNewAccountIDLength) return false;
  if (StartsWithMakePrefix(accountID)) return false;
  if (!std::all_of(accountID.begin(), accountID.end(), IsAccountIDChar)) return false;
  return charas.IndexOfAccountID(accountID) < 0;
}

uint16_t Auth(TCharaDB& charas, TGlobalLock& lock, bool makeAccount, const std::string& accountID,
              const std::string& password, ICharaConnection* connection, TChara*& chara,
              TAccountLeases* leases, bool* heldElsewhere) {
  using TClaim = TAccountLeases::TClaim;
  chara = nullptr;
  if (makeAccount && StartsWithMakePrefix(accountID)) {
    std::string newID = accountID.substr(kMakePrefix.size());
    if (!IsValidAccountID(charas, newID)) return kRcRegistrationRefused;
    if (leases && leases->Claim(newID, true) != TClaim::Missing) return kRcRegistrationRefused;
    std::string hash = Unlocked(lock, [&] { return HashPassword(password); });
    // Another registration may have taken the ID meanwhile.
    if (!IsValidAccountID(charas, newID)) return kRcRegistrationRefused;
    TChara& account = charas.Add(newID, std::move(hash));
    account.SetContext(connection);
    account.AccLogin = true;
    account.SetFreshly(true);
    account.SetModified(true);
    chara = &account;
    LogFormat("ID:%sを新規登録しました", newID);
    if (leases) leases->StoreNow(account);
    return kRcNoChara;
  }
  if (leases) {
    std::string held;
    TClaim claim = leases->Claim(accountID, false, &held);
    if (claim == TClaim::Unavailable || (claim == TClaim::Elsewhere && held.empty())) return kRcAccountInUse;
    if (claim == TClaim::Elsewhere) {
      if (!Unlocked(lock, [&] { return CheckPassword(password, held); })) return kRcWrongPassword;
      if (heldElsewhere) *heldElsewhere = true;
      return kRcAccountInUse;
    }
  }
  TChara* found = FindAccount(charas, accountID);
  if (!found) return kRcNoAccount;
  bool matches = false;
  for (int attempt = 1;; ++attempt) {
    std::string stored = found->Password();
    matches = Unlocked(lock, [&] { return CheckPassword(password, stored); });
    // The account may have gone, or changed its password, while the lock was free.
    found = FindAccount(charas, accountID);
    if (!found) return kRcNoAccount;
    if (found->Password() == stored) break;
    if (attempt == kCheckAttempts) return kRcWrongPassword;
  }
  if (!matches) return kRcWrongPassword;
  TChara& account = *found;
  if (account.Denied || account.Damaged) return kRcAccountDenied;
  chara = &account;
  account.SetModified(true);
  if (!account.HasChara()) return kRcNoChara;
  if (account.AccLogin || account.CharaLogin()) return kRcAccountInUse;
  account.SetContext(connection);
  account.AccLogin = true;
  LogFormat("ID:%sが認証通過しました", accountID);
  return kRcSuccess;
}
