// The script hook run when a character comes into the world straight from the login service
// ("system.onlogin"). Called by the school entry under the global lock.
#pragma once

class TChara;

// Runs the hook for the character; does nothing until the script library is loaded.
void RunOnLoginHook(TChara& chara);
