// The movement commands; for now the move to a field and cell. Owned by TCommandList; run
// under the global lock.
#pragma once

#include "commands/command.h"

class TGoToCmd : public TCommand {
 public:
  static const TCommandDecl kDecl;
  TGoToCmd() : TCommand(kDecl) {}
  void Execute(const TArgs& args) override;
};
