#include "commands/config_commands.h"

#include "commands/args.h"
#include "world/game_world.h"

const TCommandDecl TTimeCmd::kDecl = {.ClassName = "TTimeCmd", .Parent = &TCommand::kDecl,
                                      .Name = "time", .Category = TCommandCategory::ccConfig,
                                      .Info = "ゲーム内時間を変更する. 0～2が昼, 3が夜となる.",
                                      .Syntax = "time clock", .Level = TAuthType::atGM};

void TTimeCmd::Execute(const TArgs& args) {
  if (!CheckArgCount(args, 1)) return;
  int32_t clock = 0;
  if (!args.TryToInt(0, clock) || clock < 0 || clock > 3) return;
  World().SetWorldTime(uint8_t(clock));
}
