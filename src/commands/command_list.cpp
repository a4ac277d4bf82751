#include "commands/command_list.h"

#include <charconv>
#include <functional>
#include <stdexcept>

#include "commands/chat_commands.h"
#include "commands/config_commands.h"
#include "commands/info_commands.h"
#include "commands/move_commands.h"
#include "base/text_file.h"
#include "world/game_world.h"

namespace {

using TFactory = std::function<std::unique_ptr<TCommand>()>;

// One entry of the registry: a command class, or the name and default level of a command whose
// body comes later.
struct TRegistration {
  TFactory Create;
  const char* PlannedName = nullptr;
  TAuthType PlannedLevel = TAuthType::atNone;
};

template <class TCmd>
TRegistration Built() {
  return {[] { return std::unique_ptr<TCommand>(new TCmd()); }};
}

TRegistration Planned(const char* name, TAuthType level = TAuthType::atNone) {
  return {nullptr, name, level};
}

// The command classes in registration order: the order of the list command's output.
const std::vector<TRegistration>& Registry() {
  constexpr TAuthType kGM = TAuthType::atGM;
  static const std::vector<TRegistration> registry = {
      Built<TListCmd>(),      Built<TVersionCmd>(),   Built<TWhereCmd>(),   Built<TPlayerCmd>(),
      Planned("kuji"),        Planned("speed"),       Built<TTimeCmd>(),    Planned("tag"),
      Planned("bgm"),         Planned("se"),          Planned("nick"),      Planned("beitem"),
      Planned("coitem"),      Planned("enitem"),      Planned("taff"),      Built<TGoToCmd>(),
      Planned("call"),        Planned("chase"),       Planned("save"),      Planned("return"),
      Planned("memo"),        Planned("a"),           Planned("an"),        Built<TWisCmd>(),
      Built<TShoutCmd>(),     Planned("charge"),      Planned("spawn"),     Planned("reload", kGM),
      Planned("kick", kGM),   Planned("allow", kGM),  Planned("deny", kGM), Planned("getvar", kGM),
      Planned("setvar", kGM), Planned("delvar", kGM), Planned("debug", kGM),
  };
  return registry;
}

}  // namespace

TCommandList::TCommandList(TGameWorld& world) : FWorld(world) {
  for (const TRegistration& r : Registry()) {
    if (r.Create) {
      Add(r.Create());
    } else {
      if (Level(r.PlannedName) >= 0) throw std::runtime_error(std::string("command registered twice: ") + r.PlannedName);
      FPlanned.push_back({r.PlannedName, r.PlannedLevel});
      FNames.push_back(r.PlannedName);
    }
  }
}

TCommandList::~TCommandList() = default;

void TCommandList::Add(std::unique_ptr<TCommand> command) {
  std::string name = command->Name();
  if (Level(name) >= 0) throw std::runtime_error("command registered twice: " + name);
  command->SetOwner(this);
  FList.push_back(command.get());
  FNames.push_back(name);
  FDict.emplace(name, std::move(command));
}

TCommand* TCommandList::Find(std::string_view name) const {
  auto it = FDict.find(name);
  return it == FDict.end() ? nullptr : it->second.get();
}

int TCommandList::Level(std::string_view name) const {
  if (TCommand* command = Find(name)) return int(command->GetLevel());
  for (const TPlanned& p : FPlanned)
    if (p.Name == name) return int(p.Level);
  return -1;
}

void TCommandList::SetLevel(std::string_view name, TAuthType level) {
  if (TCommand* command = Find(name)) command->SetLevel(level);
  for (TPlanned& p : FPlanned)
    if (p.Name == name) p.Level = level;
}

void TCommandList::DispatchCommand(ICommandCaller& caller, std::string_view line) {
  FWorld.Lock().AssertHeld();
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
  if (!std::filesystem::exists(file)) SaveToFile(file);
  if (auto lines = ReadTextLines(file)) {
    for (const std::string& line : *lines) {
      size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      std::string_view name(line.data(), eq);
      std::string_view value(line.data() + eq + 1, line.size() - eq - 1);
      int level = -1;
      auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), level);
      if (ec != std::errc() || p != value.data() + value.size() || level < 0 || level > kMaxLevel) continue;
      SetLevel(name, TAuthType(level));
    }
  }
  SaveToFile(file);
}

void TCommandList::SaveToFile(const std::filesystem::path& file) const {
  std::string out;
  for (const std::string& name : FNames) out += name + "=" + std::to_string(Level(name)) + "\r\n";
  WriteFileAtomic(file, out);
}
