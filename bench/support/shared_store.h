// The shared PostgreSQL account store for benchmarks that measure it beside the embedded one: a
// fresh database on the process's throwaway cluster (the tests' own, started on first use and
// stopped at exit), its schema migrated. From the benchmark's thread.
#pragma once

#include <stdexcept>
#include <string>

#include "store/pg_connection.h"
#include "store/pg_schema.h"
#include "support/pg_cluster.h"

// The new database's URI; throws, with the reason, when no cluster can be had here.
inline std::string NewSharedStore() {
  TPgCluster* cluster = TPgCluster::Shared();
  if (cluster == nullptr) throw std::runtime_error(TPgCluster::Missing());
  std::string uri = cluster->NewDatabase();
  TPgConnection connection(uri);
  connection.Connect();
  MigratePgSchema(connection);
  return uri;
}
