// The battle commands: filling the charge points, and calling monsters onto a hunt field (at most
// 50 at once and never beyond the field's spawn limit, on walkable cells only). Owned by
// TCommandList; run under the global lock.
#pragma once

#include "commands/command.h"

MORVANE_COMMAND(TChargeCmd, TCommand);
MORVANE_COMMAND(TSpawnCmd, TCommand);
