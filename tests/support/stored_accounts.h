// What a server left in its account store, looked at from outside for the end-to-end tests:
// the stored documents as the store's own reader gives them, and a search of the raw bytes.
// Stateless helpers; the server must not be writing the store meanwhile.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Every stored account document, as UTF-8.
std::vector<std::string> StoredDocuments(const std::filesystem::path& store);

// What SQLite's integrity check says of the database file ("ok" when whole).
std::string IntegrityOf(const std::filesystem::path& file);

// Whether the file's bytes hold the text as UTF-8 or as UTF-16.
bool FileHoldsText(const std::filesystem::path& file, const std::string& text);
