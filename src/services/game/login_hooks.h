// The script hook run when a character comes into the world straight from the login service
// ("system.onlogin"). Called by the school entry under the global lock.
#pragma once

class TChara;
class TGameWorld;

// Runs the library function for the character (non-static); its result is not used.
void RunOnLoginHook(TGameWorld& world, TChara& chara);
