#include "world/generator_reader.h"

// The monster code reads the generator; until it does, the element is accepted and left unread.
void ReadGenerator(TField& /*field*/, pugi::xml_node /*generator*/, const TGameData& /*data*/) {}
