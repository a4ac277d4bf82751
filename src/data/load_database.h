// LoadDatabase: the start-up loading sequence that fills TGameData from the root folder's db/ and
// score/ folders, step by step with its progress lines, and stops start-up where the data cannot
// be used. Runs once on the start-up thread before any service opens.
#pragma once

#include <pugixml.hpp>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <vector>

#include "data/game_data.h"

// A loading failure that ends start-up; its message is the line the host reports before exiting
// with code 1.
class TStartupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the sequence hands to the layers above it (world fields, NPC scripts, NPCs); each hook is
// optional, and a missing one does nothing beyond the look-ups and checks of its step.
struct TDatabaseHooks {
  // Makes the world field of a row from the row and its map (the field keeps its own copy) and
  // loads the field's score files; answers whether a field was made.
  std::function<bool(const TFieldData& row, const TMapData& map)> CreateField;
  // Loads the NPC script library from the folder score/lib.
  std::function<void(const std::filesystem::path& libraryDir)> LoadScriptLibrary;
  // Reads the "npc" children of the special-phone file's root into the special-phone NPC list.
  std::function<void(const pugi::xml_node& root)> ReadSpecialPhoneNpcs;
};

// Runs the sequence on `root` (the folder holding db/ and score/). A missing table throws
// TDBLoadError ("DBロードエラー"); a bad status, music or sound line throws the line's error; an
// unusable map database, no world field or no special-phone file throw TStartupError. Nothing
// is caught on the way: each of them ends start-up.
void LoadDatabase(TGameData& data, const std::filesystem::path& root, const TDatabaseHooks& hooks = {});

// The sequence, one step per file in the order it runs: the file (relative to the root) and what
// is done with it. A step may read what earlier steps loaded (star items link to their equipment
// rows, monsters to their basic rows, world fields to their maps). The fuzz harness runs the
// steps of one file on their own.
struct TDatabaseStep {
  const char* File;
  void (*Run)(TGameData& data, const std::filesystem::path& root, const TDatabaseHooks& hooks);
};
const std::vector<TDatabaseStep>& DatabaseSteps();

// Reads the products of score/ProductList.xml's root: every child node is one product; a product
// that fails is dropped with the element error entry.
void ReadProducts(const pugi::xml_node& root, TProductList& products);
