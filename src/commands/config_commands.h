// The commands that change settings of the caller or the world: speeds, the world clock, the name
// tag, music and sounds, the free title.
// Owned by TCommandList; run under the global lock.
#pragma once

#include "commands/command.h"

class TTimeCmd : public TCommand {
 public:
  static const TCommandDecl kDecl;
  TTimeCmd() : TCommand(kDecl) {}
  void Execute(const TArgs& args) override;
};

MORVANE_COMMAND(TSpeedCmd, TCommand);
MORVANE_COMMAND(TTagCmd, TCommand);
MORVANE_COMMAND(TBgmCmd, TCommand);
MORVANE_COMMAND(TSeCmd, TCommand);
MORVANE_COMMAND(TNickCmd, TCommand);
