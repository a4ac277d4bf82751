#include "commands/info_commands.h"

#include "base/version.h"
#include "commands/command_list.h"
#include "world/field.h"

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

void TListCmd::Execute(const TArgs& args) {
  for (TCommand* command : Owner().List()) {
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
