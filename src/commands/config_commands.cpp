/*
 * Runs the setting commands of the caller: each Execute reads its arguments through TArgs, rejects
 * bad or out-of-range values, then changes the caller's character or the world clock, or sends a
 * music or sound notice back to the caller alone. Tag and nick changes are followed by
 * MarkModified, and a speed change is announced to the area around the character. Of the
 * declarations here, only time sets a Level, atGM. Two local helpers turn a speed argument into a
 * bounded factor and count the UTF-8 characters of a nick.
 */
#include "commands/config_commands.h"

#include <algorithm>
#include <cmath>

#include "commands/args.h"
#include "places/game_world.h"
#include "protocol/messages/field_packets.h"
#include "protocol/messages/trigger_action_packets.h"

using enum TCommandCategory;

const TCommandDecl TSpeedCmd::kDecl = {.ClassName = "TSpeedCmd", .Parent = &TCommand::kDecl,
                                       .Name = "speed", .Category = ccConfig,
                                       .Info = "攻撃スピードと移動スピードを変更する. 省略で元に戻す.",
                                       .Syntax = "speed [atkSpeed movSpeed]"};

const TCommandDecl TTimeCmd::kDecl = {.ClassName = "TTimeCmd", .Parent = &TCommand::kDecl,
                                      .Name = "time", .Category = ccConfig,
                                      .Info = "ゲーム内時間を変更する. 0～2が昼, 3が夜となる.",
                                      .Syntax = "time clock", .Level = TAuthType::atGM};

const TCommandDecl TTagCmd::kDecl = {.ClassName = "TTagCmd", .Parent = &TCommand::kDecl,
                                     .Name = "tag", .Category = ccConfig,
                                     .Info = "名札の色を変更する.", .Syntax = "tag [num]"};

const TCommandDecl TBgmCmd::kDecl = {.ClassName = "TBgmCmd", .Parent = &TCommand::kDecl,
                                     .Name = "bgm", .Category = ccConfig,
                                     .Info = "BGMを変更する.", .Syntax = "bgm [num]"};

const TCommandDecl TSeCmd::kDecl = {.ClassName = "TSeCmd", .Parent = &TCommand::kDecl,
                                    .Name = "se", .Category = ccConfig,
                                    .Info = "SEを鳴らす.", .Syntax = "se [num]"};

const TCommandDecl TNickCmd::kDecl = {.ClassName = "TNickCmd", .Parent = &TCommand::kDecl,
                                      .Name = "nick", .Category = ccConfig,
                                      .Info = "自由称号を設定する. 省略で非表示.", .Syntax = "nick [text]"};

namespace {

// Upper bounds of the attack and move factors; the lower bound is 0 for both.
constexpr float kMaxAtkSpeedF = 2;
constexpr float kMaxMoveSpeedF = 5;
// Counted in characters, not bytes, so twelve Japanese characters of three bytes each still fit.
constexpr size_t kMaxNickChars = 12;

// The argument as a factor within 0..max, or the fallback when it is missing or not a number.
float SpeedFactor(const TArgs& args, int index, float fallback, float max) {
  float value = 0;
  // NaN is replaced because std::clamp would hand it back unchanged.
  if (!args.TryToFloat(index, value) || std::isnan(value)) value = fallback;
  // With max 2, an argument of 3.5 becomes 2 and -1 becomes 0; the fallback is clamped the same
  // way.
  return std::clamp(value, 0.0f, max);
}

// Characters of a UTF-8 text (every byte that does not continue a sequence starts one).
size_t CharCount(const std::string& text) {
  // "あ" is the bytes E3 81 82; only E3 lacks the 10xxxxxx pattern, so it counts as one character.
  return size_t(std::count_if(text.begin(), text.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
}

}  // namespace

void TSpeedCmd::Execute(const TArgs& args) {
  TChara& chara = Chara();
  // The normal speed stands in for each missing argument on its own, so "speed 1.5" sets attack to
  // 1.5 and puts move back to normal.
  float normal = chara.NormalSpeedF();
  chara.SetSpeedFactors(SpeedFactor(args, 0, normal, kMaxAtkSpeedF), SpeedFactor(args, 1, normal, kMaxMoveSpeedF));
  // The notice reads the factors back from the character, so it carries the values the character
  // now holds.
  chara.SendPacketToArea(MakePacket<TMsgGameAtkMovChangeNtf>(chara.ID, chara.AtkSpeedF(), chara.MoveSpeedF()), nullptr);
}

void TTimeCmd::Execute(const TArgs& args) {
  if (!CheckArgCount(args, 1)) return;
  int32_t clock = 0;
  // A non-number or a clock outside 0..3 ends the command with no reply, unlike tag.
  if (!args.TryToInt(0, clock) || clock < 0 || clock > 3) return;
  World().SetWorldTime(uint8_t(clock));
}

void TTagCmd::Execute(const TArgs& args) {
  if (!CheckArgCount(args, 1)) return;
  int32_t tag = 0;
  if (!args.TryToInt(0, tag) || tag < 0 || tag > 7) {
    Reply("名札の色は0～7の間で指定して下さい.");
    return;
  }
  // Only 0..7 gets here; MarkModified follows so the new tag is stored with the character.
  Chara().SetTagType(tag);
  Chara().MarkModified();
}

void TBgmCmd::Execute(const TArgs& args) {
  if (!CheckArgCount(args, 1)) return;
  int32_t number = 0;
  if (!args.TryToInt(0, number)) return;
  // The number must be in the world's BGM list; the trigger notice then goes to the caller only.
  if (!World().Data().BgmList.Contains(number)) {
    ReplyFmt(TChatTextColor::ctcRed, "存在しないBGMです. (%d)", number);
    return;
  }
  Caller()->ReplyPacket(TMsgGameTriggerActionNtf::CreateBGM(number));
}

void TSeCmd::Execute(const TArgs& args) {
  if (!CheckArgCount(args, 1)) return;
  int32_t number = 0;
  if (!args.TryToInt(0, number)) return;
  if (!World().Data().SoundList.Contains(number)) {
    ReplyFmt(TChatTextColor::ctcRed, "存在しないSEです. (%d)", number);
    return;
  }
  Caller()->ReplyPacket(TMsgGameTriggerActionNtf::CreateSE(number));
}

void TNickCmd::Execute(const TArgs& args) {
  if (args.Count() > 1) {
    Reply("パラメータが多すぎます.");
    return;
  }
  std::string nick = args.ToStrDef(0, "");
  // Checked on characters, not on the string's byte size; with no argument the text is empty and
  // passes.
  if (CharCount(nick) > kMaxNickChars) {
    Reply("自由称号として使える文字数は12文字までです.");
    return;
  }
  Chara().SetNick(nick);
  Chara().MarkModified();
}
