// The commands that hand out items and money to the caller: equipment, consumables, enhancement
// items and TAFF. Counts below 1 give nothing; counts and money stop at their bounds instead of
// wrapping. Owned by TCommandList; run under the global lock.
#pragma once

#include "commands/command.h"

MORVANE_COMMAND(TBeItemCmd, TCommand);
MORVANE_COMMAND(TCoItemCmd, TCommand);
MORVANE_COMMAND(TEnItemCmd, TCommand);
MORVANE_COMMAND(TTaffCmd, TCommand);
