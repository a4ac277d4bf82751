// Reads the `generator` element of a field's score files into the field's generator: spawn points,
// monster kinds and their drop tables, then initialises the generator. Values are real attributes
// only. Used on the start-up thread and by the reload command, under the global lock.
#pragma once

#include <pugixml.hpp>

class TField;
class TGameData;

// Does nothing unless the field is a hunt field whose generator is not initialised yet. A bad
// point or monster entry writes an element error entry and leaves the generator uninitialised.
void ReadGenerator(TField& field, pugi::xml_node generator, const TGameData& data);
