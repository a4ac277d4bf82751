// brandel::TClient: what the window talks to: it owns the admin connection, keeps the flag that
// a connection is open (set by Connect, cleared by Close), turns each operation into one admin
// message and raises the connection's events to the window. GUI thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include "admin_session.h"

namespace brandel {

class TClient : public QObject {
  Q_OBJECT

 public:
  // The longest announcement that fits a 16384-byte body (count word, text, zero unit).
  static constexpr int kMaxAnnounceLength = (TSession::kMaxBody - 2) / 2 - 1;

  explicit TClient(QObject* parent = nullptr);

  bool ConnectionOpen() const { return FOpen; }
  TAdminSession* Session() const { return FSession; }

  void Connect(const QString& host, uint16_t port, const QString& password);
  void Close();
  void RequestAccountList();
  void CreateAccount(const QString& id, const QString& digest);
  void DeleteAccount(const QString& id);
  void RequestAccountInfo(const QString& id);
  // Whether the account's stored document could not be read whole (our server's own request).
  void RequestDamagedMark(const QString& id);
  void EditAccount(const TAccountInfo& info);
  void RequestPlayerCount();
  // False (with a line) when the text is too long to send; nothing happens for an empty text.
  bool Announce(const QString& text);

 Q_SIGNALS:
  void OnConnected();
  void OnDisconnected();
  void OnMessage(const QString& text);
  void OnClosed();
  void OnAccountListCleared();
  void OnAccountList(const QStringList& ids);
  void OnAccountCreated(int result, const QString& id);
  void OnAccountDeleted(int result, const QString& id);
  void OnAccountInfo(int result, const TAccountInfo& info);
  void OnAccountEdited(int result, const TAccountInfo& info);
  void OnDamagedMark(int result, const QString& id, bool damaged);
  void OnPlayerCount(int count);
  void OnAnnounce(const QString& text);

 private:
  void Send(const TKelPacket& packet);

  bool FOpen = false;
  QPointer<TAdminSession> FSession;
};

}  // namespace brandel
