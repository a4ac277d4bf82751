// IAccountStore: the lasting copy of every account, one row per account ID holding the account's
// XML document as UTF-16 text, given back exactly as it was written. Two stores implement it:
// the embedded SQLite file (TAccountDB) and the shared PostgreSQL store (TPgAccountStore).
// Owned by the game world; used from one thread at a time (start-up, one save pass at a time,
// shutdown) and never under the global lock while it waits on I/O; it has no lock of its own.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// An error of opening or using the store; its message is the line shown to the operator.
class TAccountDBError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A world of a store that several worlds share, and how long its claim on an account lasts
// unless renewed.
struct TLeaseHolder {
  int32_t WorldID = 0;
  int64_t Epoch = 0;
  std::chrono::seconds Time{10};
};

// One account's row to write.
struct TAccountRow {
  std::string AccountID;
  std::u16string Document;
  bool IsNew = false;  // inserted when set, else updated
  std::string CharaName;  // kept beside the document by a shared store; empty: no character
  // The account leaves this world with this write: a store of several worlds gives up the
  // world's hold on it in the same transaction (the embedded store has no holds).
  bool Release = false;
  bool KeepStored = false;  // the stored document stays as it is (only the hold is given up)
  int32_t CharaID = 0;  // kept beside the document by a shared store with the name; 0: none
  // The account goes over to another world of a shared store, whose services take the player in
  // once with this key (and no other world's).
  struct THandOver {
    int32_t WorldID = 0;
    int32_t SessionKey = 0;
  };
  std::optional<THandOver> HandOver;
};

class IAccountStore {
 public:
  using TRowVisitor = std::function<void(std::string_view accountID, std::u16string_view document)>;

  virtual ~IAccountStore() = default;

  // Opens the store, creating what a first start needs. Throws TAccountDBError.
  virtual void Open() = 0;
  // Lets go of the store; safe to call when closed.
  virtual void Close() = 0;
  // True for a store that several worlds share: a world then loads an account when it claims it.
  virtual bool IsShared() const { return false; }
  // From now on an account's row is written only while `holder` holds it (a shared store).
  virtual void FenceWrites(const TLeaseHolder& holder) { (void)holder; }
  // True when Open found no store from an earlier start (the old single-file store is then
  // imported). Always false for a store that is created by other means.
  virtual bool ImportNeeded() const = 0;

  // Writes the rows in one transaction (a new row is inserted, the others updated; updating an
  // account without a row inserts it) and reports for each row whether it was written; a new
  // row whose ID has one already is left out and the others are kept, as is, on a store of
  // several worlds, the row of an account this world no longer holds. Nothing when the
  // transaction cannot begin (nothing is written). Throws TAccountDBError when the commit
  // fails, and passes a bind error on; in both cases nothing of the batch is kept.
  virtual std::optional<std::vector<bool>> WriteBatch(std::span<const TAccountRow> rows) = 0;
  virtual bool Delete(std::string_view accountID) = 0;
  // Fills a store that holds none of these IDs with exactly these rows, all or nothing, and
  // leaves it open. Throws TAccountDBError with the reason ("ID:<account ID>" for a row that
  // cannot be added) after keeping nothing.
  virtual void CreateWithRows(std::span<const TAccountRow> rows) = 0;
  // Gives up a store that could not be filled on a first start (an embedded file is removed).
  virtual void Discard() = 0;

  // Calls row(accountID, document) for every stored account. Throws TAccountDBError when the
  // rows cannot be read.
  virtual void ForEachRow(const TRowVisitor& row) = 0;
  void ForEachDocument(const std::function<void(std::u16string_view document)>& row) {
    ForEachRow([&](std::string_view, std::u16string_view document) { row(document); });
  }
};
