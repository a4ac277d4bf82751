// TCommandList: the operator chat commands by name, in registration order, with the permission
// level each one needs (0 player, 1 navigator, 2 game master), adjustable through save/Cmd.txt,
// and the dispatch of a "/" chat line to its command.
// Owned by the main object from start-up to shutdown; levels change only while loading at
// start-up; dispatch runs inside the chat handler under the global lock (asserted).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commands/args.h"
#include "commands/command_caller.h"

class TCommand;
class TFortuneList;
class TGameWorld;
enum class TAuthType : uint8_t;

class TCommandList {
 public:
  static constexpr uint8_t kMaxLevel = 2;

  // One instance of every registered command class, in registration order, acting on the world;
  // the fortune command draws from `fortunes` (one default entry without). Two commands of one
  // name are an error.
  explicit TCommandList(TGameWorld& world, const TFortuneList* fortunes = nullptr);
  ~TCommandList();

  // The level a command needs, or -1 when there is no such command.
  int Level(std::string_view name) const;
  // The command of that name, or null.
  TCommand* Find(std::string_view name) const;
  // The commands in registration order.
  const std::vector<TCommand*>& List() const { return FList; }

  TGameWorld& World() const { return FWorld; }
  const TFortuneList& Fortunes() const;

  // Runs a chat command line (the chat text after its "/") for the caller's character: an
  // unknown name and a missing permission are answered in red; errors of the command itself
  // reach the message handler.
  void DispatchCommand(ICommandCaller& caller, std::string_view line);

  // The permission file at start-up: written with the current levels when missing, read (each
  // line "name=level"; lines naming no command or giving no whole number 0..2 are ignored), then
  // rewritten with every command, so stray lines disappear and new commands appear.
  void LoadFromFile(const std::filesystem::path& file);
  void SaveToFile(const std::filesystem::path& file) const;

 private:
  void Add(std::unique_ptr<TCommand> command);
  void SetLevel(std::string_view name, TAuthType level);

  TGameWorld& FWorld;
  const TFortuneList* FFortunes;
  TArgs FArgs;
  std::map<std::string, std::unique_ptr<TCommand>, std::less<>> FDict;
  std::vector<TCommand*> FList;
};
