/*
 * Moves characters between fields and keeps the caller's save point and memo slots. goto picks its
 * field list by the caller's state (an episode's own fields inside an episode, the world's fields
 * otherwise) and checks the target cell; call and chase move one character to the other's field
 * and cell. save and memo record the caller's place on the character and mark it modified; return
 * reads them back and moves only to a field the world's list still holds. Every move ends in
 * StartMoveToField.
 */
#include "commands/move_commands.h"

#include "commands/args.h"
#include "world/field/field.h"
#include "world/field/field_list.h"
#include "world/world_env.h"

using enum TCommandCategory;

const TCommandDecl TGoToCmd::kDecl = {.ClassName = "TGoToCmd", .Parent = &TCommand::kDecl,
                                      .Name = "goto", .Category = ccMove,
                                      .Info = "指定されたfieldidのマップに移動する. 座標省略可.",
                                      .Syntax = "goto fieldid [x y]"};

const TCommandDecl TCallCmd::kDecl = {.ClassName = "TCallCmd", .Parent = &TCommand::kDecl,
                                      .Name = "call", .Category = ccMove,
                                      .Info = "指定した名前のキャラを自分と同じ位置に呼び寄せる.",
                                      .Syntax = "call charname"};

const TCommandDecl TChaseCmd::kDecl = {.ClassName = "TChaseCmd", .Parent = &TCommand::kDecl,
                                       .Name = "chase", .Category = ccMove,
                                       .Info = "指定した名前のキャラがいる位置に移動する.",
                                       .Syntax = "chase charname"};

const TCommandDecl TSaveCmd::kDecl = {.ClassName = "TSaveCmd", .Parent = &TCommand::kDecl,
                                      .Name = "save", .Category = ccMove,
                                      .Info = "現在位置を保存する.", .Syntax = "save"};

const TCommandDecl TReturnCmd::kDecl = {.ClassName = "TReturnCmd", .Parent = &TCommand::kDecl,
                                        .Name = "return", .Category = ccMove,
                                        .Info = "保存した位置に移動する.", .Syntax = "return"};

const TCommandDecl TMemoCmd::kDecl = {.ClassName = "TMemoCmd", .Parent = &TCommand::kDecl,
                                      .Name = "memo", .Category = ccMove,
                                      .Info = "現在位置を保存する.", .Syntax = "memo 0-9"};

namespace {

// The memo slot of argument 0, when it is a whole number 0..9.
bool MemoSlot(const TArgs& args, int32_t& slot) {
  // Checks the lower bound and kMemoPointCount, so "10" and "-1" are refused like text.
  return args.TryToInt(0, slot) && slot >= 0 && slot < kMemoPointCount;
}

}  // namespace

void TGoToCmd::Execute(const TArgs& args) {
  // One or three arguments only; any other count is handed to CheckArgCount with 3, which reports
  // it.
  if (args.Count() != 1 && args.Count() != 3) {
    CheckArgCount(args, 3);
    return;
  }
  int32_t fieldID = 0;
  if (!args.TryToInt(0, fieldID)) return;
  if (!CheckCallerOnField(true)) return;
  TChara& chara = Chara();
  const TWorldEnv& env = chara.Env();
  // Inside an episode the field comes from the caller's episode fields, when places exist;
  // otherwise from the world's fields.
  TFieldList* fields = chara.FieldState() == TFieldState::fsEpisode
                           ? (env.Places ? env.Places->EpisodeFields(chara) : nullptr)
                           : env.Fields;
  TField* field = fields ? fields->FindByID(fieldID) : nullptr;
  if (!field) {
    ReplyFmt(TChatTextColor::ctcRed, "未定義のフィールドです. [%d]", fieldID);
    return;
  }
  // The field's center is the target unless both coordinates are given.
  TMapPoint cell = field->MData().CenterPoint();
  // With three arguments, a coordinate that is not a word ends the command silently.
  if (args.Count() == 3 && !(args.TryToWord(1, cell.X) && args.TryToWord(2, cell.Y))) return;
  // A given cell or the center must be one the map lets a character stand on.
  if (!field->MData().CanMove(cell.X, cell.Y)) {
    Reply("移動できない座標です.");
    return;
  }
  chara.StartMoveToField(fieldID, cell.X, cell.Y, TMoveMethod::mmNormal);
}

void TCallCmd::Execute(const TArgs& args) {
  if (!CheckArgCount(args, 1) || !CheckCallerOnField()) return;
  // The named character must be online and on a field, or nothing moves.
  TChara* target = FindChara(args.GetItem(0), kOnline | kOnField);
  if (!target) return;
  TChara& chara = Chara();
  // The target is sent to the caller's field and cell.
  target->StartMoveToField(chara.Field->ID(), chara.Point().X, chara.Point().Y, TMoveMethod::mmNormal);
}

void TChaseCmd::Execute(const TArgs& args) {
  if (!CheckArgCount(args, 1) || !CheckCallerOnField()) return;
  TChara* target = FindChara(args.GetItem(0), kOnline | kOnField);
  if (!target) return;
  // The caller goes to the target's field and cell.
  Chara().StartMoveToField(target->Field->ID(), target->Point().X, target->Point().Y, TMoveMethod::mmNormal);
}

void TSaveCmd::Execute(const TArgs& args) {
  // Only a world field can be returned to; an episode's or a lobby's place cannot.
  if (!CheckCallerOnField()) return;
  TChara& chara = Chara();
  chara.SaveFieldId = chara.Field->ID();
  chara.SavePoint = chara.Point();
  chara.MarkModified();
  Reply("位置を保存しました.");
}

void TReturnCmd::Execute(const TArgs& args) {
  if (args.Count() > 1) {
    CheckArgCount(args, 1);
    return;
  }
  TChara& chara = Chara();
  // Without an argument the save point is the destination; a slot argument replaces it with that
  // memo.
  int32_t fieldID = chara.SaveFieldId;
  TMapPoint cell = chara.SavePoint;
  if (args.Count() == 1) {
    int32_t slot = 0;
    // The slot is checked before the caller's field, so a bad slot is reported wherever the caller
    // stands.
    if (!MemoSlot(args, slot)) {
      Reply("移動するメモの番号を0から9の間で指定して下さい.");
      return;
    }
    const TMemoPoint& memo = chara.MemoPoints[size_t(slot)];
    // A slot counts only when it is marked available and holds a field.
    if (!memo.Available || !memo.Field) {
      ReplyFmt(TChatTextColor::ctcRed, "%d番にはメモされていません.", slot);
      return;
    }
    fieldID = memo.Field->ID();
    cell = memo.Point;
  }
  if (!CheckCallerOnField()) return;
  // Only the world's field list is searched, so a recorded field the world no longer holds is
  // refused.
  if (!chara.Env().Fields || !chara.Env().Fields->FindByID(fieldID)) {
    ReplyFmt(TChatTextColor::ctcRed, "未定義のフィールドです. [%d]", fieldID);
    return;
  }
  chara.StartMoveToField(fieldID, cell.X, cell.Y, TMoveMethod::mmNormal);
}

void TMemoCmd::Execute(const TArgs& args) {
  TChara& chara = Chara();
  if (args.Count() == 0) {
    bool any = false;
    // Lists every filled slot by number, name and cell; empty slots are skipped.
    for (size_t slot = 0; slot < chara.MemoPoints.size(); ++slot) {
      const TMemoPoint& memo = chara.MemoPoints[slot];
      if (!memo.Available || !memo.Field) continue;
      ReplyFmt(TChatTextColor::ctcRed, "%d: %s (%d, %d)", int(slot), memo.Field->Name(), memo.Point.X, memo.Point.Y);
      any = true;
    }
    if (!any) Reply("メモした場所はありません.");
    return;
  }
  if (!CheckArgCount(args, 1)) return;
  int32_t slot = 0;
  if (!MemoSlot(args, slot)) {
    Reply("メモする番号を0から9の間で指定して下さい.");
    return;
  }
  // Town and hunting fields only, and only standing on them (not from a lobby or a room).
  const std::string code = chara.Field ? chara.Field->Code() : std::string();
  // Needs the normal field state and a field code starting with SF or HF; without a field the code
  // is empty and fails.
  if (chara.FieldState() != TFieldState::fsNormal || !(code.starts_with("SF") || code.starts_with("HF"))) {
    Reply("この場所はメモできません.");
    return;
  }
  // The slot keeps the field itself, so return reads its ID when it is used.
  chara.MemoPoints[size_t(slot)] = {true, chara.Field, chara.Point()};
  chara.MarkModified();
  Reply("現在の位置をメモしました.");
}
