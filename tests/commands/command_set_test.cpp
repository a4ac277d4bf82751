// The command set on the sample world, driven through the school service: the answers of command
// lines typed by a player and by a game master, money and items with their bounds, the fortune,
// monsters called onto a hunting field, moves refused outside the normal field state, the
// account commands, and a reload of the score files while two players are on.
#include <gtest/gtest.h>

#include <mutex>

#include "base/settings.h"
#include "base/text_file.h"
#include "commands/command_list.h"
#include "data/items/item_code.h"
#include "places/game_world.h"
#include "protocol/messages/npc_requests.h"
#include "services/game/world_players.h"
#include "world/accounts/chara_db.h"
#include "world/chara/chara.h"
#include "world/field/field.h"
#include "world/field/field_list.h"
#include "world/monster/monster.h"

namespace {

using namespace client;

// The ID of the hunting field that /goto 91 leads to and that the spawn test counts monsters on.
constexpr int32_t kHuntFieldID = 91;

// Fixture that adds to WorldPlayers: helpers that reach a character under the world's lock and
// helpers that run chat command lines and collect what comes back.
class CommandSet : public WorldPlayers {
 protected:
  template <class F>
  auto WithChara(const TInProcessPlayer& player, F&& use) {
    // The world's lock is held for the whole callback, and the callback's result is returned; the
    // character is looked up by ID and dereferenced at once, so the player must already be in the
    // world.
    std::lock_guard lock(World().Lock());
    return use(*World().World().Charas().TryGetByCharaID(player.CharaID()));
  }
  void MakeGM(const TInProcessPlayer& player) {
    // Raising the character's auth type opens the game masters' commands, which the default levels
    // keep at 2.
    WithChara(player, [](TChara& c) { c.SetAuthType(TAuthType::atGM); });
  }
  std::vector<TFrame> Send(TInProcessPlayer& player, const TKelPacket& request) {
    player.School->Send(request);
    // Sync gathers what the connection has received by then, so the returned frames include the
    // answers to this request.
    return Sync(player);
  }
  // The frames a command line brings to its caller.
  std::vector<TFrame> Run(TInProcessPlayer& player, const std::string& line) {
    return Send(player, TMsgGameChatReq(line));
  }
  static std::vector<std::string> Texts(const std::vector<TFrame>& frames) {
    std::vector<std::string> texts;
    // Only chat notices are kept, in the order they arrived.
    for (const TFrame& f : OfID(frames, idTMsgGameChatNtf)) texts.push_back(ReadChatNtf(f).Text);
    return texts;
  }
  std::vector<std::string> Answers(TInProcessPlayer& player, const std::string& line) { return Texts(Run(player, line)); }
  // Moves the player with a command that starts a field move, and loads the new field.
  void MoveAndLoad(TInProcessPlayer& player, const std::string& line) {
    // The command only starts the move; the helper waits for the loading notice and loads the
    // field, so the player stands on the new field before the next step.
    player.School->Send(TMsgGameChatReq(line));
    player.AwaitFieldLoading();
    player.LoadField();
  }
};

using TLines = std::vector<std::string>;

// Cases run in order on the same two characters, so later answers depend on earlier ones: the bare
// /memo after /memo 0 lists the place just noted, and the second /shout toggles back what the
// first set.
TEST_F(CommandSet, CommandLinesAnswerAsTheirRulesSay) {
  auto player = InTown("alice");
  auto gm = InTown("kanri");
  MakeGM(*gm);
  // Twelve characters, the longest nick accepted; one more character is refused.
  const std::string twelve = "あいうえおかきくけこさし";
  struct TCase {
    bool AsGM;
    std::string Line;
    TLines Answer;
  } cases[] = {
      {false, "/time 1", {"コマンドの使用権限がありません. (time)"}},
      {false, "/reload", {"コマンドの使用権限がありません. (reload)"}},
      {false, "/debug hp", {"コマンドの使用権限がありません. (debug)"}},
      {false, "/version", {"Server Version: 150830"}},
      {false, "/player", {"現在の接続人数: 2 人"}},
      {false, "/nick " + twelve, {}},
      {false, "/nick " + twelve + "す", {"自由称号として使える文字数は12文字までです."}},
      {false, "/nick a b", {"パラメータが多すぎます."}},
      {false, "/tag 8", {"名札の色は0～7の間で指定して下さい."}},
      {false, "/tag", {"パラメータの数が正しくありません."}},
      {false, "/bgm 99999", {"存在しないBGMです. (99999)"}},
      {false, "/bgm x", {}},
      {false, "/se 99999", {"存在しないSEです. (99999)"}},
      {false, "/taff 1 2", {"パラメータの数が正しくありません."}},
      {false, "/taff lots", {}},
      {false, "/coitem 10002 0", {}},
      {false, "/coitem 10002 -5", {}},
      {false, "/a two words", {"パラメータの数が正しくありません."}},
      {false, "/kuji nobody", {"存在しないキャラクターです. [nobody]"}},
      {false, "/call nobody", {"存在しないキャラクターです. [nobody]"}},
      {false, "/chase", {"パラメータの数が正しくありません."}},
      {false, "/goto 90 1", {"パラメータの数が正しくありません."}},
      {false, "/memo", {"メモした場所はありません."}},
      {false, "/memo 10", {"メモする番号を0から9の間で指定して下さい."}},
      {false, "/memo 1 2", {"パラメータの数が正しくありません."}},
      {false, "/return -1", {"移動するメモの番号を0から9の間で指定して下さい."}},
      {false, "/return 3", {"3番にはメモされていません."}},
      {false, "/return 1 2", {"パラメータの数が正しくありません."}},
      {false, "/save", {"位置を保存しました."}},
      {false, "/memo 0", {"現在の位置をメモしました."}},
      {false, "/memo", {"0: 霧山町 (124, 165)"}},
      {false, "/spawn", {"戦闘フィールド上のみ使用できます."}},
      {false, "/shout", {"シャウト: 有効"}},
      {false, "/shout", {"シャウト: 無効"}},
      {true, "/time 1", {}},
      {true, "/setvar x 5", {"未定義の変数です. [x]"}},
      {true, "/setvar x y", {"設定する値は整数値である必要があります."}},
      {true, "/getvar x", {"未定義の変数です. [x]"}},
      {true, "/delvar x", {"未定義の変数です. [x]"}},
      {true, "/kick nobody", {"存在しないキャラクターです. [nobody]"}},
      {true, "/kick kanri", {"自分自身は指定できません."}},
      {true, "/deny kanri", {"自分自身は指定できません."}},
      {true, "/allow kanri", {"自分自身は指定できません."}},
      {true, "/allow", {"パラメータの数が正しくありません."}},
      {true, "/debug interval 500", {"移動間隔を500に変更."}},
      {true, "/debug interval", {"パラメータの数が正しくありません."}},
      {true, "/debug getskill 999999", {}},
      {true, "/debug nosuch", {}},
      {true, "/debug", {}},
  };
  for (const TCase& c : cases) {
    // Each line goes to the GM or to the plain player as the case says; both stay in the town
    // throughout.
    std::vector<TFrame> frames = Run(c.AsGM ? *gm : *player, c.Line);
    // An empty answer means no chat line at all, as for a nick that is set without a reply.
    EXPECT_EQ(Texts(frames), c.Answer) << c.Line;
    // Every chat line a command sends back to its caller here uses colour 1.
    for (const TFrame& f : OfID(frames, idTMsgGameChatNtf)) EXPECT_EQ(ReadChatNtf(f).Color, 1) << c.Line;
  }
  // What the lines left behind.
  WithChara(*player, [&](TChara& c) {
    // The twelve-character nick stuck; the thirteen-character and two-word lines changed nothing.
    EXPECT_EQ(c.Nick(), twelve);
    // Neither /coitem 10002 0 nor /coitem 10002 -5 created a stack.
    EXPECT_EQ(c.CoItemList.IndexOfItemType(10002), -1) << "a count below 1 gives nothing";
    // /save stored the town, where the player was standing.
    EXPECT_EQ(c.SaveFieldId, kTownID);
  });
  WithChara(*gm, [](TChara& c) {
    // The interval set by /debug interval 500 stays on the character.
    EXPECT_EQ(c.MoveInterval, 500);
    // The GM's own kick, deny and allow were refused, so the GM is still allowed and still logged
    // in.
    EXPECT_FALSE(c.Denied);
    EXPECT_TRUE(c.CharaLogin());
    // GetValue answers null for a name with no variable.
    EXPECT_EQ(c.Variables.GetValue("x"), nullptr) << "setvar on a missing variable creates nothing";
  });
}

TEST_F(CommandSet, TaffIsBoundedAndTheNoticeCarriesTheChange) {
  auto a = InTown("alice");
  struct TCase {
    int64_t Held;
    std::string Value;
    int64_t Left;
  } cases[] = {
      {100, "-2147483648", 0},
      {9999999999999000, "2147483647", 9999999999999999},
      {500, "250", 750},
  };
  for (const TCase& c : cases) {
    // Each case starts from its own hand money, set directly under the lock.
    WithChara(*a, [&](TChara& chara) { chara.Taff = c.Held; });
    std::vector<TFrame> frames = Run(*a, "/taff " + c.Value);
    // Results are clamped to a range: 100 plus -2147483648 stops at 0, 9999999999999000 plus
    // 2147483647 stops at 9999999999999999, and 500 plus 250 gives 750.
    EXPECT_EQ(WithChara(*a, [](TChara& chara) { return chara.Taff; }), c.Left) << c.Value;
    std::vector<TFrame> money = OfID(frames, idTMsgGameUpdateHandMoneyNtf);
    ASSERT_EQ(money.size(), 1u) << c.Value;
    // The notice carries the change that was applied, not the typed value: for the first case 0 -
    // 100 = -100.
    EXPECT_EQ(BodyReader(money[0]).ReadInt64(), c.Left - c.Held) << c.Value;
    std::vector<TFrame> lines = OfID(frames, idTMsgGameChatNtf);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(ReadChatNtf(lines[0]).FormatNum, 965);
    // The chat line's argument is the typed value, even when the change was clamped.
    EXPECT_EQ(ReadChatNtf(lines[0]).Args, std::vector<std::string>{c.Value});
  }
}

TEST_F(CommandSet, ItemCommandsAddKnownTypesAndSaturateCounts) {
  auto a = InTown("alice");
  int before = WithChara(*a, [](TChara& c) { return c.BeItemList.Count(); });
  // Four words: a known equipment type twice, a word that is no number, and an unknown type; a
  // single notice lists what was added.
  std::vector<TFrame> got = OfID(Run(*a, "/beitem 110001 nosuch 999999 110001"), idTMsgGameGetItemNtf);
  ASSERT_EQ(got.size(), 1u);
  TPacketReader r = BodyReader(got[0]);
  EXPECT_EQ(r.ReadInt32(), 1);
  // The word count after the header is the number of items added, 2 here.
  ASSERT_EQ(r.ReadWord(), 2) << "unknown types and words are skipped";
  std::vector<int64_t> ids;
  for (int i = 0; i < 2; ++i) {
    // Each entry is an item code followed by a 64-bit ID; the two copies get different IDs.
    EXPECT_EQ(uint32_t(r.ReadInt32()), MakeItemCode(icEquipment, 110001));
    ids.push_back(r.ReadInt64());
  }
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_EQ(WithChara(*a, [](TChara& c) { return c.BeItemList.Count(); }), before + 2);
  // A line whose only type is unknown sends no notice at all.
  EXPECT_TRUE(OfID(Run(*a, "/beitem 999999"), idTMsgGameGetItemNtf).empty());

  // Brings the stack to 2147483000, which is 647 below the largest count.
  Run(*a, "/coitem 10002 2147483000");
  got = OfID(Run(*a, "/coitem 10002 5000"), idTMsgGameGetItemNtf);
  ASSERT_EQ(got.size(), 1u);
  r = BodyReader(got[0]);
  r.ReadInt32();
  r.ReadWord();
  EXPECT_EQ(uint32_t(r.ReadInt32()), MakeItemCode(icConsumable, 10002));
  // Of the 5000 asked for, 2147483647 - 2147483000 = 647 are added.
  EXPECT_EQ(r.ReadInt32(), 2147483647 - 2147483000) << "only what fits below the largest count";
  EXPECT_EQ(WithChara(*a, [](TChara& c) { return c.CoItemList[c.CoItemList.IndexOfItemType(10002)].Count; }),
            2147483647);
  EXPECT_TRUE(OfID(Run(*a, "/coitem 10002 1"), idTMsgGameGetItemNtf).empty()) << "nothing more fits";
  // 10002 is added by /coitem above, so /enitem refuses it and sends no notice.
  EXPECT_TRUE(OfID(Run(*a, "/enitem 10002 1"), idTMsgGameGetItemNtf).empty()) << "not an enhancement item";
}

TEST_F(CommandSet, FortuneIsTheSameAllDayAndReachesTheArea) {
  auto a = InTown("alice");
  auto b = InTown("bob");
  std::vector<TFrame> first = OfID(Run(*a, "/kuji"), idTMsgGameChatNtf);
  ASSERT_EQ(first.size(), 1u);
  TChatLine line = ReadChatNtf(first[0]);
  EXPECT_EQ(line.Color, 4) << "purple";
  EXPECT_TRUE(line.Text.starts_with("aliceさんの今日の運勢は【")) << line.Text;
  const std::vector<std::string> fortunes = {"大吉", "中吉", "小吉", "吉", "末吉", "凶", "大凶"};  // db/kuji.txt
  EXPECT_TRUE(std::any_of(fortunes.begin(), fortunes.end(), [&](const std::string& f) {
    return line.Text == "aliceさんの今日の運勢は【" + f + "】です.";
  })) << line.Text;
  // Bob, in the same town, receives the same line.
  std::vector<TFrame> seen = OfID(Sync(*b), idTMsgGameChatNtf);
  ASSERT_EQ(seen.size(), 1u) << "everyone around sees it";
  EXPECT_EQ(ReadChatNtf(seen[0]).Text, line.Text);
  // Three more draws return the same text.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Texts(Run(*a, "/kuji")), TLines{line.Text});
  // Someone else's fortune names them.
  TLines other = Texts(Run(*a, "/kuji bob"));
  ASSERT_EQ(other.size(), 1u);
  // A name given after /kuji draws for that character, and the line names them.
  EXPECT_TRUE(other[0].starts_with("bobさんの今日の運勢は【")) << other[0];
}

TEST_F(CommandSet, SpawnKeepsItsLimitsOnAHuntingField) {
  // Caps the number of monsters on one field at 40.
  Settings["FieldSpawnLimit"] = "40";
  auto gm = InTown("kanri");
  MakeGM(*gm);
  MoveAndLoad(*gm, "/goto 91");
  // Counts the hunting field's monsters under the world's lock.
  auto present = [&] {
    std::lock_guard lock(World().Lock());
    return int(World().World().Fields().FindByID(kHuntFieldID)->MonsterList().size());
  };
  // The monsters the field already has; the expected answers are derived from it.
  int before = present();
  struct TCase {
    std::string Line;
    TLines Answer;
  } refusals[] = {
      {"/spawn 1101 51", {"一度に召喚できるモンスターの数は最大 50 体です."}},
      {"/spawn 9999 5", {"存在しないモンスター定義です. (9999)"}},
      {"/spawn many", {"存在しないモンスター定義です. (36)"}},  // a word asks for kind 36, not in our world
      {"/spawn count", {"現在フィールド上に存在するモンスターの数は " + std::to_string(before) + " 体です."}},
      {"/spawn 1101 50", {"このフィールド上に召喚できるモンスターの数は残り " + std::to_string(40 - before) + " 体です."}},
  };
  // Each refusal leaves the count unchanged: with 10 already there, /spawn 1101 50 asks for more
  // than the 30 that remain.
  for (const TCase& c : refusals) EXPECT_EQ(Answers(*gm, c.Line), c.Answer) << c.Line;
  EXPECT_EQ(present(), before);

  std::vector<TFrame> frames = Run(*gm, "/spawn 1102 2");
  // Two monsters bring two spawn notices, one chat line for each and a count that is two higher.
  EXPECT_EQ(OfID(frames, idTMsgGameMonSpawnNtf).size(), 2u);
  TLines answers = Texts(frames);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(answers[0].starts_with("idMonster: "));
  EXPECT_EQ(present(), before + 2);
  std::lock_guard lock(World().Lock());
  TField& field = *World().World().Fields().FindByID(kHuntFieldID);
  // Every monster on the field, old and new, stands on a cell that the field's map lets it move
  // to.
  for (const auto& [id, monster] : field.MonsterList())
    EXPECT_TRUE(field.MData().CanMove(monster->Point().X, monster->Point().Y)) << "monster " << id;
}

TEST_F(CommandSet, MovesActOnlyOnCharactersStandingOnAField) {
  auto a = InTown("alice");
  auto b = InTown("bob");
  // Alice waits in a lobby: nobody may pull her out, and she may not move herself.
  WithChara(*a, [](TChara& c) { c.SetFieldState(TFieldState::fsLobby); });
  EXPECT_EQ(Answers(*b, "/call alice"), TLines{"指定するキャラクターはフィールド上にいる必要があります. [alice]"});
  EXPECT_EQ(Answers(*b, "/chase alice"), TLines{"指定するキャラクターはフィールド上にいる必要があります. [alice]"});
  for (const char* line : {"/chase bob", "/call bob", "/return", "/goto 91", "/save"})
    EXPECT_EQ(Answers(*a, line), TLines{"フィールド上でのみ使用できます."}) << line;
  WithChara(*a, [](TChara& c) {
    // The refused lines left her state and her field as they were.
    EXPECT_EQ(c.FieldState(), TFieldState::fsLobby);
    EXPECT_EQ(c.Field->ID(), kTownID);
  });

  // Back on the field, Bob calls her over to the hunting field he has gone to.
  WithChara(*a, [](TChara& c) { c.SetFieldState(TFieldState::fsNormal); });
  MoveAndLoad(*b, "/goto 91");
  a->School->Send(TMsgGameChatReq("/goto 90"));  // keeps her connection's frames in step
  a->AwaitFieldLoading();
  a->LoadField();
  // /call moves Alice to Bob's field and onto his point; her client sees a new field loading.
  b->School->Send(TMsgGameChatReq("/call alice"));
  a->AwaitFieldLoading();
  EXPECT_EQ(WithChara(*a, [](TChara& c) { return c.Field->ID(); }), kHuntFieldID);
  EXPECT_EQ(a->Position(), WithChara(*b, [](TChara& c) { return c.Point(); }));
}

TEST_F(CommandSet, KickDenyAndAllowActOnOthers) {
  auto gm = InTown("kanri");
  MakeGM(*gm);
  auto a = InTown("alice");
  // Deny closes the target's connection and marks the character as denied.
  EXPECT_EQ(Answers(*gm, "/deny alice"), TLines{"[alice]の接続をブロックしました."});
  EXPECT_TRUE(a->School->WaitClosed());
  EXPECT_TRUE(WithChara(*a, [](TChara& c) { return c.Denied; }));
  // Once the character is offline, kick answers that it is offline.
  EXPECT_EQ(Answers(*gm, "/kick alice"), TLines{"指定したキャラクターは現在オフラインです. [alice]"});
  // Allow works on an offline character and clears the mark.
  EXPECT_EQ(Answers(*gm, "/allow alice"), TLines{"[alice]の接続を許可しました."});
  EXPECT_FALSE(WithChara(*a, [](TChara& c) { return c.Denied; }));

  auto b = InTown("bob");
  // Kick closes an online player's connection.
  EXPECT_EQ(Answers(*gm, "/kick bob"), TLines{"[bob]の接続を強制切断しました."});
  EXPECT_TRUE(b->School->WaitClosed());
}

TEST_F(CommandSet, VariablesAreReadSetAndDeleted) {
  auto gm = InTown("kanri");
  MakeGM(*gm);
  // The variable is created directly, since /setvar refuses names that do not exist.
  WithChara(*gm, [](TChara& c) { c.Variables.Add("quest", "start"); });
  EXPECT_EQ(Answers(*gm, "/getvar quest"), TLines{"quest: start"});
  // Setting an existing variable stores 7 as an integer, which IntValue reads back.
  EXPECT_EQ(Answers(*gm, "/setvar quest 7"), TLines{"quest: 7"});
  EXPECT_EQ(WithChara(*gm, [](TChara& c) { return c.Variables.GetValue("quest")->IntValue(); }), 7);
  EXPECT_EQ(Answers(*gm, "/delvar quest"), TLines{"変数 \"quest\" を削除しました."});
  // After deletion the name is unknown again.
  EXPECT_EQ(Answers(*gm, "/getvar quest"), TLines{"未定義の変数です. [quest]"});
}

TEST_F(CommandSet, SettingAndDebugCommandsSendTheirNotices) {
  auto gm = InTown("kanri");
  MakeGM(*gm);
  int equipment = WithChara(*gm, [](TChara& c) { return c.BeItemList.Count(); });
  Sync(*gm);  // what entering the town sent
  struct TCase {
    std::string Line;
    std::vector<uint16_t> Notices;  // what the caller receives, in order, chat lines left out
  } cases[] = {
      {"/speed 9 -1", {idTMsgGameAtkMovChangeNtf}},
      {"/charge", {idTMsgGameUpdateChargePointNtf}},
      {"/charge", {}},  // already full
      {"/bgm 1", {idTMsgGameTriggerActionNtf}},
      {"/debug gradeup", {idTMsgGameGradeUpNtf}},
      {"/debug demo 3", {idTMsgGameTriggerActionNtf, idTMsgGameEpisodePlayResumeNtf}},
      {"/debug getbeitem", {idTMsgGameUpdateItemNtf}},
      {"/debug getskill 61011", {idTMsgGameNpcBuySkillAns}},
      {"/debug psvefx 1 2", {idTMsgGamePassiveEffectNtf}},
      {"/debug effect 1 2", {idTMsgGameEffectNtf}},
      {"/debug eraseobj 7", {idTMsgGameEraseObjectNtf}},
      {"/debug message 2 件名 本文", {idTMsgGameMessageNtf}},
      {"/debug attraction", {idTMsgEnterAtsNtf, idTMsgAttrEnterNtf, idTMsgGameEpisodeInfoNtf, idTMsgAttrPlayStartNtf,
                             idTMsgGamePeriodicPlayerHpInfoNtf}},
  };
  for (const TCase& c : cases) {
    std::vector<uint16_t> ids;
    for (const TFrame& f : Run(*gm, c.Line))
      if (f.ID != idTMsgGameChatNtf && f.ID != idTMsgTimeNtf) ids.push_back(f.ID);
    EXPECT_EQ(ids, c.Notices) << c.Line;
  }
  WithChara(*gm, [&](TChara& c) {
    // /speed 9 -1 is clamped: 9 becomes 2.0 and -1 becomes 0.0.
    EXPECT_EQ(c.AtkSpeedF(), 2.0f) << "bounded to 0..2";
    EXPECT_EQ(c.MoveSpeedF(), 0.0f) << "bounded to 0..5";
    // The first /charge filled the points, so the second one sent nothing.
    EXPECT_EQ(c.ChargePoint, c.ChargeMax);
    // /debug getskill 61011 appended that skill.
    EXPECT_EQ(c.SkillList.back()->ItemType, 61011);
    EXPECT_EQ(c.BeItemList.Count(), equipment) << "the test items are only shown";
  });
  Run(*gm, "/speed");
  // /speed with no parameters sets the attack speed back to the normal speed.
  WithChara(*gm, [](TChara& c) { EXPECT_EQ(c.AtkSpeedF(), c.NormalSpeedF()); });
}

// A reload with two players on the town: one inside an NPC shop, the other walking about.
TEST_F(CommandSet, ReloadReplacesTheFieldsObjectsWhilePlayersStayOn) {
  auto gm = InTown("kanri");
  MakeGM(*gm);
  auto shopper = InTown("alice");
  WithChara(*shopper, [](TChara& c) { c.Taff = 1000; });
  // Talking to NPC 102 opens a dialog; choosing its option 1 leaves Alice inside that NPC's shop.
  std::vector<TFrame> menu = Send(*shopper, TMsgGameNpcTalkReq(102));
  Send(*shopper, TMsgGameNpcDialogSelectReq(ReadNpcDialog(OfID(menu, idTMsgGameNpcDialogExResponseNtf).at(0)).DialogID, 1));
  // The number of NPCs before the reload is how many delete and create notices each player must
  // see.
  size_t npcs = WithChara(*gm, [](TChara& c) { return c.Field->NpcList.Count(); });
  ASSERT_GT(npcs, 0u);

  std::vector<TFrame> answer = Run(*gm, "/reload");
  EXPECT_EQ(Texts(answer), (TLines{"フィールドスクリプトを再読み込みしました.", "読み込みに失敗したファイル: 0"}));
  for (auto* player : {gm.get(), shopper.get()}) {
    // The GM's notices came with the answer to his own command; Alice's are gathered from her
    // connection.
    std::vector<TFrame> seen = player == gm.get() ? answer : Sync(*player);
    std::vector<uint16_t> ids = IDs(seen);
    EXPECT_EQ(OfID(seen, idTMsgGameNpcDeleteNtf).size(), npcs);
    EXPECT_EQ(OfID(seen, idTMsgGameNpcCreateNtf).size(), npcs);
    // Every NPC goes before any comes back.
    auto lastDelete = std::find(ids.rbegin(), ids.rend(), idTMsgGameNpcDeleteNtf);
    auto firstCreate = std::find(ids.begin(), ids.end(), idTMsgGameNpcCreateNtf);
    // The reverse iterator is turned into a forward index: the last delete's index must be lower
    // than the first create's index.
    EXPECT_LT(ids.rend() - lastDelete - 1, firstCreate - ids.begin());
    // Each object that is destroyed is created again.
    EXPECT_EQ(OfID(seen, idTMsgObjectDestroyNtf).size(), OfID(seen, idTMsgObjectCreateNtf).size());
  }

  // The shop of the reloaded NPC serves the next request; both players play on.
  std::vector<TNpcItemLine> lines{{MakeItemCode(icConsumable, 10002), 1}};
  // The purchase goes to the NPC created by the reload, although the shop was opened before it.
  std::vector<TFrame> bought = OfID(Send(*shopper, TMsgGameNpcBuyReq(lines)), idTMsgGameNpcBuyAns);
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_EQ(ReadNpcBuyAns(bought[0]).Lines[0].Code, MakeItemCode(icConsumable, 10002));
  EXPECT_EQ(Answers(*shopper, "/where"), TLines{"Field: [SF_KIRIYAMA] 90 (124, 165)"});
  // The GM can still talk to another NPC of the town.
  std::vector<TFrame> talk = Send(*gm, TMsgGameNpcTalkReq(101));
  EXPECT_EQ(OfID(talk, idTMsgGameNpcDialogExResponseNtf).size(), 1u);
}

TEST_F(CommandSet, ReloadLeavesAShopOpenedByTelephoneAlone) {
  auto gm = InTown("kanri");
  MakeGM(*gm);
  auto caller = InTown("alice");
  WithChara(*caller, [](TChara& c) { c.Taff = 1000; });
  // The telephone call opens a shop whose NPC the reload does not replace.
  std::vector<TFrame> menu = Send(*caller, TMsgGameSpecialPhoneCallReq(7002727));
  Send(*caller, TMsgGameNpcDialogSelectReq(ReadNpcDialog(OfID(menu, idTMsgGameNpcDialogExResponseNtf).at(0)).DialogID, 1));
  Run(*gm, "/reload");
  std::vector<TFrame> bought = OfID(Send(*caller, TMsgGameNpcBuyReq({{MakeItemCode(icConsumable, 10001), 1}})),
                                    idTMsgGameNpcBuyAns);
  ASSERT_EQ(bought.size(), 1u);
  // The purchase is served and costs money, so the shop opened by telephone survived the reload.
  EXPECT_GT(ReadNpcBuyAns(bought[0]).Total, 0) << "the telephone's NPCs are not the field's";
}

TEST_F(CommandSet, ReloadThatRemovesTheShopRefusesTheNextPurchase) {
  auto gm = InTown("kanri");
  MakeGM(*gm);
  auto shopper = InTown("alice");
  WithChara(*shopper, [](TChara& c) { c.Taff = 1000; });
  std::vector<TFrame> menu = Send(*shopper, TMsgGameNpcTalkReq(102));
  Send(*shopper, TMsgGameNpcDialogSelectReq(ReadNpcDialog(OfID(menu, idTMsgGameNpcDialogExResponseNtf).at(0)).DialogID, 1));

  // The town's people leave the score files.
  WriteFileAtomic(World().Root() / "score" / "SF_KIRIYAMA" / "people.xml", "<score/>");
  Run(*gm, "/reload");
  std::vector<TFrame> seen = Sync(*shopper);
  EXPECT_FALSE(OfID(seen, idTMsgGameNpcDeleteNtf).empty());
  std::vector<TNpcItemLine> lines{{MakeItemCode(icConsumable, 10002), 1}};
  // The purchase in the removed shop gets no answer at all.
  EXPECT_TRUE(OfID(Send(*shopper, TMsgGameNpcBuyReq(lines)), idTMsgGameNpcBuyAns).empty());
  WithChara(*shopper, [](TChara& c) {
    // No money was taken, and the character's links to the shop and to the NPC it talked to are
    // gone.
    EXPECT_EQ(c.Taff, 1000);
    EXPECT_TRUE(c.EnterShop.expired());
    EXPECT_TRUE(c.TalkNpc.expired());
  });
  EXPECT_EQ(Answers(*shopper, "/where"), TLines{"Field: [SF_KIRIYAMA] 90 (124, 165)"});
}

TEST_F(CommandSet, ReloadCountsTheFilesThatFail) {
  // A truncated XML file is placed in the town's score folder before the server starts.
  RootFiles = {{"score/SF_KIRIYAMA/zz_broken.xml", "<score><npc"}};
  auto gm = InTown("kanri");
  MakeGM(*gm);
  // The reload goes on past the broken file and reports it as one failure.
  EXPECT_EQ(Answers(*gm, "/reload"), (TLines{"フィールドスクリプトを再読み込みしました.", "読み込みに失敗したファイル: 1"}));
}

}  // namespace
