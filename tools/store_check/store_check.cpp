// store_check ROOT [PREVIOUS]: loads a server root's tables and account store exactly as the
// server's start-up does and checks what a crash must never do to it. Prints one line per account
// ("account <id> <whole|damaged> <chara|none>"), the items held in all accounts together, by kind
// and type ("items <be|co|en|star>:<type> <count>": carried, worn, star items and lockers), and
// a last line "accounts N damaged D lost L duplicated U missing M".
//
// Checks, each failing the run (exit code 1):
// - every account reads whole (damaged);
// - no equipment instance ID is held twice anywhere in the loaded world (duplicated): IDs are
//   issued afresh at every load, so a piece that one load gives two holders is one item twice;
// - against PREVIOUS (an earlier run's output), every account it listed is still there (lost),
//   and for every item type the total over all accounts is exactly the earlier total plus what
//   the characters made since then were given at creation (a higher total is an item
//   duplicated, a lower one an item lost: "duplicated"/"missing"). This holds for load that
//   only moves items between accounts (the trading bots of tools/crash_consistency.sh), not for
//   play that uses, buys or drops items.
// Used by tools/crash_consistency.sh after each kill.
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
    TSteadyClock clock;
    TGameWorld world(lock, settings, [](uint16_t ending) { return int32_t(ending); }, clock);
    std::lock_guard held(lock);
    world.LoadDatabase(root);
    world.LoadAccounts(root);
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
              << duplicated << " missing " << missing << "\n";
    return damaged || lost || duplicated || missing ? 1 : 0;
  } catch (const std::exception& e) {
    std::cerr << "store_check: " << e.what() << "\n";
    return 1;
  }
}
