#include "store/pg_schema.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "store/account_store.h"

namespace {

// The advisory lock key of the migrations; any program migrating this store takes it.
constexpr const char* kMigrationLockKey = "7163484901";

struct TMigration {
  int Version;
  std::vector<const char*> Statements;
};

// Append only: a released migration is never changed, a change is a new one.
const std::vector<TMigration>& Migrations() {
  // The document is the UTF-16LE bytes of the account's XML text: bytea keeps every document
  // exactly as written, where text would refuse a NUL or a lone surrogate.
  static const std::vector<TMigration> migrations = {
      {1, {"CREATE TABLE account (id text PRIMARY KEY, document bytea NOT NULL)"}},
      // The worlds that run on the store; epoch grows at every claim, heartbeat is the server's time.
      {2, {"CREATE TABLE world (id integer PRIMARY KEY CHECK (id BETWEEN 1 AND 100), name text NOT NULL, "
           "local_ip text NOT NULL, global_ip text NOT NULL, admin_port integer NOT NULL, "
           "login_port integer NOT NULL, school_port integer NOT NULL, attraction_port integer NOT NULL, "
           "comm_port integer NOT NULL, epoch bigint NOT NULL, heartbeat timestamptz NOT NULL)"}},
      // One world at a time per account: the holder (world and its epoch) and when the hold ends
      // by the server's clock. No foreign key: a registration holds its ID before the account's
      // first row exists. The session key goes with the account to the world that takes it over;
      // the character's name is kept beside the document so that every world can look names up.
      {3, {"CREATE TABLE lease (account_id text PRIMARY KEY, world_id integer NOT NULL, "
           "epoch bigint NOT NULL, expires timestamptz NOT NULL)",
           "CREATE INDEX lease_holder ON lease (world_id, epoch)",
           "ALTER TABLE account ADD COLUMN session_key integer",
           "ALTER TABLE account ADD COLUMN chara_name text",
           "CREATE INDEX account_chara_name ON account (chara_name)"}},
      // A character keeps its ID in every world, so that another world's service can take the
      // player in (the world its session key is for beside the key) and friend lists name
      // characters wherever they play; IDs come from one
      // sequence and are never given twice. A name belongs to one character of the whole store
      // (this fails on a store where two worlds made the same name: rename one first).
      {4, {"CREATE SEQUENCE chara_id_seq START 256",
           "ALTER TABLE account ADD COLUMN chara_id integer",
           "CREATE UNIQUE INDEX account_chara_id ON account (chara_id)",
           "ALTER TABLE account ADD COLUMN session_world integer",
           "DROP INDEX account_chara_name",
           "CREATE UNIQUE INDEX account_chara_name ON account (chara_name)"}},
  };
  return migrations;
}

// Holds the migration lock for its lifetime; a lost connection releases it too.
class TMigrationLock {
 public:
  explicit TMigrationLock(TPgConnection& connection) : FConnection(connection) {
    FConnection.Exec("SELECT pg_advisory_lock($1::bigint)", {{kMigrationLockKey}});
  }
  ~TMigrationLock() {
    try {
      FConnection.Exec("SELECT pg_advisory_unlock($1::bigint)", {{kMigrationLockKey}});
    } catch (const TAccountDBError&) {
      // The connection is gone, and the lock with it.
    }
  }

 private:
  TPgConnection& FConnection;
};

}  // namespace

int PgSchemaVersionExpected() { return Migrations().back().Version; }

int PgSchemaVersion(TPgConnection& connection) {
  TPgResult exists = connection.Exec("SELECT to_regclass('schema_version') IS NOT NULL");
  if (std::string(PQgetvalue(exists.get(), 0, 0)) != "t") return 0;
  TPgResult version = connection.Exec("SELECT max(version) FROM schema_version");
  return PQgetisnull(version.get(), 0, 0) ? 0 : std::atoi(PQgetvalue(version.get(), 0, 0));
}

int MigratePgSchema(TPgConnection& connection) {
  TMigrationLock lock(connection);
  connection.Exec("CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL)");
  int reached = PgSchemaVersion(connection);
  if (reached > PgSchemaVersionExpected())
    throw TAccountDBError("アカウントストアのスキーマ(バージョン " + std::to_string(reached) +
                          ")はこのプログラム(バージョン " + std::to_string(PgSchemaVersionExpected()) +
                          ")より新しいものです");
  int run = 0;
  for (const TMigration& migration : Migrations()) {
    if (migration.Version <= reached) continue;
    try {
      connection.Exec("BEGIN");
      for (const char* statement : migration.Statements) connection.Exec(statement);
      connection.Exec("DELETE FROM schema_version");
      connection.Exec("INSERT INTO schema_version (version) VALUES ($1::integer)",
                      {{std::to_string(migration.Version)}});
      connection.Exec("COMMIT");
    } catch (...) {
      connection.Rollback();
      throw;
    }
    ++run;
  }
  return run;
}
