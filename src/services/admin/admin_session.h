// TAdminSession: the admin console's connection and its message handlers: the administration
// password, the account list, creating, inspecting, editing, kicking and deleting accounts, the
// player count, announcements, the keep-alive, and our console's damaged mark of an account.
// Every request but the password is refused until the right password came. Owned by its
// connection; every handler runs under the global lock and works on what its TAdminServer was
// given.
#pragma once

#include <string>

#include "net/session.h"

class TAdminServer;
class TChara;
struct TAccountInfo;
struct TAdminServices;

class TAdminSession : public TSession {
 public:
  // The services are its server's (see TAdminServer::Services).
  TAdminSession(TServerBase& server, ISessionConnection& connection, const TAdminServices&)
      : TSession(server, connection) {}

  bool Auth = false;                    // the console has given the admin password
  bool EnablePushNotification = false;  // the console wants notices (kept; nothing is pushed)

 protected:
  void Dispatch(uint16_t id) override;

 private:
  TAdminServer& AdminServer() const;
  const TAdminServices& Services() const;
  // The account, in this world's list or claimed for it from a shared store; takeOver: also one
  // that another world holds (it is asked to let it go), for the requests that change it.
  TChara* FindAccount(const std::string& accountID, bool takeOver = false) const;

  void MsgLoginReq();
  void MsgAccountListReq();
  void MsgCreateAccountReq();
  void MsgDeleteAccountReq();
  void MsgAccountInfoReq();
  void MsgEditAccountReq();
  void MsgDamagedMarkReq();
  void MsgPlayerCountReq();
  void MsgAnnounceReq();
  void MsgKeepAlive();

  // The edit of one account found by the edit request; sends the answer.
  void EditAccount(const TAccountInfo& edit);
  // Deletes a found account; false when the store kept its row.
  bool DeleteAccount(TChara& chara);
};
