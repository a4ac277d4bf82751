// Chat commands, driven in one process: the "/" hand-over, unknown names, permission levels
// from the defaults and from save/Cmd.txt, and the first commands.
#include <gtest/gtest.h>

#include "services/game/world_players.h"

namespace {

using namespace client;

using CommandDispatch = WorldPlayers;

// The chat lines a player receives for one command line.
std::vector<TChatLine> Command(TInProcessPlayer& player, const std::string& line) {
  player.School->Send(TMsgGameChatReq(line));
  std::vector<TChatLine> lines;
  for (const TFrame& f : OfID(WorldPlayers::SyncOn(*player.School), idTMsgGameChatNtf))
    lines.push_back(ReadChatNtf(f));
  return lines;
}

std::vector<std::string> Texts(const std::vector<TChatLine>& lines) {
  std::vector<std::string> texts;
  for (const TChatLine& l : lines) texts.push_back(l.Text);
  return texts;
}

TEST_F(CommandDispatch, UnknownNamesAndMissingPermissionAreAnsweredInRed) {
  auto a = InTown("alice");
  struct TCase {
    const char* Line;
    const char* Answer;
  } cases[] = {
      {"/nosuch 1 2", "存在しないコマンドです. (nosuch)"},
      {"/", "存在しないコマンドです. ()"},
      {"/TIME 1", "コマンドの使用権限がありません. (time)"},  // lower-cased, then refused
      {"/wis", "パラメータの数が正しくありません."},
      {"/wis nobody hi", "存在しないキャラクターです. [nobody]"},
      {"/shout x", "パラメータは不要です."},
      {"/goto 12345", "未定義のフィールドです. [12345]"},
      {"/goto 90 1", "パラメータの数が正しくありません."},
      {"/goto 90 124 152", "移動できない座標です."},
  };
  for (const TCase& c : cases) {
    std::vector<TChatLine> lines = Command(*a, c.Line);
    ASSERT_EQ(lines.size(), 1u) << c.Line;
    EXPECT_EQ(lines[0].Text, c.Answer) << c.Line;
    EXPECT_EQ(lines[0].Color, 1) << c.Line;
    EXPECT_EQ(lines[0].SpeakerID, -1) << c.Line;
  }
}

TEST_F(CommandDispatch, LevelsFromTheCommandFileApply) {
  // The file lets players change the world clock, a game masters' command by default.
  RootFiles = {{"save/Cmd.txt", "time=0\r\n"}};
  auto a = InTown("alice");
  a->School->Send(TMsgGameChatReq("/time 2"));
  auto notice = a->School->ReceiveUntil(idTMsgWorldTimeNtf);
  ASSERT_TRUE(notice) << "the clock changed for everybody in the school world";
  TPacketReader r = BodyReader(*notice);
  EXPECT_EQ(r.ReadByte(), 1) << "season of a change";
  EXPECT_EQ(r.ReadByte(), 2);
}

TEST_F(CommandDispatch, WhisperListAndWhere) {
  auto a = InTown("alice");
  auto b = InTown("bob");
  EXPECT_EQ(Texts(Command(*a, "/wis bob やあ")), std::vector<std::string>{"(To bob)> やあ"});
  std::vector<TFrame> whispers = OfID(Sync(*b), idTMsgGameChatNtf);
  ASSERT_EQ(whispers.size(), 1u);
  EXPECT_EQ(ReadChatNtf(whispers[0]).Text, "(From alice)> やあ");
  EXPECT_EQ(ReadChatNtf(whispers[0]).Color, 2);

  EXPECT_EQ(Texts(Command(*a, "/where")), std::vector<std::string>{"Field: [SF_KIRIYAMA] 90 (124, 165)"});
  // The list shows what a player may use and is shown: time (game masters) and list are not.
  std::vector<std::string> listed = Texts(Command(*a, "/list"));
  EXPECT_NE(std::find(listed.begin(), listed.end(), "/wis charname text"), listed.end());
  EXPECT_NE(std::find(listed.begin(), listed.end(), "　現在位置を表示する."), listed.end());
  EXPECT_EQ(std::find(listed.begin(), listed.end(), "/time clock"), listed.end());
  EXPECT_EQ(std::find(listed.begin(), listed.end(), "/list"), listed.end());
}

}  // namespace
