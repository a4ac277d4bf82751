// The information commands: the command list, the server version, the caller's position and
// the number of players. Owned by TCommandList; run under the global lock.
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
