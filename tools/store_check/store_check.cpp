// store_check ROOT [PREVIOUS]: loads a server root's tables and account store exactly as the
// server's start-up does, then prints one line per account ("<id> <whole|damaged>") and a last
// line "accounts N damaged D". Exit code 1 when the store does not open or load, an account is
// damaged, or an account listed in the file PREVIOUS (an earlier run's output) is missing.
// Used by tools/crash_consistency.sh after each kill and restart.
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <string>

#include "base/global_lock.h"
#include "base/log.h"
#include "base/settings.h"
#include "world/chara.h"
#include "world/chara_db.h"
#include "world/game_world.h"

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
    TGameWorld world(lock, settings, [](uint16_t ending) { return int32_t(ending); });
    std::lock_guard held(lock);
    world.LoadDatabase(root);
    world.LoadAccounts(root);
    std::set<std::string> present;
    int damaged = 0;
    for (const auto& chara : world.Charas()) {
      present.insert(chara->AccountID());
      if (chara->Damaged) ++damaged;
      std::cout << chara->AccountID() << (chara->Damaged ? " damaged" : " whole") << "\n";
    }
    std::cout << "accounts " << present.size() << " damaged " << damaged << "\n";
    int missing = 0;
    if (argc > 2) {
      std::ifstream previous(argv[2]);
      std::string id, state;
      while (previous >> id >> state) {
        if (id == "accounts") break;
        if (!present.contains(id)) {
          std::cerr << "lost: " << id << "\n";
          ++missing;
        }
      }
    }
    return damaged || missing ? 1 : 0;
  } catch (const std::exception& e) {
    std::cerr << "store_check: " << e.what() << "\n";
    return 1;
  }
}
