#include "commands/move_commands.h"

#include "commands/args.h"
#include "world/field.h"
#include "world/field_list.h"
#include "world/world_env.h"

const TCommandDecl TGoToCmd::kDecl = {.ClassName = "TGoToCmd", .Parent = &TCommand::kDecl,
                                      .Name = "goto", .Category = TCommandCategory::ccMove,
                                      .Info = "指定されたfieldidのマップに移動する. 座標省略可.",
                                      .Syntax = "goto fieldid [x y]"};

void TGoToCmd::Execute(const TArgs& args) {
  if (args.Count() != 1 && args.Count() != 3) {
    CheckArgCount(args, 3);
    return;
  }
  int32_t fieldID = 0;
  if (!args.TryToInt(0, fieldID)) return;
  TChara& chara = Chara();
  const TWorldEnv& env = chara.Env();
  TFieldList* fields = chara.FieldState() == TFieldState::fsEpisode
                           ? (env.Places ? env.Places->EpisodeFields(chara) : nullptr)
                           : env.Fields;
  TField* field = fields ? fields->FindByID(fieldID) : nullptr;
  if (!field) {
    ReplyFmt(TChatTextColor::ctcRed, "未定義のフィールドです. [%d]", fieldID);
    return;
  }
  TMapPoint cell = field->MData().CenterPoint();
  if (args.Count() == 3 && !(args.TryToWord(1, cell.X) && args.TryToWord(2, cell.Y))) return;
  if (!field->MData().CanMove(cell.X, cell.Y)) {
    Reply("移動できない座標です.");
    return;
  }
  chara.StartMoveToField(fieldID, cell.X, cell.Y, TMoveMethod::mmNormal);
}
