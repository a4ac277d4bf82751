// store_check ROOT [PREVIOUS]: loads a server root's tables and every account of the store its
// morvane.ini names (save/Account.db, or the shared PostgreSQL store with the documents of every
// world) and checks what a crash must never do to it. Prints one line per account
// ("account <id> <whole|damaged> <chara|none>"), the items held in all accounts together, by kind
// and type ("items <be|co|en|star>:<type> <count>": carried, worn, star items and lockers), on a
// shared store the live holds of each world ("held <world ID> <count>"), and a last line
// "accounts N damaged D lost L duplicated U missing M" (with " stale S" on a shared store).
//
// Checks, each failing the run (exit code 1):
// - every account reads whole (damaged);
// - no equipment instance ID is held twice anywhere in the loaded store (duplicated): IDs are
//   issued afresh at every load, so a piece that one load gives two holders is one item twice;
//   on a shared store the documents of all worlds are loaded together, so a piece stored in
//   the documents of two worlds shows here too;
// - against PREVIOUS (an earlier run's output), every account it listed is still there (lost),
//   and for every item type the total over all accounts is exactly the earlier total plus what
//   the characters made since then were given at creation (a higher total is an item
//   duplicated, a lower one an item lost: "duplicated"/"missing"). This holds for load that
//   only moves items between accounts (the trading bots of tools/crash_consistency.sh), not for
//   play that uses, buys or drops items;
// - on a shared store, no account is held by two processes of one world (stale): a hold that
//   has not ended belongs to the epoch the world runs under now (a world that starts again
//   frees its older epochs' holds at once). Two worlds cannot hold one account in the lease
//   table, whose key is the account; the holds per world are printed for a comparison with what
//   the worlds themselves report.
// The documents and the holds are each read in one statement: one committed state of the store.
// Used by tools/crash_consistency.sh after each kill.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>

#include "base/global_lock.h"
#include "base/log.h"
#include "base/settings.h"
#include "places/game_world.h"
#include "store/pg_connection.h"
#include "world/accounts/chara_db.h"
#include "world/chara/chara.h"

namespace {

using TItemTotals = std::map<std::string, int64_t>;
// Equipment and star items are numbered by serials of their own: (kind, ID) to the holder.
using TItemHolders = std::map<std::pair<std::string, int64_t>, std::string>;

void CountItems(const TChara& chara, TItemTotals& totals, TItemHolders& ids, int& duplicated) {
  auto piece = [&](const char* kind, const TEquippableItem& item, int64_t count) {
    totals[std::string(kind) + ":" + std::to_string(item.GetItemType())] += count;
    auto [at, fresh] = ids.emplace(std::pair{std::string(kind), item.ID}, chara.AccountID());
    if (!fresh) {
      std::cerr << "duplicated: " << kind << " item ID " << item.ID << " held by " << at->second << " and " << chara.AccountID() << "\n";
      ++duplicated;
    }
  };
  auto counted = [&](const char* kind, const auto& list) {
    for (const auto& item : list.Items()) totals[std::string(kind) + ":" + std::to_string(item->GetItemType())] += item->Count;
  };
  for (const auto& item : chara.BeItemList.Items()) piece("be", *item, 1);
  for (const auto& item : chara.StarBeItemList.Items()) piece("star", *item, item->IsCoItem() ? item->Count : 1);
  counted("co", chara.CoItemList);
  counted("en", chara.EnItemList);
  for (const auto& locker : chara.Lockers) {
    for (const auto& item : locker.BeItemList.Items()) piece("be", *item, 1);
    counted("co", locker.CoItemList);
    counted("en", locker.EnItemList);
  }
}

// What a character made now with this school and sex holds: made on a scratch account that is
// taken out again, with a phone number that is not issued from the store's counter.
TItemTotals CreationKit(TGameWorld& world, int32_t school, int32_t sex) {
  TCharaDB& charas = world.Charas();
  auto issue = std::move(charas.Env().IssueTelNumber);
  charas.Env().IssueTelNumber = [](uint16_t ending) { return int32_t(ending); };
  TChara& scratch = charas.Add("~kit", "");
  TMakeCharaRec rec;
  rec.Name = "~kit";
  rec.School = school;
  rec.Sex = sex;
  rec.BloodType = 1;
  int made = scratch.MakeChara(rec);
  charas.Env().IssueTelNumber = std::move(issue);
  TItemTotals kit;
  TItemHolders ids;
  int ignored = 0;
  if (made == 1) CountItems(scratch, kit, ids, ignored);
  charas.Remove(scratch);
  return kit;  // empty for a school or sex no character can have

}

// On a shared store: prints the live holds of each world and returns the number of holds that
// have not ended and belong to an epoch that is not its world's present one.
int CheckLeases(const std::string& uri) {
  TPgConnection store(uri);
  store.Connect();
  TPgResult holds = store.Exec(
      "SELECT l.world_id, count(*) FILTER (WHERE w.epoch = l.epoch), "
      "count(*) FILTER (WHERE w.epoch IS DISTINCT FROM l.epoch), "
      "string_agg(l.account_id, ' ') FILTER (WHERE w.epoch IS DISTINCT FROM l.epoch) "
      "FROM lease l LEFT JOIN world w ON w.id = l.world_id WHERE l.expires > now() GROUP BY l.world_id "
      "ORDER BY l.world_id");
  int stale = 0;
  for (int i = 0; i < PQntuples(holds.get()); ++i) {
    std::cout << "held " << PQgetvalue(holds.get(), i, 0) << " " << PQgetvalue(holds.get(), i, 1) << "\n";
    int older = std::atoi(PQgetvalue(holds.get(), i, 2));
    if (older == 0) continue;
    std::cerr << "stale: world " << PQgetvalue(holds.get(), i, 0) << " holds under an older epoch: "
              << PQgetvalue(holds.get(), i, 3) << "\n";
    stale += older;
  }
  return stale;
}

struct TPrevious {
  std::map<std::string, bool> Accounts;  // account ID, had a character
  TItemTotals Items;
};

TPrevious ReadPrevious(const char* path) {
  TPrevious previous;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind, name, state, chara;
    words >> kind >> name;
    if (kind == "account" && words >> state >> chara) previous.Accounts[name] = chara == "chara";
    else if (kind == "items") words >> previous.Items[name];
  }
  return previous;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: store_check ROOT [PREVIOUS]\n";
    return 2;
  }
  SuppressLog();
  std::filesystem::path root = argv[1];
  try {
    TGlobalLock lock;
    TSettings settings;
    settings.Load(root / "morvane.ini");
    if (!settings.Refusal().empty()) throw std::runtime_error(settings.Refusal());
    bool shared = TPgConnection::IsPgUri(settings.AccountStore);
    TSteadyClock clock;
    TGameWorld world(lock, settings, [](uint16_t ending) { return int32_t(ending); }, clock);
    std::lock_guard held(lock);
    world.LoadDatabase(root);
    world.LoadAccounts(root, TGameWorld::TAccountLoad::EveryStored);
    int stale = shared ? CheckLeases(settings.AccountStore) : 0;
    TPrevious previous = argc > 2 ? ReadPrevious(argv[2]) : TPrevious{};

    std::set<std::string> present;
    TItemTotals totals, allowed = previous.Items;
    TItemHolders ids;
    std::map<std::pair<int32_t, int32_t>, TItemTotals> kits;
    int damaged = 0, duplicated = 0;
    std::vector<const TChara*> made;  // characters that did not exist at the previous check
    for (const auto& chara : world.Charas()) {
      present.insert(chara->AccountID());
      if (chara->Damaged) ++damaged;
      std::cout << "account " << chara->AccountID() << (chara->Damaged ? " damaged" : " whole")
                << (chara->HasChara() ? " chara" : " none") << "\n";
      if (!chara->HasChara()) continue;
      CountItems(*chara, totals, ids, duplicated);
      auto before = previous.Accounts.find(chara->AccountID());
      if (argc > 2 && (before == previous.Accounts.end() || !before->second)) made.push_back(chara.get());
    }
    for (const TChara* chara : made) {
      auto key = std::pair{chara->School, chara->Sex};
      if (!kits.contains(key)) kits[key] = CreationKit(world, chara->School, chara->Sex);
      for (const auto& [type, count] : kits[key]) allowed[type] += count;
    }
    for (const auto& [type, count] : totals) std::cout << "items " << type << " " << count << "\n";

    int lost = 0, missing = 0;
    if (argc > 2) {
      for (const auto& [id, hadChara] : previous.Accounts)
        if (!present.contains(id)) {
          std::cerr << "lost: " << id << "\n";
          ++lost;
        }
      std::set<std::string> types;
      for (const auto& [type, count] : totals) types.insert(type);
      for (const auto& [type, count] : allowed) types.insert(type);
      for (const std::string& type : types) {
        int64_t now = totals.contains(type) ? totals[type] : 0, expected = allowed.contains(type) ? allowed[type] : 0;
        if (now > expected) {
          std::cerr << "duplicated: " << type << " held " << now << " times, expected " << expected << "\n";
          duplicated += int(std::min<int64_t>(now - expected, 1 << 30));
        } else if (now < expected) {
          std::cerr << "missing: " << type << " held " << now << " times, expected " << expected << "\n";
          missing += int(std::min<int64_t>(expected - now, 1 << 30));
        }
      }
    }
    std::cout << "accounts " << present.size() << " damaged " << damaged << " lost " << lost << " duplicated "
              << duplicated << " missing " << missing;
    if (shared) std::cout << " stale " << stale;
    std::cout << "\n";
    return damaged || lost || duplicated || missing || stale ? 1 : 0;
  } catch (const std::exception& e) {
    std::cerr << "store_check: " << e.what() << "\n";
    return 1;
  }
}
