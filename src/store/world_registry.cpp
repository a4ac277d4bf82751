#include "store/world_registry.h"

#include <cstdlib>

#include "base/log.h"
#include "store/account_store.h"

namespace {

// A heartbeat older than this is a world that stopped: it is no longer listed.
const std::string kFreshness = std::to_string(TWorldRegistry::kBeat.count() * TWorldRegistry::kBeatsToLive);

// The first key of the world-ID locks (the second is the ID); the two-key lock space is apart
// from the migrations' one-key lock.
constexpr const char* kWorldLockClass = "2003792492";

// Takes the ID (the caller holds its lock, so no live world has it) with the next epoch.
constexpr const char* kClaim =
    "INSERT INTO world AS w (id, name, local_ip, global_ip, admin_port, login_port, school_port, "
    "attraction_port, comm_port, epoch, heartbeat) "
    "VALUES ($1::integer, $2, $3, $4, $5::integer, $6::integer, $7::integer, $8::integer, $9::integer, 1, now()) "
    "ON CONFLICT (id) DO UPDATE SET name = EXCLUDED.name, local_ip = EXCLUDED.local_ip, "
    "global_ip = EXCLUDED.global_ip, admin_port = EXCLUDED.admin_port, login_port = EXCLUDED.login_port, "
    "school_port = EXCLUDED.school_port, attraction_port = EXCLUDED.attraction_port, "
    "comm_port = EXCLUDED.comm_port, epoch = w.epoch + 1, heartbeat = now() "
    "RETURNING epoch";

std::string Text(int value) { return std::to_string(value); }

}  // namespace

TWorldRegistry::TWorldRegistry(const std::string& uri, TWorldRecord self)
    : FConnection(uri), FSelf(std::move(self)) {}

TWorldRegistry::~TWorldRegistry() {
  if (!FBeating.joinable()) return;
  {
    std::lock_guard lock(FMutex);
    FStopping = true;
  }
  FWake.notify_all();
  FBeating.join();
  try {
    FConnection.EnsureConnected();
    FConnection.Exec("DELETE FROM world WHERE id = $1::integer AND epoch = $2::bigint",
                     {{Text(FSelf.ID)}, {std::to_string(FEpoch)}});
  } catch (const TAccountDBError& e) {
    LogError(e.what());
  }
}

bool TWorldRegistry::TakeIDLock() {
  TPgResult taken = FConnection.Exec("SELECT pg_try_advisory_lock($1::integer, $2::integer)",
                                     {{kWorldLockClass}, {Text(FSelf.ID)}});
  return PQgetvalue(taken.get(), 0, 0)[0] == 't';
}

void TWorldRegistry::Claim() {
  FConnection.EnsureConnected();
  if (!TakeIDLock()) throw TAccountDBError("WorldID " + Text(FSelf.ID) + " は動いている他のワールドが使っています");
  TPgResult claimed = FConnection.Exec(
      kClaim, {{Text(FSelf.ID)}, {FSelf.Name}, {FSelf.LocalIP}, {FSelf.GlobalIP}, {Text(FSelf.AdminPort)},
               {Text(FSelf.LoginPort)}, {Text(FSelf.SchoolPort)}, {Text(FSelf.AttractionPort)},
               {Text(FSelf.CommPort)}});
  FEpoch = std::atoll(PQgetvalue(claimed.get(), 0, 0));
  LogFormat("ワールド %d (エポック %d) として登録しました.", int(FSelf.ID), int(FEpoch));
  FSeen = LiveWorlds(FConnection);
  FBeating = std::thread([this] { BeatLoop(); });
}

void TWorldRegistry::BeatLoop() {
  std::unique_lock lock(FMutex);
  while (!FWake.wait_for(lock, kBeat, [this] { return FStopping; })) {
    lock.unlock();
    Beat();
    lock.lock();
  }
}

void TWorldRegistry::Beat() {
  try {
    // A new connection holds no lock: take the ID's again (should another world have claimed the ID
    // meanwhile, the epoch below tells).
    if (FConnection.EnsureConnected()) TakeIDLock();
    TPgResult beat = FConnection.Exec("UPDATE world SET heartbeat = now() WHERE id = $1::integer AND epoch = $2::bigint",
                                      {{Text(FSelf.ID)}, {std::to_string(FEpoch)}});
    if (ChangedRows(beat.get()) != 1) LogErrorFormat("ワールド %d の登録が他のプロセスに取られました", int(FSelf.ID));
    std::vector<TWorldRecord> seen = LiveWorlds(FConnection);
    std::lock_guard lock(FSeenMutex);
    FSeen = std::move(seen);
  } catch (const TAccountDBError& e) {
    // The next beat tries again on a new connection.
    LogError(e.what());
  }
}

std::vector<TWorldRecord> TWorldRegistry::LastSeenWorlds() const {
  std::lock_guard lock(FSeenMutex);
  return FSeen;
}

std::vector<TWorldRecord> TWorldRegistry::LiveWorlds(TPgConnection& connection) {
  TPgResult rows = connection.Exec(
      "SELECT id, name, local_ip, global_ip, admin_port, login_port, school_port, attraction_port, comm_port "
      "FROM world WHERE heartbeat >= now() - make_interval(secs => $1::integer) ORDER BY id",
      {{kFreshness}});
  std::vector<TWorldRecord> worlds;
  for (int i = 0; i < PQntuples(rows.get()); ++i) {
    auto field = [&](int column) { return std::string(PQgetvalue(rows.get(), i, column)); };
    auto port = [&](int column) { return uint16_t(std::atoi(PQgetvalue(rows.get(), i, column))); };
    worlds.push_back({std::atoi(PQgetvalue(rows.get(), i, 0)), field(1), field(2), field(3), port(4), port(5),
                      port(6), port(7), port(8)});
  }
  return worlds;
}
