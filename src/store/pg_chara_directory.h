// TPgCharaDirectory: the characters of the shared store as every world sees them, by the name and
// the ID kept beside each account's document: whether a name is taken, the reservation of a new
// character's name and ID, the session key with which a player goes over to another world, and
// the cards of friends playing anywhere. Owned by a world's account holds; its calls come from
// any thread, one at a time, on a connection of its own, and never under the global lock.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "store/account_store.h"
#include "store/pg_connection.h"

class TPgCharaDirectory {
 public:
  struct TFriendRow {
    int32_t CharaID = 0;
    std::u16string Document;
    bool Online = false;  // a live world holds the account
  };

  // Throws TAccountDBError when the URI cannot be used.
  TPgCharaDirectory(const std::string& uri, TLeaseHolder holder);

  // True when a stored account other than exceptAccountID has a character of this name. Throws
  // TAccountDBError.
  bool NameStored(const std::string& name, const std::string& exceptAccountID);
  // Gives the name and a new ID of the whole store to the account's next character, provided
  // this world holds the account; 0 when the name is taken (also by a world doing the same at
  // this moment) or the account is not held here. Throws TAccountDBError.
  int32_t Reserve(const std::string& accountID, const std::string& name);
  // The account whose character has this ID and whose stored session key, for this world, is
  // `key`, the key used up; empty when there is none. Throws TAccountDBError.
  std::string TakeSessionKey(int32_t charaID, int32_t key);
  // The stored characters among these IDs (the others are gone). Throws TAccountDBError.
  std::vector<TFriendRow> Friends(const std::vector<int32_t>& ids);

 private:
  TLeaseHolder FHolder;
  std::mutex FMutex;
  TPgConnection FConnection;  // under FMutex
};
