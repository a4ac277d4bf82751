// The movement commands: to a field and cell, calling and chasing a character, the save point and
// the ten memo slots. They move only characters standing on a field in the normal state (goto
// also inside an episode's own fields). Owned by TCommandList; run
// under the global lock.
#pragma once

#include "commands/command.h"

class TGoToCmd : public TCommand {
 public:
  static const TCommandDecl kDecl;
  TGoToCmd() : TCommand(kDecl) {}
  void Execute(const TArgs& args) override;
};

MORVANE_COMMAND(TCallCmd, TCommand);
MORVANE_COMMAND(TChaseCmd, TCommand);
MORVANE_COMMAND(TSaveCmd, TCommand);
MORVANE_COMMAND(TReturnCmd, TCommand);
MORVANE_COMMAND(TMemoCmd, TCommand);
