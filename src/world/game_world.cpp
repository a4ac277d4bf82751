#include "world/game_world.h"
