/*
 * Chat commands. The two announcements and the whisper build their text from the items, and shout
 * flips a flag on the caller's character. Items split at every blank, so the text of a, an and wis
 * must be one word; more words fail the exact count check.
 */
#include "commands/chat_commands.h"

#include "commands/args.h"
#include "protocol/messages/chat_packets.h"

using enum TCommandCategory;

const TCommandDecl TAnnounceCmd::kDecl = {.ClassName = "TAnnounceCmd", .Parent = &TCommand::kDecl,
                                          .Name = "a", .Category = ccChat,
                                          .Info = "アナウンス(チャット欄と上部にメッセージ).", .Syntax = "a text"};

const TCommandDecl TAnnounceWithNameCmd::kDecl = {.ClassName = "TAnnounceWithNameCmd", .Parent = &TCommand::kDecl,
                                                  .Name = "an", .Category = ccChat,
                                                  .Info = "名前付きアナウンス.", .Syntax = "an text"};

const TCommandDecl TWisCmd::kDecl = {.ClassName = "TWisCmd", .Parent = &TCommand::kDecl,
                                     .Name = "wis", .Category = ccChat,
                                     .Info = "指定した名前のキャラにだけ見えるメッセージを送る.",
                                     .Syntax = "wis charname text"};

const TCommandDecl TShoutCmd::kDecl = {.ClassName = "TShoutCmd", .Parent = &TCommand::kDecl,
                                       .Name = "shout", .Category = ccChat,
                                       .Info = "チャットの到達範囲を切り替える.", .Syntax = "shout"};

void TAnnounceCmd::Execute(const TArgs& args) {
  if (!CheckArgCount(args, 1)) return;
  Caller()->AnnounceToService(args.GetItem(0));
}

void TAnnounceWithNameCmd::Execute(const TArgs& args) {
  if (!CheckArgCount(args, 1)) return;
  // The caller's name and "> " are put before the text.
  Caller()->AnnounceToService(Chara().Name + "> " + args.GetItem(0));
}

void TWisCmd::Execute(const TArgs& args) {
  if (!CheckArgCount(args, 2)) return;
  // FindChara is used rather than FindOtherChara, so a character may whisper to itself; the target
  // must be logged in.
  TChara* target = FindChara(args.GetItem(0), kOnline);
  if (!target) return;
  const std::string& text = args.GetItem(1);
  // The caller's copy goes out before the target's, both in blue.
  Reply("(To " + target->Name + ")> " + text, TChatTextColor::ctcBlue);
  target->SendPacket(MakePacket<TMsgGameChatNtf>("(From " + Chara().Name + ")> " + text, TChatTextColor::ctcBlue));
}

void TShoutCmd::Execute(const TArgs& args) {
  // Any argument is refused and leaves the setting unchanged.
  if (args.Count() > 0) {
    Reply("パラメータは不要です.");
    return;
  }
  TChara& chara = Chara();
  chara.Shout = !chara.Shout;
  Reply(chara.Shout ? "シャウト: 有効" : "シャウト: 無効");
}
