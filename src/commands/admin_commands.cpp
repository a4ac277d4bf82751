/*
 * Game-master commands. Each body returns at once when a base-class helper returns null or false,
 * because that helper has already sent the red failure line. Kick, allow and deny act on another
 * character named by the single argument. The variable commands act on the caller's own script
 * variables. Kick and deny end connections through DisconnectQuietly, so a failed disconnect
 * cannot stop the command after its log line.
 */
#include "commands/admin_commands.h"

#include "base/log.h"
#include "commands/args.h"
#include "places/game_world.h"

const TCommandDecl TReloadCmd::kDecl = {.ClassName = "TReloadCmd", .Parent = &TCommandAdmin::kDecl,
                                        .Name = "reload", .Info = "スコアを再読み込みする.", .Syntax = "reload"};

const TCommandDecl TKickCmd::kDecl = {.ClassName = "TKickCmd", .Parent = &TCommandAdmin::kDecl, .Name = "kick",
                                      .Info = "指定した名前のキャラの接続を切断する.", .Syntax = "kick charname"};

const TCommandDecl TAllowCmd::kDecl = {.ClassName = "TAllowCmd", .Parent = &TCommandAdmin::kDecl, .Name = "allow",
                                       .Info = "指定した名前のキャラの接続を許可する.", .Syntax = "allow charname"};

const TCommandDecl TDenyCmd::kDecl = {.ClassName = "TDenyCmd", .Parent = &TCommandAdmin::kDecl, .Name = "deny",
                                      .Info = "指定した名前のキャラの接続をブロックする.", .Syntax = "deny charname"};

const TCommandDecl TGetVarCmd::kDecl = {.ClassName = "TGetVarCmd", .Parent = &TCommandAdmin::kDecl,
                                        .Name = "getvar", .Info = "指定した変数の値を表示する.",
                                        .Syntax = "getvar varname"};

const TCommandDecl TSetVarCmd::kDecl = {.ClassName = "TSetVarCmd", .Parent = &TCommandAdmin::kDecl,
                                        .Name = "setvar", .Info = "指定した変数に任意の値を設定する.",
                                        .Syntax = "setvar varname value"};

const TCommandDecl TDelVarCmd::kDecl = {.ClassName = "TDelVarCmd", .Parent = &TCommandAdmin::kDecl,
                                        .Name = "delvar", .Info = "指定した変数を削除する.",
                                        .Syntax = "delvar varname"};

namespace {

// Ends the character's connections; a failure to do so leaves it connected and is only logged.
void DisconnectQuietly(TChara& chara) {
  // Only std::exception is caught. The error goes to the log and the command carries on to its
  // reply as if the disconnect had worked.
  try {
    chara.Disconnect();
  } catch (const std::exception& e) {
    LogErrorFormat("Command: 切断に失敗しました. [%s] (%s)", chara.Name, e.what());
  }
}

}  // namespace

void TReloadCmd::Execute(const TArgs& args) {
  // ReloadScores returns the number of files that failed. That count is logged with the caller's
  // name and sent back on a second red line, even when it is 0.
  int failed = World().ReloadScores();
  LogFormat("Command: %sがスコアを再読み込みしました (失敗 %d)", Chara().Name, failed);
  Reply("フィールドスクリプトを再読み込みしました.");
  ReplyFmt(TChatTextColor::ctcRed, "読み込みに失敗したファイル: %d", failed);
}

void TKickCmd::Execute(const TArgs& args) {
  // With kOnline, an offline or unknown name, a wrong argument count or the caller's own name each
  // end here, with the reply already sent.
  TChara* target = FindOtherChara(args, kOnline);
  if (!target) return;
  LogFormat("Command: %sが[%s]の接続を切断しました", Chara().Name, target->Name);
  DisconnectQuietly(*target);
  ReplyFmt(TChatTextColor::ctcRed, "[%s]の接続を強制切断しました.", target->Name);
}

void TAllowCmd::Execute(const TArgs& args) {
  // Flags 0, so the flag changes whether or not the target is logged in.
  TChara* target = FindOtherChara(args, 0);
  if (!target) return;
  target->Denied = false;
  target->MarkModified();
  LogFormat("Command: %sが[%s]の接続を許可しました", Chara().Name, target->Name);
  ReplyFmt(TChatTextColor::ctcRed, "[%s]の接続を許可しました.", target->Name);
}

void TDenyCmd::Execute(const TArgs& args) {
  TChara* target = FindOtherChara(args, 0);
  if (!target) return;
  // Denied is set and marked modified before the disconnect, so it stays set even when the
  // disconnect fails and is only logged.
  target->Denied = true;
  target->MarkModified();
  LogFormat("Command: %sが[%s]の接続をブロックしました", Chara().Name, target->Name);
  DisconnectQuietly(*target);
  ReplyFmt(TChatTextColor::ctcRed, "[%s]の接続をブロックしました.", target->Name);
}

void TGetVarCmd::Execute(const TArgs& args) {
  if (!CheckArgCount(args, 1)) return;
  // The lookup is on the caller's own variables, never on another character's.
  const std::string& name = args.GetItem(0);
  if (TScriptValue* value = Chara().Variables.GetValue(name))
    ReplyFmt(TChatTextColor::ctcRed, "%s: %s", name, value->StrValue());
  else
    ReplyFmt(TChatTextColor::ctcRed, "未定義の変数です. [%s]", name);
}

void TSetVarCmd::Execute(const TArgs& args) {
  if (!CheckArgCount(args, 2)) return;
  const std::string& name = args.GetItem(0);
  int32_t number = 0;
  // The value must be a whole number that fits in int32. "abc" or "3.5" is refused before the
  // variable is even looked up.
  if (!args.TryToInt(1, number)) {
    Reply("設定する値は整数値である必要があります.");
    return;
  }
  // Only an existing variable can be set; this command never creates one.
  TScriptValue* value = Chara().Variables.GetValue(name);
  if (!value) {
    ReplyFmt(TChatTextColor::ctcRed, "未定義の変数です. [%s]", name);
    return;
  }
  value->SetInt(number);
  Chara().MarkModified();
  ReplyFmt(TChatTextColor::ctcRed, "%s: %s", name, value->StrValue());
}

void TDelVarCmd::Execute(const TArgs& args) {
  if (!CheckArgCount(args, 1)) return;
  const std::string& name = args.GetItem(0);
  // Existence is checked first, so an unknown name gets a reply instead of a silent Delete.
  if (!Chara().Variables.GetValue(name)) {
    ReplyFmt(TChatTextColor::ctcRed, "未定義の変数です. [%s]", name);
    return;
  }
  Chara().Variables.Delete(name);
  Chara().MarkModified();
  ReplyFmt(TChatTextColor::ctcRed, "変数 \"%s\" を削除しました.", name);
}
