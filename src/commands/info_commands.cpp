/*
 * Runs the information commands: list walks the commands of the owning TCommandList, version,
 * where and player answer the caller in red, and kuji draws a fortune. For kuji, the day of the
 * year and the character's ID seed a private generator that picks a line from the fortune list;
 * the line and the name are put into the world's kuji template, and the text goes to the area
 * around the caller.
 */
#include "commands/info_commands.h"

#include <ctime>
#include <random>

#include "base/settings.h"
#include "base/version.h"
#include "commands/args.h"
#include "commands/command_list.h"
#include "commands/fortune_list.h"
#include "places/game_world.h"
#include "world/field/field.h"

using enum TCommandCategory;

const TCommandDecl TListCmd::kDecl = {.ClassName = "TListCmd", .Parent = &TCommand::kDecl,
                                      .Name = "list", .Category = ccInfo, .Visible = false,
                                      .Info = "コマンドの一覧を表示する.", .Syntax = "list"};

const TCommandDecl TVersionCmd::kDecl = {.ClassName = "TVersionCmd", .Parent = &TCommand::kDecl,
                                         .Name = "version", .Category = ccInfo,
                                         .Info = "サーバのバージョンを表示する.", .Syntax = "version"};

const TCommandDecl TWhereCmd::kDecl = {.ClassName = "TWhereCmd", .Parent = &TCommand::kDecl,
                                       .Name = "where", .Category = ccInfo,
                                       .Info = "現在位置を表示する.", .Syntax = "where"};

const TCommandDecl TPlayerCmd::kDecl = {.ClassName = "TPlayerCmd", .Parent = &TCommand::kDecl,
                                        .Name = "player", .Category = ccInfo,
                                        .Info = "現在の接続人数を表示する.", .Syntax = "player"};

const TCommandDecl TKujiCmd::kDecl = {.ClassName = "TKujiCmd", .Parent = &TCommand::kDecl,
                                      .Name = "kuji", .Category = ccInfo,
                                      .Info = "おみくじを引く. 任意キャラの指定も可.", .Syntax = "kuji [charname]"};

namespace {

// The search resumes after the inserted text, so a replacement that itself holds `from` is not
// expanded again.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The day of the year, 1..366, by the local date.
int DayOfYear() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // Uses the POSIX localtime_r; tm_yday runs 0..365, so the result is 1..366.
  localtime_r(&now, &local);
  return local.tm_yday + 1;
}

}  // namespace

void TKujiCmd::Execute(const TArgs& args) {
  TChara* target = &Chara();
  // With a name given, the target becomes that character; when FindChara finds none the command
  // ends here.
  if (args.Count() > 0 && !(target = FindChara(args.GetItem(0), 0))) return;
  // A generator of its own, seeded by the day and the character: the same line all day long,
  // and the world's random source goes on undisturbed.
  const std::vector<std::string>& entries = Owner().Fortunes().Entries();
  // On day 45, character ID 1000 seeds 1045, so every draw that day gives the same line; the same
  // day number next year gives it again.
  std::mt19937 draw(uint32_t(DayOfYear() + target->ID));
  // The list is never empty, since TFortuneList::Load falls back to its default entry.
  const std::string& result = entries[draw() % entries.size()];
  std::string text = World().Settings().KujiTemplate;
  ReplaceAll(text, "[[NAME]]", target->Name);
  ReplaceAll(text, "[[RESULT]]", result);
  // Sent from the caller's position even when the named target is somewhere else.
  Chara().SendPacketToArea(MakePacket<TMsgGameChatNtf>(text, TChatTextColor::ctcPurple), nullptr);
}

void TListCmd::Execute(const TArgs& args) {
  for (TCommand* command : Owner().List()) {
    // Commands marked not visible, list itself among them, and those the caller may not use are
    // left out.
    if (!command->Visible() || !command->IsUsable(*Caller())) continue;
    Reply("/" + command->Syntax());
    Reply("　" + command->Info());  // indented by one full-width space
  }
}

void TVersionCmd::Execute(const TArgs& args) {
  ReplyFmt(TChatTextColor::ctcRed, "Server Version: %d", kBuildNumber);
}

void TWhereCmd::Execute(const TArgs& args) {
  TChara& chara = Chara();
  if (!chara.Field) return;
  ReplyFmt(TChatTextColor::ctcRed, "Field: [%s] %d (%d, %d)", chara.Field->Code(), chara.Field->ID(),
           chara.Point().X, chara.Point().Y);
}

void TPlayerCmd::Execute(const TArgs& args) {
  ReplyFmt(TChatTextColor::ctcRed, "現在の接続人数: %d 人", Caller()->ServicePlayerCount());
}
