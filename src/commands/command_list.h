// TCommandList: the operator chat commands by name with the permission level each one needs
// (0 player, 1 navigator, 2 game master), adjustable through save/Cmd.txt.
// Owned by TMorvane from start-up to shutdown; levels change only while loading at start-up.
// For now it holds the permission table; the command classes plug in beside it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class TCommandList {
 public:
  static constexpr uint8_t kMaxLevel = 2;

  // Every command with its default level, in registration order.
  TCommandList();

  // The level a command needs, or -1 when there is no such command.
  int Level(std::string_view name) const;

  // The permission file at start-up: written with the current levels when missing, read (each
  // line "name=level"; lines naming no command or giving no whole number 0..2 are ignored), then
  // rewritten with every command, so stray lines disappear and new commands appear.
  void LoadFromFile(const std::filesystem::path& file);
  void SaveToFile(const std::filesystem::path& file) const;

 private:
  struct TEntry {
    std::string Name;
    uint8_t Level;
  };
  std::vector<TEntry> FEntries;
};
