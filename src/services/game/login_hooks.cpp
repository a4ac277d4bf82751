#include "services/game/login_hooks.h"

// The script library calls "system.onlogin" for the character here once it exists.
void RunOnLoginHook(TChara& chara) {}
