// TPgCluster: a throwaway PostgreSQL cluster for the tests of the shared account store, in a
// temporary folder, listening only on a Unix socket in that folder, with trust for its one user.
// initdb and pg_ctl run as the `postgres` user when the tests run as root (the server refuses
// root). One cluster per test process, started on first use and stopped and removed at exit;
// each test takes a fresh database of its own. Used from the test thread.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.h"

class TPgCluster {
 public:
  // The process's cluster, started now if need be; nullptr when the server programs are not
  // installed (Missing() says why). Throws when they are there but the cluster will not start.
  static TPgCluster* Shared();
  static std::string Missing();

  ~TPgCluster();
  TPgCluster(const TPgCluster&) = delete;
  TPgCluster& operator=(const TPgCluster&) = delete;

  // A new empty database; its libpq URI.
  std::string NewDatabase();

 private:
  explicit TPgCluster(std::filesystem::path binDir);
  std::string Uri(const std::string& database) const;
  // Runs a server program (as `postgres` when root) with its output in the folder's log.
  void RunServerProgram(const std::string& program, const std::vector<std::string>& args) const;

  std::filesystem::path FBinDir;
  TTempDir FDir;
  int FDatabases = 0;
};

// Skips the test, with the reason, when no cluster can be had on this machine.
#define MORVANE_NEED_PG(cluster)                                                             \
  TPgCluster* cluster = TPgCluster::Shared();                                                \
  if (cluster == nullptr) GTEST_SKIP() << TPgCluster::Missing()
