// The XML document of one account with its character: the writer that turns an account's record
// (TAccountRecord) into the document the store keeps, and the reader that turns a stored document
// back into an account of the account list. Stateless functions. Writing from a record needs no
// lock; whatever takes or fills a TChara runs under the global lock or at start-up.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "store/account_store.h"
#include "world/accounts/account_record.h"

class TChara;
class TCharaDB;
struct TSkillDesc2Data;

// Looks a skill definition up by its item type; null when there is none.
using TSkillLookup = std::function<const TSkillDesc2Data*(int32_t itemType)>;

// Adds the account's values to the element ("Account").
void WriteAccount(pugi::xml_node node, const TAccountRecord& record);
void WriteAccount(pugi::xml_node node, const TChara& chara);
// The whole document of the account as the store keeps it: declaration version "1.0",
// encoding "UTF-16", root element "Account".
std::u16string AccountDocument(const TAccountRecord& record);
std::u16string AccountDocument(const TChara& chara);
// The row that stores the record: its document and, kept beside it by a shared store, the
// character's name and ID (none without a character).
TAccountRow AccountRow(const TAccountRecord& record, bool isNew);

struct TReadAccountResult {
  // The new account of the list, or null when AccountID or Password was missing.
  TChara* Chara = nullptr;
  // False when an error stopped the reading part-way: the account then lacks what came after
  // the error, and its stored document must not be overwritten with what was read.
  bool Complete = false;
  // The document held a clear password, which the account now keeps hashed (and is marked
  // changed).
  bool PasswordHashed = false;
};

// Reads one account from the element into a new entry of the list. Errors are logged here and
// never raised: an account without ID or password is skipped; an error in the character's
// values keeps the account with what was read before it.
// charaID: the ID a shared store keeps for the character; 0 takes the next ID of this run.
TReadAccountResult ReadAccount(pugi::xml_node node, TCharaDB& charas, const TSkillLookup& skills, int32_t charaID = 0);

// Replaces the clear password of an account element by the given stored hash, wherever the
// reading rule would find it (attribute or child element).
void ReplaceStoredPassword(pugi::xml_node node, const std::string& hash);

// A document that is not well-formed XML, or a value that cannot be read.
class TDocumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses a document as the store keeps it. Throws TDocumentError with the parser's description.
void ParseAccountDocument(pugi::xml_document& document, std::u16string_view text);
std::u16string DocumentText(const pugi::xml_document& document);
// The password (hash) a stored document holds; empty when it cannot be read.
std::string StoredPassword(std::u16string_view text);
// The name and phone number of the character a stored document holds; none when it holds no
// character or cannot be read.
struct TStoredCharaCard {
  std::string Name;
  int32_t TelNumber = 0;
};
std::optional<TStoredCharaCard> StoredCharaCard(std::u16string_view text);
