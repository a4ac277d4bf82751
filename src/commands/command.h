// TCommand: one operator chat command: what it declares about itself (name, category, shown in
// the list, description, usage, default permission level; a missing declaration is inherited
// from the parent class), its current level, and the reply helpers of command bodies.
// One instance per class, owned by TCommandList; runs inside the chat handler under the global lock.
#pragma once

#include <fmt/printf.h>

#include <cstdint>
#include <optional>
#include <string>

#include "commands/command_caller.h"
#include "protocol/messages/chat_packets.h"
#include "world/chara/chara.h"

class TArgs;
class TCommandList;
class TGameWorld;

enum class TCommandCategory : uint8_t {
  ccNone, ccInfo, ccConfig, ccGuild, ccGet, ccMove, ccChat, ccBattle, ccAdmin
};

// What a command class declares. Empty fields are looked up on Parent, then on its parent...
struct TCommandDecl {
  const char* ClassName = nullptr;
  const TCommandDecl* Parent = nullptr;
  const char* Name = nullptr;
  std::optional<TCommandCategory> Category;
  std::optional<bool> Visible;
  const char* Info = nullptr;
  const char* Syntax = nullptr;
  std::optional<TAuthType> Level;
};

class TCommand {
 public:
  // FindChara flags.
  static constexpr int kOnline = 1;
  static constexpr int kOnField = 2;

  // What the base class declares: category none, shown, usable by everybody.
  static const TCommandDecl kDecl;

  // Takes the declared default level; throws when no class up the ancestry declares one.
  explicit TCommand(const TCommandDecl& decl);
  virtual ~TCommand() = default;
  TCommand(const TCommand&) = delete;
  TCommand& operator=(const TCommand&) = delete;

  // Throws when no class up the ancestry declares a name.
  std::string Name() const;
  TCommandCategory Category() const;
  bool Visible() const;
  std::string Info() const;
  std::string Syntax() const;
  TAuthType DefaultLevel() const;

  virtual TAuthType GetLevel() const { return FLevel; }
  virtual void SetLevel(TAuthType level) { FLevel = level; }
  // The caller's character has at least the command's level.
  bool IsUsable(const ICommandCaller& caller) const;

  // The caller, set before each execution.
  ICommandCaller* Caller() const { return FCaller; }
  void SetCaller(ICommandCaller* caller) { FCaller = caller; }
  // The list that owns this command, set when it is registered.
  void SetOwner(TCommandList* owner) { FOwner = owner; }
  virtual void Execute(const TArgs& args) = 0;

 protected:
  // The caller's character.
  TChara& Chara() const;
  TCommandList& Owner() const;
  TGameWorld& World() const;
  // A chat line to the caller only.
  void Reply(const std::string& text, TChatTextColor color = TChatTextColor::ctcRed) const;
  template <typename... Args>
  void ReplyFmt(TChatTextColor color, std::string_view format, const Args&... args) const {
    Reply(fmt::sprintf(format, args...), color);
  }
  // True when the command line has exactly n items; else the red wrong-count line.
  bool CheckArgCount(const TArgs& args, int n) const;
  // The account whose character is called name; with kOnline it must be logged in, with
  // kOnField it must stand on a field. On failure the red reply is sent and null returned.
  TChara* FindChara(const std::string& name, int flags) const;
  // True when the caller stands on a field in the normal state (or, with inEpisode, plays in an
  // episode); else the red line "フィールド上でのみ使用できます.". Moving a character out of a
  // lobby, a room or the middle of an episode would leave its place's members behind.
  bool CheckCallerOnField(bool inEpisode = false) const;

 private:
  template <typename T>
  T Lookup(std::optional<T> TCommandDecl::*field, T fallback) const;
  const char* LookupText(const char* TCommandDecl::*field) const;

  const TCommandDecl* FDecl;
  TAuthType FLevel = TAuthType::atNone;
  ICommandCaller* FCaller = nullptr;
  TCommandList* FOwner = nullptr;
};

// The administration commands: category admin, not listed, game masters only.
class TCommandAdmin : public TCommand {
 public:
  static const TCommandDecl kDecl;
  using TCommand::TCommand;

 protected:
  // The character named by the only argument, found with FindChara's flags, when it is not the
  // caller; null after the answer otherwise.
  TChara* FindOtherChara(const TArgs& args, int flags) const;
};

// Declares a command class of the given parent: its declaration and its body, both defined in the
// command's source.
#define MORVANE_COMMAND(Class, Parent)        \
  class Class : public Parent {               \
   public:                                    \
    static const TCommandDecl kDecl;          \
    Class() : Parent(kDecl) {}                \
    void Execute(const TArgs& args) override; \
  }
