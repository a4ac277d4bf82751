// TAdminServer: the admin service: the admin console's connections (account lists and edits,
// announcements). Owned by the main object; connect and disconnect handling run on the net threads
// under the global lock. It is given everything its sessions use when it is made (the account
// list, the global lock, the administration password, the store and the world's broadcast and
// player count), and keeps the slow-down of wrong administration passwords per peer address.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "protocol/kel_packet.h"
#include "net/password_throttle.h"
#include "net/server_base.h"
#include "services/admin/admin_session.h"

class TChara;
class TCharaDB;
class TGlobalLock;

// What the admin service works on, wired by the entry point.
struct TAdminServices {
  TCharaDB* Charas = nullptr;
  TGlobalLock* Lock = nullptr;
  // The current "AuthPassword" setting. An empty password lets nobody in.
  std::function<std::string()> AuthPassword;
  // Deletes the account's row from the store for good (the global lock is released meanwhile,
  // and no save writes the account again); false when the row could not be deleted.
  std::function<bool(TChara& account)> DeleteStoredAccount;
  // The announcement to every school and attraction connection (of every world, on a shared store).
  std::function<void(const std::string& text)> Announce;
  // Connections open on the community service.
  std::function<int()> PlayerCount;
  // On a store that several worlds share (none otherwise): an account not in this world's list
  // is claimed and loaded, and with takeOver one that another world holds is asked for (see
  // TAccountLeases::Find); a new ID is claimed when no world has it (true); and the list of
  // every account asks the store, as does a name that a character elsewhere may have.
  std::function<TChara*(const std::string& accountID, bool takeOver)> ClaimAccount;
  std::function<bool(const std::string& accountID)> ClaimNewAccount;
  std::function<std::vector<std::string>()> AllAccountIDs;
  std::function<bool(const std::string& name, const std::string& accountID)> CharaNameStored;
};

// Wrong administration passwords from one address are slowed down: after the n-th wrong
// password in a row, the address's next attempts within min(2^(n-1), 64) seconds are refused
// without being compared (the throttle's defaults).
using TAdminPasswordThrottle = TPasswordThrottle;

class TAdminServer : public TServerOf<TAdminSession, TAdminServices> {
 public:
  static constexpr const char* kName = "Admin";
  TAdminServer(uint16_t port, TNetContext& context, TAdminServices services);

  const TAdminServices& Services() const { return Deps(); }
  // Used under the global lock.
  TAdminPasswordThrottle& Throttle() { return FThrottle; }

 private:
  TAdminPasswordThrottle FThrottle;
};
