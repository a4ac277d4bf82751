// TPgConnection: one libpq connection to the shared account store, opened from a postgresql://
// URI whose password comes only from libpq's own means (~/.pgpass, PGPASSFILE, PGPASSWORD),
// never from the URI, so that neither the settings file nor a log line holds it. Statements
// take their values as parameters, apart from the SQL text. Owned by one store or tool and
// used from one thread at a time.
#pragma once

#include <libpq-fe.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TPgResultDeleter {
  void operator()(PGresult* result) const { PQclear(result); }
};
using TPgResult = std::unique_ptr<PGresult, TPgResultDeleter>;

// One parameter of a statement: text, or raw bytes (bytea and the like).
struct TPgParam {
  std::string Value;
  bool Binary = false;
};

class TPgConnection {
 public:
  // True when the setting names the shared store rather than the embedded file.
  static bool IsPgUri(std::string_view text);
  // The URI as it may be shown: scheme, user, hosts, ports and database, nothing else.
  // Throws TAccountDBError when it cannot be read.
  static std::string Describe(const std::string& uri);

  // Throws TAccountDBError when the URI cannot be read or carries a password.
  explicit TPgConnection(std::string uri);
  ~TPgConnection();
  TPgConnection(const TPgConnection&) = delete;
  TPgConnection& operator=(const TPgConnection&) = delete;

  // Connects (again); throws TAccountDBError with libpq's reason.
  void Connect();
  void Close();
  bool IsOpen() const { return FConnection != nullptr; }

  // Connects again when the connection was lost (a session's locks went with it, so only a
  // caller that holds none, or takes them again, may); true when it did. Throws TAccountDBError.
  bool EnsureConnected();
  // Runs one statement. Results come as text, or raw when binaryResult. Throws TAccountDBError
  // with the server's reason when it fails, also when the connection is lost.
  TPgResult Exec(const char* sql, std::initializer_list<TPgParam> params = {}, bool binaryResult = false);
  // Ends an open transaction without keeping its writes; never throws.
  void Rollback() noexcept;
  // A name of this program's own quoted as an identifier, for the few statements that take no
  // parameters (LISTEN). Throws TAccountDBError when not connected.
  std::string QuoteIdentifier(const std::string& name);
  // The libpq connection, for waiting on its socket; null when not connected.
  PGconn* Raw() const { return FConnection; }

 private:
  std::string FUri;
  PGconn* FConnection = nullptr;
};

// The number of rows the statement of `result` changed.
int ChangedRows(const PGresult* result);
// The values as one text[] parameter (an array literal, every element quoted).
std::string PgTextArray(const std::vector<std::string>& values);
