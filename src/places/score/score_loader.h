// The field score files: what stands on a field besides players and monsters (warp gates,
// episode gates, vending machines, lockers, hair dressers, NPCs) and its monster generator, read
// from every *.xml directly in the field's score folder. Runs on the start-up thread, or under
// the global lock for a reload.
#pragma once

#include <filesystem>

class TField;
class TGameData;

// Clears the field's objects, NPCs and warp gates, then reads the folder's *.xml files in
// file-name order (a directory listing has no order of its own, and a world must load the same
// way every time). A missing folder leaves the field empty. Errors are logged; none is thrown.
// Returns the number of files that did not load or whose reading was cut short.
int LoadScore(TField& field, const std::filesystem::path& folder, const TGameData& data);
