#include "services/admin/admin_session.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <vector>

#include "base/global_lock.h"
#include "base/log.h"
#include "data/map_data.h"
#include "net/connection.h"
#include "protocol/messages/admin_answers.h"
#include "protocol/messages/admin_messages.h"
#include "services/admin/admin_server.h"
#include "services/login/login_auth.h"
#include "store/password.h"
#include "world/accounts/chara_db.h"
#include "world/chara/wire_records.h"
#include "world/field/field.h"
#include "world/field/field_list.h"

using namespace admin_layout;

namespace {

// Equal texts, in a time that depends on neither text: both are digested first, so not even
// the length of the right password shows in the timing.
bool SameSecret(const std::string& given, const std::string& expected) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> a{}, b{};
  SHA256(reinterpret_cast<const unsigned char*>(given.data()), given.size(), a.data());
  SHA256(reinterpret_cast<const unsigned char*>(expected.data()), expected.size(), b.data());
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// A password hash takes milliseconds and reads nothing of the world: it runs without the lock.
std::string HashUnlocked(TGlobalLock* lock, const std::string& digest) {
  if (!lock) return HashPassword(digest);
  TUnlockedScope unlocked(*lock);
  return HashPassword(digest);
}

// Throws the account's game, login and community connections out; a failure there does not
// keep the request from going on.
void ThrowOut(TChara& chara) {
  try {
    chara.Disconnect();
  } catch (const std::exception& e) {
    LogErrorFormat("Admin: ID:%sの切断に失敗しました. (%s)", chara.AccountID(), e.what());
  }
}

TAuthType AuthTypeOf(uint8_t value) {
  if (value == 1) return TAuthType::atNavi;
  if (value == 2) return TAuthType::atGM;
  return TAuthType::atNone;
}

}  // namespace

void TAdminSession::Dispatch(uint16_t id) {
  // The messages this service handles, by ID.
  static const THandlerTable<TAdminSession> handlers = {
      {kLoginReq, &TAdminSession::MsgLoginReq},
      {kAccountListReq, &TAdminSession::MsgAccountListReq},
      {kCreateAccountReq, &TAdminSession::MsgCreateAccountReq},
      {kDeleteAccountReq, &TAdminSession::MsgDeleteAccountReq},
      {kAccountInfoReq, &TAdminSession::MsgAccountInfoReq},
      {kEditAccountReq, &TAdminSession::MsgEditAccountReq},
      {kDamagedMarkReq, &TAdminSession::MsgDamagedMarkReq},
      {kPlayerCountReq, &TAdminSession::MsgPlayerCountReq},
      {kAnnounceReq, &TAdminSession::MsgAnnounceReq},
      {kKeepAlive, &TAdminSession::MsgKeepAlive},
  };
  if (!DispatchIn(handlers, *this, id)) TSession::Dispatch(id);
}

TAdminServer& TAdminSession::AdminServer() const { return static_cast<TAdminServer&>(Server()); }

const TAdminServices& TAdminSession::Services() const { return AdminServer().Services(); }

TChara* TAdminSession::FindAccount(const std::string& accountID, bool takeOver) const {
  TCharaDB& charas = *Services().Charas;
  int index = charas.IndexOfAccountID(accountID);
  if (index >= 0) return &charas[size_t(index)];
  return Services().ClaimAccount ? Services().ClaimAccount(accountID, takeOver) : nullptr;
}

void TAdminSession::MsgLoginReq() {
  const std::string& peer = Context().PeerAddress();
  TAdminPasswordThrottle& throttle = AdminServer().Throttle();
  TAdminLoginRequest request = ReadAdminLoginRequest(FRecvBuf);
  if (!throttle.MayTry(peer)) {
    SendPacket(MakePacket<TMsgAdminLoginAns>(kRcRefused));
    LogErrorFormat("Admin: 管理パスワードの再試行が早すぎるため拒否しました (%s)", peer);
    return;
  }
  std::string expected = Services().AuthPassword ? Services().AuthPassword() : std::string();
  if (expected.empty() || !SameSecret(request.Password, expected)) {
    throttle.Failed(peer);
    SendPacket(MakePacket<TMsgAdminLoginAns>(kRcRefused));
    LogErrorFormat("Admin: 管理パスワードが違います (%s)", peer);
    return;
  }
  throttle.Succeeded(peer);
  Auth = true;
  EnablePushNotification = Required(request.EnablePushNotification);
  SendPacket(MakePacket<TMsgAdminLoginAns>(kRcDone));
  LogFormat("Admin: 管理コンソールが接続しました (%s)", peer);
}

void TAdminSession::MsgAccountListReq() {
  if (!Auth) return SendPacket(MakePacket<TMsgAdminAccountListAns>(kRcNotAuthenticated, false,
                                                                    std::span<const std::string>()));
  std::vector<std::string> ids;
  if (Services().AllAccountIDs) {
    ids = Services().AllAccountIDs();
  } else {
    ids.reserve(Services().Charas->Count());
    for (const auto& chara : *Services().Charas) ids.push_back(chara->AccountID());
  }
  // An empty list is one empty final part, so the console knows the list is complete.
  size_t start = 0;
  do {
    size_t count = std::min(ids.size() - start, size_t(kListPartSize));
    bool last = start + count == ids.size();
    SendPacket(MakePacket<TMsgAdminAccountListAns>(kRcDone, last,
                                                   std::span<const std::string>(ids).subspan(start, count)));
    start += count;
  } while (start < ids.size());
}

void TAdminSession::MsgCreateAccountReq() {
  if (!Auth) return SendPacket(MakePacket<TMsgAdminAccountResultAns>(kCreateAccountAns, kRcNotAuthenticated, ""));
  TCreateAccountRequest request = ReadCreateAccountRequest(FRecvBuf);
  const std::string& accountID = request.AccountID;
  TCharaDB& charas = *Services().Charas;
  if (!IsValidAccountID(charas, accountID))
    return SendPacket(MakePacket<TMsgAdminAccountResultAns>(kCreateAccountAns, kRcNoAccount, accountID));
  std::string hash = HashUnlocked(Services().Lock, request.PasswordDigest);
  // Another registration may have taken the ID while the lock was free, here or in another world.
  if (!IsValidAccountID(charas, accountID) || (Services().ClaimNewAccount && !Services().ClaimNewAccount(accountID)))
    return SendPacket(MakePacket<TMsgAdminAccountResultAns>(kCreateAccountAns, kRcNoAccount, accountID));
  TChara& account = charas.Add(accountID, std::move(hash));
  account.SetFreshly(true);
  account.SetModified(true);
  LogFormat("Admin: ID:%sを作成しました", accountID);
  SendPacket(MakePacket<TMsgAdminAccountResultAns>(kCreateAccountAns, kRcDone, accountID));
}

void TAdminSession::MsgDeleteAccountReq() {
  if (!Auth) return SendPacket(MakePacket<TMsgAdminAccountResultAns>(kDeleteAccountAns, kRcNotAuthenticated, ""));
  std::string accountID = ReadAccountRequest(FRecvBuf).AccountID;
  TChara* chara = FindAccount(accountID, true);
  if (!chara) return SendPacket(MakePacket<TMsgAdminAccountResultAns>(kDeleteAccountAns, kRcNoAccount, accountID));
  uint16_t result = kRcRefused;
  try {
    if (DeleteAccount(*chara)) result = kRcDone;
  } catch (const std::exception& e) {
    LogErrorFormat("Admin: ID:%sの削除に失敗しました. (%s)", accountID, e.what());
  }
  if (result == kRcDone) LogFormat("Admin: ID:%sを削除しました", accountID);
  SendPacket(MakePacket<TMsgAdminAccountResultAns>(kDeleteAccountAns, result, accountID));
}

bool TAdminSession::DeleteAccount(TChara& chara) {
  ThrowOut(chara);
  // The row is deleted with the global lock released: the account may not log in meanwhile.
  bool denied = chara.Denied;
  chara.Denied = true;
  const auto& deleteStored = Services().DeleteStoredAccount;
  if (!deleteStored || !deleteStored(chara)) {
    chara.Denied = denied;
    LogErrorFormat("Admin: ID:%sの行をアカウントデータベースから削除できませんでした", chara.AccountID());
    return false;
  }
  if (chara.HasChara()) chara.RemoveChara();
  // Out of the list, the account is never saved again, whatever its connections still do.
  Services().Charas->Remove(chara);
  return true;
}

void TAdminSession::MsgAccountInfoReq() {
  if (!Auth) return SendPacket(MakePacket<TMsgAdminAccountInfoAns>(kAccountInfoAns, kRcNotAuthenticated, ""));
  TAccountInfoRequest request = ReadAccountInfoRequest(FRecvBuf);
  TChara* chara = FindAccount(request.AccountID);
  if (!chara)
    return SendPacket(MakePacket<TMsgAdminAccountInfoAns>(kAccountInfoAns, kRcNoAccount, request.AccountID));
  SendPacket(MakePacket<TMsgAdminAccountInfoAns>(kAccountInfoAns, Required(request.Flags), AccountInfoOf(*chara)));
}

void TAdminSession::MsgEditAccountReq() {
  if (!Auth) return SendPacket(MakePacket<TMsgAdminAccountInfoAns>(kEditAccountAns, kRcNotAuthenticated, ""));
  TEditAccountRequest request = ReadEditAccountRequest(FRecvBuf);
  // An account in another world comes here to be changed (its player is thrown out there).
  if (!FindAccount(request.AccountID, true))
    return SendPacket(MakePacket<TMsgAdminAccountInfoAns>(kEditAccountAns, kRcNoAccount, request.AccountID));
  // The whole edit is read before anything changes, so a request cut short changes nothing.
  EditAccount(Required(request.Edit));
}

void TAdminSession::EditAccount(const TAccountInfo& edit) {
  const std::string& accountID = edit.AccountID;
  auto answer = [&](uint16_t result) {
    SendPacket(MakePacket<TMsgAdminAccountInfoAns>(kEditAccountAns, result, accountID));
  };
  int32_t flags = edit.Flags;
  std::string hash;
  if (flags & kPartPassword) hash = HashUnlocked(Services().Lock, edit.Password);
  // Looked up again: the account may have been deleted while the lock was free.
  TChara* found = FindAccount(accountID);
  if (!found) return answer(kRcNoAccount);
  TChara& chara = *found;
  // The parts apply in bit order; a name that cannot be set stops there, keeping what came before.
  chara.SetModified(true);
  if (flags & kPartPassword) chara.SetPassword(std::move(hash));
  if (flags & kPartCharaName) {
    if (!chara.HasChara()) return answer(kRcNoChara);
    if (chara.IsValidCharName(edit.CharName) != 1) return answer(kRcBadCharaName);
    // The name of a character in another world of a shared store is taken as well.
    if (Services().CharaNameStored && Services().CharaNameStored(edit.CharName, chara.AccountID()))
      return answer(kRcBadCharaName);
    chara.Name = edit.CharName;
  }
  if (flags & kPartDenied) {
    chara.Denied = edit.Denied;
    if (edit.Denied) ThrowOut(chara);
  }
  if (flags & kPartAuthType) chara.SetAuthType(AuthTypeOf(edit.AuthType));
  if ((flags & kPartOnline) && !edit.Online) ThrowOut(chara);
  if (flags & kPartLocation) {
    TFieldList* fields = chara.Env().Fields;
    const TMapPoint& point = edit.Point;
    TField* field = fields ? fields->FindByID(edit.FieldID) : nullptr;
    // A position off the field's map is refused like an unknown field: it changes nothing.
    if (field && (point.X >= field->MData().Width() || point.Y >= field->MData().Height())) field = nullptr;
    if (field) {
      if (!chara.CharaLogin()) {
        chara.Field = field;
        chara.SetPoint(point);
      } else if (chara.FieldState() == TFieldState::fsNormal) {
        chara.StartMoveToField(edit.FieldID, point.X, point.Y, TMoveMethod::mmNormal);
      }
    }
  }
  SendPacket(MakePacket<TMsgAdminAccountInfoAns>(kEditAccountAns, flags, AccountInfoOf(chara)));
}

void TAdminSession::MsgDamagedMarkReq() {
  if (!Auth) return SendPacket(MakePacket<TMsgAdminDamagedMarkAns>(kRcNotAuthenticated, "", false));
  std::string accountID = ReadAccountRequest(FRecvBuf).AccountID;
  TChara* chara = FindAccount(accountID);
  if (!chara) return SendPacket(MakePacket<TMsgAdminDamagedMarkAns>(kRcNoAccount, accountID, false));
  SendPacket(MakePacket<TMsgAdminDamagedMarkAns>(kRcDone, accountID, chara->Damaged));
}

void TAdminSession::MsgPlayerCountReq() {
  if (!Auth) return SendPacket(MakePacket<TMsgAdminPlayerCountAns>(kRcNotAuthenticated, 0));
  int count = Services().PlayerCount ? Services().PlayerCount() : 0;
  SendPacket(MakePacket<TMsgAdminPlayerCountAns>(kRcDone, count));
}

void TAdminSession::MsgAnnounceReq() {
  if (!Auth) return;
  std::string text = ReadAnnounceRequest(FRecvBuf).Text;
  if (Services().Announce) Services().Announce(text);
  LogFormat("Admin: 告知 \"%s\"", text);
}

void TAdminSession::MsgKeepAlive() {
  if (Auth) SendPacket(MakePacket<TMsgAdminKeepAliveAns>());
}
