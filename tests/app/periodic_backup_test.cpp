// The periodic copies' folder: the newest copies are kept, unfinished ones go, and the
// operator's own files stay.
#include <gtest/gtest.h>

#include <set>

#include "app/periodic_backup.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(PeriodicBackup, OnlyTheNewestCopiesAreKept) {
  TTempDir dir;
  const char* files[] = {
      "Account-20261201-235959.db", "Account-20261202-000000.db", "Account-20261130-120000.db",
      "Account-20261203-080000.db", "Account-20261203-090000.db.tmp",  // a copy that never finished
      "Account-before-upgrade.db",  "notes.txt",
  };
  for (const char* file : files) WriteFile(dir / file, "x");
  KeepNewestBackups(dir.Path(), 2);
  std::set<std::string> left;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path())) left.insert(entry.path().filename());
  EXPECT_EQ(left, (std::set<std::string>{"Account-20261202-000000.db", "Account-20261203-080000.db",
                                         "Account-before-upgrade.db", "notes.txt"}));
}

}  // namespace
