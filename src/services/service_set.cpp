/*
 * Makes the five services on the ports from the settings and hands the admin service its callbacks
 * over the world, its account store and the community service. The admin service can be bound to
 * one IPv4 address. The global lock is then taken to give the world its broadcast object and the
 * hook that sends a character back to school. The creation order matters because later objects
 * keep references to earlier ones.
 */
#include "services/service_set.h"

#include <mutex>
#include <stdexcept>

#include "base/settings.h"
#include "places/game_world.h"
#include "services/admin/admin_server.h"
#include "services/game/attraction_server.h"
#include "services/game/comm_server.h"
#include "services/game/school_server.h"
#include "services/login/login_server.h"
#include "world/accounts/account_leases.h"
#include "world/accounts/account_persistence.h"

namespace {
// What the admin service works on: the accounts and their store, the administration password as
// the settings hold it now, the world's announcements and the community's player count.
TAdminServices AdminServices(const TServiceDeps& deps, TServerBase& comm) {
  TGameWorld& world = deps.World;
  const TSettings& settings = deps.Settings;
  TAdminServices services;
  services.Charas = &world.Charas();
  services.Lock = &world.Lock();
  services.AuthPassword = [&settings] { return settings.AuthPassword; };
  services.DeleteStoredAccount = [&world](TChara& account) { return world.Accounts().DeleteStoredAccount(account); };
  services.Announce = [&world](const std::string& text) { world.Announce(text); };
  services.PlayerCount = [&comm] { return comm.PlayerCount(); };
  // The lease callbacks are set only on a shared store; otherwise they stay as TAdminServices
  // default-constructs them.
  if (TAccountLeases* leases = world.Leases()) {
    services.ClaimAccount = [leases](const std::string& id, bool takeOver) { return leases->Find(id, takeOver); };
    services.ClaimNewAccount = [leases](const std::string& id) {
      // True only when the claim finds no stored account of that ID, so the ID is free for a new
      // account.
      return leases->Claim(id, true) == TAccountLeases::TClaim::Missing;
    };
    services.AllAccountIDs = [leases] { return leases->AllAccountIDs(); };
    services.CharaNameStored = [leases](const std::string& name, const std::string& id) {
      return leases->CharaNameStored(name, id);
    };
  }
  return services;
}
}  // namespace

TServiceSet TServiceSet::Create(TNetContext& context, const TServiceDeps& deps) {
  const TSettings& s = deps.Settings;
  TServiceSet set;
  set.Login = std::make_unique<TLoginServer>(s.LoginPort, context, deps);
  set.School = std::make_unique<TSchoolServer>(s.SchoolPort, context, deps);
  set.Attraction = std::make_unique<TAttractionServer>(s.AttractionPort, context, deps);
  set.Comm = std::make_unique<TCommServer>(s.CommPort, context, deps);
  // Made after School and Attraction because it keeps references to both.
  set.Broadcast = std::make_unique<TServerBroadcast>(*set.School, *set.Attraction);
  // Comm must exist before this line, since the PlayerCount callback captures it by reference.
  set.Admin = std::make_unique<TAdminServer>(s.AdminPort, context, AdminServices(deps, *set.Comm));
  if (!s.AdminAddress.empty()) {
    std::error_code ec;
    // A text that does not parse as IPv4 throws here instead of leaving the admin service on its
    // default address.
    asio::ip::address_v4 address = asio::ip::make_address_v4(s.AdminAddress, ec);
    if (ec) throw std::runtime_error("AdminAddress は IPv4 アドレスでなければなりません(設定値: " + s.AdminAddress + ")");
    set.Admin->ListenOn(address);
  }
  // The world uses the broadcast and the episode hook under the global lock, so they are installed
  // while it is held.
  std::lock_guard lock(deps.World.Lock());
  deps.World.SetBroadcast(set.Broadcast.get());
  TServerBase& attraction = *set.Attraction;
  // The captured server is the heap object behind set.Attraction, so moving the returned set does
  // not invalidate the reference.
  deps.World.EpisodeEnv().SendToSchool = [&attraction, &s](TChara& chara) {
    SendBackToSchool(chara, attraction, s.SchoolPort);
  };
  return set;
}
