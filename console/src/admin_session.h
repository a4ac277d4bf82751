// brandel::TAdminSession: the console's connection that speaks the admin protocol: it sends the
// administration password once the socket connects, turns the service's answers into events,
// and keeps the connection alive with 19001 every 10 seconds while authenticated.
// Owned by TClient; GUI thread.
#pragma once

#include <QStringList>
#include <QTimer>

#include "protocol/messages/admin_messages.h"
#include "session.h"

namespace brandel {

class TAdminSession : public TSession {
  Q_OBJECT

 public:
  static constexpr int kKeepAliveInterval = 10000;  // ms

  TAdminSession(const QString& password, QObject* parent = nullptr);

  bool Authenticated() const { return FAuthenticated; }
  QTimer& KeepAliveTimer() { return FKeepAlive; }

 Q_SIGNALS:
  void LoggedIn();
  void AuthorizationFailed();
  void AuthorizationNeeded();
  void AccountList(const QStringList& ids);
  void AccountCreated(int result, const QString& id);
  void AccountDeleted(int result, const QString& id);
  void AccountInfo(int result, const TAccountInfo& info);
  void AccountEdited(int result, const TAccountInfo& info);
  void DamagedMark(int result, const QString& id, bool damaged);
  void PlayerCount(int count);

 protected:
  void Dispatch(uint16_t id, TPacketReader& body) override;

 private:
  void OnSocketConnected();
  void OnSocketDisconnected();

  QString FPassword;
  bool FAuthenticated = false;
  QTimer FKeepAlive;
};

}  // namespace brandel
