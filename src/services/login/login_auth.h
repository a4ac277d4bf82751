// Account authentication for the login service, with registration of new accounts by the
// "make_" prefix, and the rule for new account IDs (also used by the admin service).
// Free functions over the account list; called under the global lock, which Auth releases while
// it computes a password hash.
#pragma once

#include <cstdint>
#include <string>

class ICharaConnection;
class TAccountLeases;
class TGlobalLock;
class TChara;
class TCharaDB;

// Longest account ID a registration may create.
constexpr size_t kMaxNewAccountIDLength = 24;

// Whether the text may become a new account ID: at most 24 characters of 0-9, A-Z, a-z and "_",
// not beginning with "make_" in any case, and no account has exactly this ID.
bool IsValidAccountID(const TCharaDB& charas, const std::string& accountID);

// Checks an account ID and password (as the client sends it) and answers a result code of the
// authentication answer: 1, 10002, 10003, 10005, 10012, 10015 or 10016. With makeAccount on, an
// ID beginning with "make_" registers the rest as a new account (keeping only the password's
// hash). `chara` is set to the account for 1, 10005 and 10012, else null; for 1 and a
// registration the account is marked as logged in on `connection`.
// The password hash is computed with `lock` (held by the caller) released; the account list is
// looked at again afterwards, so an account removed, registered or given a new password
// meanwhile is answered as the list now stands.
// With `leases` (a store shared by several worlds) the account is first claimed for this world
// and loaded; one that another world holds is checked against its stored password and answers
// 10005 (heldElsewhere then set) or 10003, and a new ID held or stored by another world is
// refused (10015).
uint16_t Auth(TCharaDB& charas, TGlobalLock& lock, bool makeAccount, const std::string& accountID,
              const std::string& password, ICharaConnection* connection, TChara*& chara,
              TAccountLeases* leases = nullptr, bool* heldElsewhere = nullptr);
