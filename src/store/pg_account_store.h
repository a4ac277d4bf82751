// TPgAccountStore: the shared account store on PostgreSQL, for several world processes at once:
// the table account (id, document), each document kept as the UTF-16LE bytes of its XML text
// (bytea), so it comes back exactly as written. The schema is made by the migration tool; Open
// refuses a store of another schema version. Owned by the game world or a tool; used from one
// thread at a time, never under the global lock while it waits on the network.
#pragma once

#include <optional>
#include <string>

#include "store/account_store.h"
#include "store/pg_connection.h"

// A document as stored (UTF-16 code units, low byte first) and back; PgDocument throws
// TAccountDBError for an odd number of bytes.
std::string PgDocumentBytes(std::u16string_view document);
std::u16string PgDocument(const char* bytes, size_t size);

class TPgAccountStore : public IAccountStore {
 public:
  // Throws TAccountDBError when the URI cannot be read or carries a password.
  explicit TPgAccountStore(std::string uri) : FConnection(std::move(uri)) {}

  bool IsShared() const override { return true; }
  // The hold is checked, and kept, inside the transaction that writes the row. A tool that fills
  // the store fences nothing.
  void FenceWrites(const TLeaseHolder& holder) override { FHolder = holder; }

  // Connects and checks the schema version; throws TAccountDBError with the line to show.
  void Open() override;
  void Close() override { FConnection.Close(); }
  // The shared store is filled by the import tool, never by a world's start.
  bool ImportNeeded() const override { return false; }

  std::optional<std::vector<bool>> WriteBatch(std::span<const TAccountRow> rows) override;
  bool Delete(std::string_view accountID) override;
  // Adds the rows beside the accounts already stored; an ID that has a row fails the whole step.
  void CreateWithRows(std::span<const TAccountRow> rows) override;
  // Nothing to remove: the shared store outlives every world.
  void Discard() override { Close(); }
  void ForEachRow(const TRowVisitor& row) override;

 private:
  // The accounts of `rows` that FHolder holds, locked against a claim until the commit.
  std::vector<bool> HeldRows(std::span<const TAccountRow> rows);

  TPgConnection FConnection;
  std::optional<TLeaseHolder> FHolder;
};
