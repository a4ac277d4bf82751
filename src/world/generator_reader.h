// The reader of a hunt field's "generator" element in the field score files: spawn points and
// monster entries with their drop tables, handed to the field's monster generator. Called by the
// score loader on the start-up thread or under the global lock (reload).
#pragma once

#include <pugixml.hpp>

class TField;
struct TGameData;

// Reads the generator element into the field's generator (the monster code reads it).
void ReadGenerator(TField& field, pugi::xml_node generator, const TGameData& data);
