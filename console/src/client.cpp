/*
 * Keeps at most one TAdminSession at a time, forwards each of the operator's requests to it as one
 * admin message, and re-raises the session's answers as its own signals for the window. Connect
 * closes any current session, wires the new session's signals and opens it; Close detaches the
 * session first, aborts its socket, raises OnClosed and deletes the session later. The open flag
 * is set by Connect and cleared by Close, while FSession is a QPointer that also becomes null once
 * the deleted session is gone.
 */
#include "client.h"

using namespace admin_layout;

namespace brandel {

TClient::TClient(QObject* parent) : QObject(parent) {}

void TClient::Connect(const QString& host, uint16_t port, const QString& password) {
  if (FSession) Close();
  FOpen = true;
  auto* session = new TAdminSession(password, this);
  FSession = session;
  connect(session, &TSession::Connected, this, &TClient::OnConnected);
  // Each lambda captures its own session, so a late event from a session that a later Connect has
  // replaced cannot close the new one; a disconnect the operator caused through CloseSocket does
  // not call Close a second time.
  connect(session, &TSession::Disconnected, this, [this, session] {
    Q_EMIT OnDisconnected();
    if (!session->ClosedByOperator() && session == FSession) Close();
  });
  connect(session, &TSession::Message, this, &TClient::OnMessage);
  connect(session, &TSession::Failed, this, [this, session] {
    if (session == FSession) Close();
  });
  connect(session, &TAdminSession::LoggedIn, this, [this] {
    RequestAccountList();
    RequestPlayerCount();
  });
  connect(session, &TAdminSession::AuthorizationFailed, this, [this] {
    // Close runs before the message is raised, so the window's connection controls are already
    // reset when the line is logged.
    Close();
    Q_EMIT OnMessage(QStringLiteral("Authorization failed."));
  });
  connect(session, &TAdminSession::AuthorizationNeeded, this, [this] {
    Close();
    Q_EMIT OnMessage(QStringLiteral("Authorization needed."));
  });
  connect(session, &TAdminSession::AccountList, this, &TClient::OnAccountList);
  connect(session, &TAdminSession::AccountCreated, this, &TClient::OnAccountCreated);
  connect(session, &TAdminSession::AccountDeleted, this, &TClient::OnAccountDeleted);
  connect(session, &TAdminSession::AccountInfo, this, &TClient::OnAccountInfo);
  connect(session, &TAdminSession::AccountEdited, this, &TClient::OnAccountEdited);
  connect(session, &TAdminSession::DamagedMark, this, &TClient::OnDamagedMark);
  connect(session, &TAdminSession::PlayerCount, this, &TClient::OnPlayerCount);
  session->Open(host, port);
}

void TClient::Close() {
  FOpen = false;
  if (!FSession) return;
  // FSession is cleared before the socket is aborted, so the Failed and Disconnected lambdas
  // reached during the abort find session != FSession and do not re-enter Close.
  TAdminSession* session = FSession;
  FSession = nullptr;
  session->CloseSocket();
  Q_EMIT OnClosed();
  // deleteLater rather than delete, because Close can be reached from inside one of this session's
  // own signals, such as AuthorizationFailed raised from Dispatch.
  session->deleteLater();
}

void TClient::Send(const TKelPacket& packet) {
  // Without a session the request is dropped without any message.
  if (FSession) FSession->SendPacket(packet);
}

void TClient::RequestAccountList() {
  // The window empties its list here because it appends the ids from each AccountList answer.
  Q_EMIT OnAccountListCleared();
  Send(TMsgAdminEmptyReq(kAccountListReq));
}

void TClient::CreateAccount(const QString& id, const QString& digest) {
  Send(TMsgAdminCreateAccountReq(id.toStdString(), digest.toStdString()));
}

void TClient::DeleteAccount(const QString& id) { Send(TMsgAdminDeleteAccountReq(id.toStdString())); }

void TClient::RequestAccountInfo(const QString& id) {
  Send(TMsgAdminAccountInfoReq(id.toStdString(), kConsoleParts));
}

void TClient::RequestDamagedMark(const QString& id) { Send(TMsgAdminDamagedMarkReq(id.toStdString())); }

void TClient::EditAccount(const TAccountInfo& info) { Send(TMsgAdminEditAccountReq(info)); }

void TClient::RequestPlayerCount() { Send(TMsgAdminEmptyReq(kPlayerCountReq)); }

bool TClient::Announce(const QString& text) {
  if (text.isEmpty()) return true;
  // text.size() counts UTF-16 code units, not the bytes of the encoded message.
  if (text.size() > kMaxAnnounceLength) {
    Q_EMIT OnMessage(QStringLiteral("Announcement too long. (%1 characters, at most %2)").arg(text.size()).arg(kMaxAnnounceLength));
    return false;
  }
  Send(TMsgAdminAnnounceReq(text.toStdString()));
  // Raised only after a send, so the window's echo of the announcement appears only for text that
  // was passed on.
  Q_EMIT OnAnnounce(text);
  return true;
}

}  // namespace brandel
