// The chat commands: announcements to the caller's service, whispering to one character and
// switching the caller's chat between its area and the whole world. Owned by TCommandList; run under the global lock.
#pragma once

#include "commands/command.h"

class TWisCmd : public TCommand {
 public:
  static const TCommandDecl kDecl;
  TWisCmd() : TCommand(kDecl) {}
  void Execute(const TArgs& args) override;
};

class TShoutCmd : public TCommand {
 public:
  static const TCommandDecl kDecl;
  TShoutCmd() : TCommand(kDecl) {}
  void Execute(const TArgs& args) override;
};

MORVANE_COMMAND(TAnnounceCmd, TCommand);
MORVANE_COMMAND(TAnnounceWithNameCmd, TCommand);
