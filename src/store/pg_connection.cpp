#include "store/pg_connection.h"

#include <cstdlib>

#include "store/account_store.h"

namespace {

struct TConninfoDeleter {
  void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};
using TConninfo = std::unique_ptr<PQconninfoOption, TConninfoDeleter>;

// libpq leaves the error message null when it cannot allocate, and its messages end in a newline,
// which is cut so the reason fits in one log line.
TConninfo Parse(const std::string& uri) {
  char* error = nullptr;
  TConninfo options(PQconninfoParse(uri.c_str(), &error));
  if (!options) {
    std::string reason = error != nullptr ? error : "out of memory";
    PQfreemem(error);
    while (!reason.empty() && reason.back() == '\n') reason.pop_back();
    throw TAccountDBError("AccountStore の URI が読めません: " + reason);
  }
  return options;
}

// Walks the option array up to its entry with a null keyword. A keyword that is absent and one
// without a value both give an empty string.
std::string Option(const PQconninfoOption* options, std::string_view keyword) {
  for (const PQconninfoOption* o = options; o->keyword != nullptr; ++o)
    if (keyword == o->keyword && o->val != nullptr) return o->val;
  return {};
}

// A null connection means PQconnectdbParams could not allocate one, so there is no libpq message
// to read.
std::string ServerReason(const PGconn* connection) {
  std::string reason = connection != nullptr ? PQerrorMessage(connection) : "out of memory";
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
  return reason;
}

}  // namespace

bool TPgConnection::IsPgUri(std::string_view text) {
  return text.starts_with("postgresql://") || text.starts_with("postgres://");
}

std::string TPgConnection::Describe(const std::string& uri) {
  TConninfo options = Parse(uri);
  std::string user = Option(options.get(), "user");
  std::string host = Option(options.get(), "host");
  std::string port = Option(options.get(), "port");
  std::string text = "postgresql://" + (user.empty() ? "" : user + "@");
  // A socket folder is not a host name: it goes to the query, as libpq reads it there.
  bool socket = host.starts_with("/");
  if (!socket) text += host + (port.empty() ? "" : ":" + port);
  text += "/" + Option(options.get(), "dbname");
  if (socket) text += "?host=" + host + (port.empty() ? "" : "&port=" + port);
  return text;
}

// Only parses the URI; nothing is opened until Connect.
TPgConnection::TPgConnection(std::string uri) : FUri(std::move(uri)) {
  if (!Option(Parse(FUri).get(), "password").empty())
    throw TAccountDBError("AccountStore の URI にパスワードは書けません(~/.pgpass か PGPASSFILE に置いてください)");
}

TPgConnection::~TPgConnection() { Close(); }

void TPgConnection::Connect() {
  Close();
  // The URI's own settings win over the first, a default; the text is always exchanged in UTF-8.
  const char* keywords[] = {"connect_timeout", "dbname", "client_encoding", nullptr};
  const char* values[] = {"10", FUri.c_str(), "UTF8", nullptr};
  // With expand_dbname set to 1, the URI given as dbname is expanded. Its settings override the
  // earlier connect_timeout, and client_encoding comes after it, so it overrides the URI's.
  FConnection = PQconnectdbParams(keywords, values, 1);
  if (FConnection == nullptr || PQstatus(FConnection) != CONNECTION_OK) {
    // The reason is copied before Close, because PQfinish frees the message it points into.
    std::string reason = ServerReason(FConnection);
    Close();
    throw TAccountDBError("アカウントストアに接続できません(" + Describe(FUri) + "): " + reason);
  }
  // The server's notices ("already exists, skipping") are no errors and no business of the log.
  PQsetNoticeProcessor(FConnection, [](void*, const char*) {}, nullptr);
}

void TPgConnection::Close() {
  if (FConnection != nullptr) PQfinish(FConnection);
  FConnection = nullptr;
}

// Returns false and does nothing while the connection is not CONNECTION_BAD. Otherwise it
// reconnects and returns true, or throws.
bool TPgConnection::EnsureConnected() {
  if (FConnection != nullptr && PQstatus(FConnection) != CONNECTION_BAD) return false;
  Connect();
  return true;
}

// Parameter types are left to the server (null type array), so the SQL casts where needed, as in
// $2::integer. The pointers refer into the TPgParam strings, which outlive the call. libpq uses
// the lengths only for binary parameters.
TPgResult TPgConnection::Exec(const char* sql, std::initializer_list<TPgParam> params, bool binaryResult) {
  if (FConnection == nullptr) throw TAccountDBError("アカウントストアに接続していません");
  std::vector<const char*> values;
  std::vector<int> lengths;
  std::vector<int> formats;
  for (const TPgParam& p : params) {
    values.push_back(p.Value.c_str());
    lengths.push_back(int(p.Value.size()));
    formats.push_back(p.Binary ? 1 : 0);
  }
  TPgResult result(PQexecParams(FConnection, sql, int(values.size()), nullptr, values.data(), lengths.data(),
                                formats.data(), binaryResult ? 1 : 0));
  // A null result, where libpq could not build one, is treated as a fatal error.
  ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
  // The server's own one-line reason, without the detail lines that follow it.
  const char* primary = result ? PQresultErrorField(result.get(), PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  throw TAccountDBError("アカウントストアでエラー: " + (primary != nullptr ? std::string(primary) : ServerReason(FConnection)));
}

// Sends ROLLBACK only when a transaction is open. Its result is discarded, so a failure here stays
// silent.
void TPgConnection::Rollback() noexcept {
  if (FConnection == nullptr || PQtransactionStatus(FConnection) == PQTRANS_IDLE) return;
  PQclear(PQexec(FConnection, "ROLLBACK"));
}

std::string TPgConnection::QuoteIdentifier(const std::string& name) {
  if (FConnection == nullptr) throw TAccountDBError("アカウントストアに接続していません");
  // The quoting follows the connection's encoding, which is why an open connection is needed.
  char* quoted = PQescapeIdentifier(FConnection, name.c_str(), name.size());
  if (quoted == nullptr) throw TAccountDBError("アカウントストアでエラー: " + ServerReason(FConnection));
  std::string text = quoted;
  PQfreemem(quoted);
  return text;
}

// PQcmdTuples gives an empty string for a command without a row count, which atoi turns into 0.
int ChangedRows(const PGresult* result) { return std::atoi(PQcmdTuples(const_cast<PGresult*>(result))); }

// For example, {a, b"c} gives {"a","b\"c"} and an empty vector gives {}. Each element, including
// an empty one, is quoted, so the size test puts a comma before each element after the first.
std::string PgTextArray(const std::vector<std::string>& values) {
  std::string text = "{";
  for (const std::string& value : values) {
    if (text.size() > 1) text += ',';
    text += '"';
    for (char c : value) {
      if (c == '"' || c == '\\') text += '\\';
      text += c;
    }
    text += '"';
  }
  return text + "}";
}
