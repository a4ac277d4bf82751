#include "world/game_world.h"

#include "data/load_database.h"
#include "host/program_dir.h"

void TGameWorld::LoadDatabase() { ::LoadDatabase(FData, ProgramDir()); }
