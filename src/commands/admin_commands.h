// The game masters' commands: reloading the score files and the script library, disconnecting,
// blocking and unblocking accounts (never the caller's own), and the caller's script variables.
// Owned by TCommandList; run under the global lock.
#pragma once

#include "commands/command.h"

MORVANE_COMMAND(TReloadCmd, TCommandAdmin);
MORVANE_COMMAND(TKickCmd, TCommandAdmin);
MORVANE_COMMAND(TAllowCmd, TCommandAdmin);
MORVANE_COMMAND(TDenyCmd, TCommandAdmin);
MORVANE_COMMAND(TGetVarCmd, TCommandAdmin);
MORVANE_COMMAND(TSetVarCmd, TCommandAdmin);
MORVANE_COMMAND(TDelVarCmd, TCommandAdmin);
