// The commands that change settings of the caller or the world; for now the world clock.
// Owned by TCommandList; run under the global lock.
#pragma once

#include "commands/command.h"

class TTimeCmd : public TCommand {
 public:
  static const TCommandDecl kDecl;
  TTimeCmd() : TCommand(kDecl) {}
  void Execute(const TArgs& args) override;
};
