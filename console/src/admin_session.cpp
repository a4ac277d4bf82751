/*
 * Logs the admin console in on every socket connection with the stored password, treats the
 * session as unauthenticated until the login answer says done, and only then runs the keep-alive
 * timer, whose ticks send nothing while unauthenticated. Dispatch reads the leading result of each
 * known answer, turns a failed login into AuthorizationFailed and a not-authenticated result into
 * AuthorizationNeeded, and otherwise emits one signal per answer kind with its decoded body. A
 * disconnect stops the timer and clears the flag.
 */
#include "admin_session.h"

using namespace admin_layout;

namespace brandel {

TAdminSession::TAdminSession(const QString& password, QObject* parent) : TSession(parent), FPassword(password) {
  FKeepAlive.setInterval(kKeepAliveInterval);
  connect(&FKeepAlive, &QTimer::timeout, this, [this] {
    if (FAuthenticated) SendPacket(TMsgAdminEmptyReq(kKeepAlive));
  });
  connect(this, &TSession::Connected, this, &TAdminSession::OnSocketConnected);
  connect(this, &TSession::Disconnected, this, &TAdminSession::OnSocketDisconnected);
}

void TAdminSession::OnSocketConnected() {
  // A reconnect starts from scratch: no keep-alive goes out until this new login is answered.
  FKeepAlive.stop();
  FAuthenticated = false;
  SendPacket(TMsgAdminLoginReq(FPassword.toStdString(), true));
}

void TAdminSession::OnSocketDisconnected() {
  FAuthenticated = false;
  FKeepAlive.stop();
}

void TAdminSession::Dispatch(uint16_t id, TPacketReader& body) {
  switch (id) {
    case kLoginAns:
    case kAccountListAns:
    case kCreateAccountAns:
    case kDeleteAccountAns:
    case kAccountInfoAns:
    case kEditAccountAns:
    case kDamagedMarkAns:
    case kPlayerCountAns: break;
    default: return;  // anything else (the keep-alive's echo) is ignored
  }
  // Every answer kind accepted above starts with an Int32 result code; the rest of the body
  // depends on the kind.
  int32_t result = body.ReadInt32();
  if (id == kLoginAns) {
    if (result != kRcDone) return Q_EMIT AuthorizationFailed();
    FAuthenticated = true;
    FKeepAlive.start();
    return Q_EMIT LoggedIn();
  }
  // This check runs before any per-kind filter, so an expired login surfaces for every non-login
  // answer.
  if (result == kRcNotAuthenticated) return Q_EMIT AuthorizationNeeded();
  switch (id) {
    case kAccountListAns: {
      if (result != kRcDone) return;
      body.ReadInt32();  // the last-part flag: each part is shown as it comes
      int32_t n = body.ReadInt32();
      // A count below zero or above one list part is a malformed answer and aborts the read
      // instead of reading past the body.
      if (n < 0 || n > kListPartSize) throw TReadError();
      QStringList ids;
      for (int32_t i = 0; i < n; ++i) ids << QString::fromStdString(body.ReadWStr(kAccountIDBytes));
      return Q_EMIT AccountList(ids);
    }
    case kCreateAccountAns:
      // Any other result is dropped without a signal and its body is left unread.
      if (result != kRcDone && result != kRcNoAccount) return;
      return Q_EMIT AccountCreated(result, QString::fromStdString(body.ReadWStr(kAccountIDBytes)));
    case kDeleteAccountAns:
      // A failed deletion is reported too, so the window does not wait for it for ever.
      if (result != kRcDone && result != kRcNoAccount && result != kRcRefused) return;
      return Q_EMIT AccountDeleted(result, QString::fromStdString(body.ReadWStr(kAccountIDBytes)));
    case kAccountInfoAns:
      if (result != kRcDone && result != kRcNoAccount) return;
      return Q_EMIT AccountInfo(result, ReadAccountInfo(body));
    case kEditAccountAns:
      if (result != kRcDone && result != kRcNoAccount && result != kRcBadCharaName && result != kRcNoChara) return;
      return Q_EMIT AccountEdited(result, ReadAccountInfo(body));
    case kDamagedMarkAns: {
      if (result != kRcDone && result != kRcNoAccount) return;
      TDamagedMark mark = ReadDamagedMark(body);
      return Q_EMIT DamagedMark(result, QString::fromStdString(mark.AccountID), mark.Damaged);
    }
    case kPlayerCountAns:
      if (result != kRcDone) return;
      return Q_EMIT PlayerCount(body.ReadInt32());
  }
}

}  // namespace brandel
