/*
 * Behaviour shared by all command classes. Declared properties are resolved by walking the
 * TCommandDecl Parent chain to the nearest declaration. The helpers give command bodies the
 * caller's character, the owning list, the world and red reply lines. The caller and owner are set
 * from outside, SetCaller before each dispatch and SetOwner at registration, and the accessors
 * that need them throw when they are missing.
 */
#include "commands/command.h"

#include <stdexcept>

#include "commands/args.h"
#include "commands/command_list.h"
#include "places/game_world.h"
#include "world/accounts/chara_db.h"

// This root declares Level, Category and Visible, so every chain ending here finds defaults for
// them. It declares no Name, so each command must declare its own.
const TCommandDecl TCommand::kDecl = {.ClassName = "TCommand",
                                      .Category = TCommandCategory::ccNone,
                                      .Visible = true,
                                      .Level = TAuthType::atNone};

const TCommandDecl TCommandAdmin::kDecl = {.ClassName = "TCommandAdmin",
                                           .Parent = &TCommand::kDecl,
                                           .Category = TCommandCategory::ccAdmin,
                                           .Visible = false,
                                           .Level = TAuthType::atGM};

// The level is fixed from the nearest declared Level; TKickCmd declares none and takes atGM from
// TCommandAdmin. SetLevel may override it later, while DefaultLevel still reads the declaration.
TCommand::TCommand(const TCommandDecl& decl) : FDecl(&decl) {
  for (const TCommandDecl* d = FDecl; d; d = d->Parent)
    if (d->Level) {
      FLevel = *d->Level;
      return;
    }
  throw std::runtime_error("デフォルト権限が設定されていません.");
}

template <typename T>
T TCommand::Lookup(std::optional<T> TCommandDecl::*field, T fallback) const {
  for (const TCommandDecl* d = FDecl; d; d = d->Parent)
    if (d->*field) return *(d->*field);
  return fallback;
}

const char* TCommand::LookupText(const char* TCommandDecl::*field) const {
  for (const TCommandDecl* d = FDecl; d; d = d->Parent)
    if (d->*field) return d->*field;
  return nullptr;
}

std::string TCommand::Name() const {
  const char* name = LookupText(&TCommandDecl::Name);
  if (!name) throw std::runtime_error(fmt::sprintf("コマンド名が指定されていません. (%s)", FDecl->ClassName));
  return name;
}

TCommandCategory TCommand::Category() const {
  return Lookup(&TCommandDecl::Category, TCommandCategory::ccNone);
}

bool TCommand::Visible() const { return Lookup(&TCommandDecl::Visible, false); }

std::string TCommand::Info() const {
  const char* text = LookupText(&TCommandDecl::Info);
  return text ? text : "No info.";
}

std::string TCommand::Syntax() const {
  const char* text = LookupText(&TCommandDecl::Syntax);
  return text ? text : "No syntax info.";
}

TAuthType TCommand::DefaultLevel() const { return Lookup(&TCommandDecl::Level, TAuthType::atNone); }

bool TCommand::IsUsable(const ICommandCaller& caller) const {
  TChara* chara = caller.CallerChara();
  // A caller without a character is never allowed. DispatchCommand checks this before Execute, so
  // Chara() succeeds inside a body.
  return chara && chara->AuthType() >= GetLevel();
}

TChara& TCommand::Chara() const {
  TChara* chara = FCaller ? FCaller->CallerChara() : nullptr;
  if (!chara) throw std::runtime_error("command without a caller");
  return *chara;
}

TCommandList& TCommand::Owner() const {
  if (!FOwner) throw std::runtime_error("command without a list");
  return *FOwner;
}

TGameWorld& TCommand::World() const { return Owner().World(); }

void TCommand::Reply(const std::string& text, TChatTextColor color) const {
  // FCaller is used unchecked, so SetCaller must have run first.
  FCaller->ReplyPacket(MakePacket<TMsgGameChatNtf>(text, color));
}

bool TCommand::CheckArgCount(const TArgs& args, int n) const {
  if (args.Count() == n) return true;
  Reply("パラメータの数が正しくありません.");
  return false;
}

bool TCommand::CheckCallerOnField(bool inEpisode) const {
  TChara& chara = Chara();
  TFieldState state = chara.FieldState();
  if (chara.Field && (state == TFieldState::fsNormal || (inEpisode && state == TFieldState::fsEpisode))) return true;
  Reply("フィールド上でのみ使用できます.");
  return false;
}

TChara* TCommand::FindChara(const std::string& name, int flags) const {
  TCharaDB& db = World().Charas();
  int index = db.IndexOfCharaName(name);
  // Checks run in order: existence, then kOnline, then kOnField, each with its own red line.
  if (index < 0) {
    ReplyFmt(TChatTextColor::ctcRed, "存在しないキャラクターです. [%s]", name);
    return nullptr;
  }
  TChara& found = db[size_t(index)];
  if ((flags & kOnline) && !found.CharaLogin()) {
    ReplyFmt(TChatTextColor::ctcRed, "指定したキャラクターは現在オフラインです. [%s]", name);
    return nullptr;
  }
  if ((flags & kOnField) && !(found.FieldState() == TFieldState::fsNormal && found.Field)) {
    ReplyFmt(TChatTextColor::ctcRed, "指定するキャラクターはフィールド上にいる必要があります. [%s]", name);
    return nullptr;
  }
  return &found;
}

TChara* TCommandAdmin::FindOtherChara(const TArgs& args, int flags) const {
  if (!CheckArgCount(args, 1)) return nullptr;
  TChara* target = FindChara(args.GetItem(0), flags);
  // A failed FindChara gives null, which never equals the caller, so null is returned with only
  // FindChara's reply.
  if (target == &Chara()) {
    Reply("自分自身は指定できません.");
    return nullptr;
  }
  return target;
}
