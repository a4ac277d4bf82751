// TCharaSession: a session that acts for one account (the login, world and community
// sessions): the account (Player), the service dependencies, the connection as the character
// sees it (ICharaConnection), and the account's side of the connection's end.
// Owned by its connection; used under the global lock.
#pragma once

#include "net/session.h"
#include "services/service_deps.h"
#include "world/chara/chara_connection.h"

class TChara;
class TGameWorld;

class TCharaSession : public TSession, public ICharaConnection {
 public:
  TCharaSession(TServerBase& server, ISessionConnection& connection, const TServiceDeps& deps)
      : TSession(server, connection), FDeps(deps) {}

  TChara* Player = nullptr;  // the account this connection acts for; not owned

  // ICharaConnection: what the character sends goes out on this connection.
  void SendPacket(const IKelPacket& packet) override { TSession::SendPacket(packet); }
  void Disconnect() override { TSession::Disconnect(); }
  void ReleaseAndDisconnect() override;

  // Runs ReleaseChara when the connection acts for an account.
  void OnDisconnect() final;

 protected:
  // The service's logout work for Player (ServerFrom, CharaLogin / CommLogin, the departure
  // notice, clearing AccLogin). Called only when Player is set.
  virtual void ReleaseChara() {}

  const TServiceDeps& Deps() const { return FDeps; }
  TGameWorld& World() const { return FDeps.World; }

 private:
  const TServiceDeps& FDeps;
};
