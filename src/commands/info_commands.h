// The information commands: the command list, the server version, the caller's position, the
// number of players and the day's fortune. Owned by TCommandList; run under the global lock.
#pragma once

#include "commands/command.h"

class TListCmd : public TCommand {
 public:
  static const TCommandDecl kDecl;
  TListCmd() : TCommand(kDecl) {}
  void Execute(const TArgs& args) override;
};

class TVersionCmd : public TCommand {
 public:
  static const TCommandDecl kDecl;
  TVersionCmd() : TCommand(kDecl) {}
  void Execute(const TArgs& args) override;
};

class TWhereCmd : public TCommand {
 public:
  static const TCommandDecl kDecl;
  TWhereCmd() : TCommand(kDecl) {}
  void Execute(const TArgs& args) override;
};

class TPlayerCmd : public TCommand {
 public:
  static const TCommandDecl kDecl;
  TPlayerCmd() : TCommand(kDecl) {}
  void Execute(const TArgs& args) override;
};

// The day's fortune of the caller or of a named character, to everyone around.
MORVANE_COMMAND(TKujiCmd, TCommand);
