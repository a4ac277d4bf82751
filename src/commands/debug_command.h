// The developer's test command: one sub-command per first argument, each sending a test notice to
// the caller or changing a value of the caller's character. Owned by TCommandList; run under the
// global lock.
#pragma once

#include "commands/command.h"

MORVANE_COMMAND(TDebugCmd, TCommandAdmin);
