/*
 * Builds one instance of each command class from a static list of factories. It indexes them by
 * name in a map and keeps their registration order in a vector of non-owning pointers.
 * DispatchCommand parses the line into the one shared TArgs, finds the command, checks its level
 * and runs it. LoadFromFile adjusts levels from a text file and then rewrites the file.
 */
#include "commands/command_list.h"

#include <charconv>
#include <stdexcept>

#include "base/text_file.h"
#include "commands/admin_commands.h"
#include "commands/battle_commands.h"
#include "commands/chat_commands.h"
#include "commands/config_commands.h"
#include "commands/debug_command.h"
#include "commands/fortune_list.h"
#include "commands/info_commands.h"
#include "commands/item_commands.h"
#include "commands/move_commands.h"
#include "places/game_world.h"

namespace {

using TFactory = std::unique_ptr<TCommand> (*)();

template <class TCmd>
TFactory Built() {
  // A lambda without captures converts to the plain function pointer TFactory.
  return [] { return std::unique_ptr<TCommand>(new TCmd()); };
}

// The command classes in registration order: the order of the list command's output.
const std::vector<TFactory>& Registry() {
  static const std::vector<TFactory> registry = {
      Built<TListCmd>(),   Built<TVersionCmd>(),  Built<TWhereCmd>(),   Built<TPlayerCmd>(),
      Built<TKujiCmd>(),   Built<TSpeedCmd>(),    Built<TTimeCmd>(),    Built<TTagCmd>(),
      Built<TBgmCmd>(),    Built<TSeCmd>(),       Built<TNickCmd>(),    Built<TBeItemCmd>(),
      Built<TCoItemCmd>(), Built<TEnItemCmd>(),   Built<TTaffCmd>(),    Built<TGoToCmd>(),
      Built<TCallCmd>(),   Built<TChaseCmd>(),    Built<TSaveCmd>(),    Built<TReturnCmd>(),
      Built<TMemoCmd>(),   Built<TAnnounceCmd>(), Built<TAnnounceWithNameCmd>(),
      Built<TWisCmd>(),    Built<TShoutCmd>(),    Built<TChargeCmd>(),  Built<TSpawnCmd>(),
      Built<TReloadCmd>(), Built<TKickCmd>(),     Built<TAllowCmd>(),   Built<TDenyCmd>(),
      Built<TGetVarCmd>(), Built<TSetVarCmd>(),   Built<TDelVarCmd>(),  Built<TDebugCmd>(),
  };
  return registry;
}

}  // namespace

TCommandList::TCommandList(TGameWorld& world, const TFortuneList* fortunes) : FWorld(world), FFortunes(fortunes) {
  for (TFactory create : Registry()) Add(create());
}

TCommandList::~TCommandList() = default;

void TCommandList::Add(std::unique_ptr<TCommand> command) {
  // The name is read before the move below. A class without a Name throws here, and a repeated
  // name throws before anything is stored.
  std::string name = command->Name();
  if (Find(name)) throw std::runtime_error("command registered twice: " + name);
  command->SetOwner(this);
  // The raw pointer is taken before ownership moves into FDict; it stays valid because the map
  // owns the same object.
  FList.push_back(command.get());
  FDict.emplace(name, std::move(command));
}

TCommand* TCommandList::Find(std::string_view name) const {
  // std::less<> lets a string_view be looked up without building a std::string.
  auto it = FDict.find(name);
  return it == FDict.end() ? nullptr : it->second.get();
}

int TCommandList::Level(std::string_view name) const {
  TCommand* command = Find(name);
  return command ? int(command->GetLevel()) : -1;
}

void TCommandList::SetLevel(std::string_view name, TAuthType level) {
  // Unknown names are ignored, which is how file lines naming no command are skipped.
  if (TCommand* command = Find(name)) command->SetLevel(level);
}

const TFortuneList& TCommandList::Fortunes() const {
  static const TFortuneList kDefault;
  return FFortunes ? *FFortunes : kDefault;
}

void TCommandList::DispatchCommand(ICommandCaller& caller, std::string_view line) {
  FWorld.Lock().AssertHeld();
  // FArgs is overwritten by each dispatch, so the args a command receives are valid only during
  // its Execute. The name is lower-cased, so "/SPAWN" finds spawn.
  FArgs.SetCommandLine(line);
  TCommand* command = Find(FArgs.Name());
  if (!command) {
    caller.ReplyPacket(MakePacket<TMsgGameChatNtf>(
        fmt::sprintf("存在しないコマンドです. (%s)", FArgs.Name()), TChatTextColor::ctcRed));
    return;
  }
  if (!command->IsUsable(caller)) {
    caller.ReplyPacket(MakePacket<TMsgGameChatNtf>(
        fmt::sprintf("コマンドの使用権限がありません. (%s)", FArgs.Name()), TChatTextColor::ctcRed));
    return;
  }
  command->SetCaller(&caller);
  command->Execute(FArgs);
}

void TCommandList::LoadFromFile(const std::filesystem::path& file) {
  // A missing file is first written with the current levels.
  if (!std::filesystem::exists(file)) SaveToFile(file);
  if (auto lines = ReadTextLines(file)) {
    for (const std::string& line : *lines) {
      size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      // The line splits at its first '='. The name is neither trimmed nor lower-cased, so "Kick=1"
      // names no command.
      std::string_view name(line.data(), eq);
      std::string_view value(line.data() + eq + 1, line.size() - eq - 1);
      int level = -1;
      auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), level);
      // Example: "kick=1" sets level 1. "kick=3", "kick=1x" and "kick= 1" are skipped, the last
      // because from_chars does not skip blanks.
      if (ec != std::errc() || p != value.data() + value.size() || level < 0 || level > kMaxLevel) continue;
      SetLevel(name, TAuthType(level));
    }
  }
  // The file is rewritten even when reading failed.
  SaveToFile(file);
}

void TCommandList::SaveToFile(const std::filesystem::path& file) const {
  std::string out;
  // One "name=level" line per command in registration order, each ending in CRLF.
  for (const TCommand* command : FList) out += command->Name() + "=" + std::to_string(int(command->GetLevel())) + "\r\n";
  WriteFileAtomic(file, out);
}
