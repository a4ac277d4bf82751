// The shared account store's schema: numbered migrations, the version the store has reached
// (table schema_version) and the version this program expects. Migrating runs each missing
// migration in its own transaction, all of them under one advisory lock, so that two programs
// migrating at once never race. Used by the migration tool and by the store's start-up check.
#pragma once

#include "store/pg_connection.h"

// The schema version this program reads and writes.
int PgSchemaVersionExpected();
// The version the store has reached; 0 for a store that was never migrated.
int PgSchemaVersion(TPgConnection& connection);
// Brings the store to the expected version and returns the number of migrations run. Throws
// TAccountDBError when one fails (the ones before it stay) or when the store is newer.
int MigratePgSchema(TPgConnection& connection);
