#include "services/login/login_auth.h"

#include <algorithm>
#include <cctype>

#include "host/log.h"
#include "services/game/packets/result_codes.h"
#include "store/password.h"
#include "world/chara_db.h"

namespace {

constexpr std::string_view kMakePrefix = "make_";

bool StartsWithMakePrefix(const std::string& text) {
  return text.size() >= kMakePrefix.size() &&
         std::equal(kMakePrefix.begin(), kMakePrefix.end(), text.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

bool IsAccountIDChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

bool IsValidAccountID(const TCharaDB& charas, const std::string& accountID) {
  // Only ASCII passes the character test, so the byte count is the character count.
  if (accountID.size() > kMaxNewAccountIDLength) return false;
  if (StartsWithMakePrefix(accountID)) return false;
  if (!std::all_of(accountID.begin(), accountID.end(), IsAccountIDChar)) return false;
  return charas.IndexOfAccountID(accountID) < 0;
}

uint16_t Auth(TCharaDB& charas, bool makeAccount, const std::string& accountID, const std::string& password,
              ICharaConnection* connection, TChara*& chara) {
  chara = nullptr;
  if (makeAccount && StartsWithMakePrefix(accountID)) {
    std::string newID = accountID.substr(kMakePrefix.size());
    if (!IsValidAccountID(charas, newID)) return kRcRegistrationRefused;
    TChara& account = charas.Add(newID, HashPassword(password));
    account.SetContext(connection);
    account.AccLogin = true;
    account.SetFreshly(true);
    account.SetModified(true);
    chara = &account;
    LogFormat("ID:%sを新規登録しました", newID);
    return kRcNoChara;
  }
  int index = charas.IndexOfAccountID(accountID);
  if (index < 0) return kRcNoAccount;
  TChara& account = charas[size_t(index)];
  if (!CheckPassword(password, account.Password())) return kRcWrongPassword;
  if (account.Denied) return kRcAccountDenied;
  chara = &account;
  account.SetModified(true);
  if (!account.HasChara()) return kRcNoChara;
  if (account.AccLogin || account.CharaLogin()) return kRcAccountInUse;
  account.SetContext(connection);
  account.AccLogin = true;
  LogFormat("ID:%sが認証通過しました", accountID);
  return kRcSuccess;
}
