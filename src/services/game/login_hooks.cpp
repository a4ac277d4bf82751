/*
 * Runs the world's login script function for a character, passing the world's NPC environment.
 */
#include "services/game/login_hooks.h"

#include "places/game_world.h"

void RunOnLoginHook(TGameWorld& world, TChara& chara) {
  world.ScoreLibrary().CallFunction("system.onlogin", chara, false, world.NpcEnv());
}
