// The permission file of the operator commands.
#include "commands/command_list.h"

#include <gtest/gtest.h>

#include "base/code_page.h"
#include "base/settings.h"
#include "commands/command.h"
#include "commands/fortune_list.h"
#include "places/game_world.h"
#include "support/temp_dir.h"

namespace {

// A command list over an empty world: the permission file needs nothing of it.
struct TEmptyWorld {
  TGlobalLock Lock;
  TSettings Settings;
  TSteadyClock Clock;
  // The world is built from the three members above, which are declared first so that they exist
  // before it; the null argument is passed as it stands.
  TGameWorld World{Lock, Settings, nullptr, Clock};
};

TEST(CommandList, PermissionFileAdjustsValidLevelsAndIsRewrittenClean) {
  TTempDir dir;
  auto file = dir / "save" / "Cmd.txt";
  // Five lines, one per case: a raised valid level, a level above the range, a value that is no
  // number, a name no command has, and another raised valid level.
  WriteFile(file, "spawn=1\r\ntime=3\r\nkick=x\r\nbogus=1\r\nlist=2\r\n");
  TEmptyWorld empty;
  TCommandList list(empty.World);
  list.LoadFromFile(file);
  // spawn and list are 0 by default (see the next test), so the file's 1 and 2 both take effect;
  // time and kick keep their default 2.
  EXPECT_EQ(list.Level("spawn"), 1);
  EXPECT_EQ(list.Level("list"), 2);
  EXPECT_EQ(list.Level("time"), 2) << "level 3 leaves the default";
  EXPECT_EQ(list.Level("kick"), 2) << "a non-number leaves the default";
  // A name that no command has answers -1 rather than a level.
  EXPECT_EQ(list.Level("bogus"), -1);

  // Loading rewrites the file straight away, so reading it back shows what was kept.
  std::string written = ReadFile(file);
  EXPECT_NE(written.find("spawn=1\r\n"), std::string::npos);
  // The refused time=3 is written back as the default 2.
  EXPECT_NE(written.find("time=2\r\n"), std::string::npos);
  EXPECT_NE(written.find("beitem=0\r\n"), std::string::npos) << "commands missing from the file appear";
  // Names that match no command are dropped from the rewritten file.
  EXPECT_EQ(written.find("bogus"), std::string::npos);
}

TEST(CommandList, MissingFileIsWrittenWithDefaults) {
  TTempDir dir;
  TEmptyWorld empty;
  TCommandList list(empty.World);
  // No file is written to the temporary directory first, so the load finds none and writes the
  // defaults.
  list.LoadFromFile(dir / "save" / "Cmd.txt");
  // Every command in registration order: game masters' commands at 2, the rest open to all.
  std::string expected;
  for (const char* name : {"list", "version", "where", "player", "kuji", "speed"}) expected += std::string(name) + "=0\r\n";
  expected += "time=2\r\n";
  for (const char* name : {"tag", "bgm", "se", "nick", "beitem", "coitem", "enitem", "taff", "goto", "call", "chase",
                           "save", "return", "memo", "a", "an", "wis", "shout", "charge", "spawn"})
    expected += std::string(name) + "=0\r\n";
  for (const char* name : {"reload", "kick", "allow", "deny", "getvar", "setvar", "delvar", "debug"})
    expected += std::string(name) + "=2\r\n";
  // An exact comparison, so the order and the CRLF line ends are part of the format.
  EXPECT_EQ(ReadFile(dir / "save" / "Cmd.txt"), expected);
}

TEST(CommandList, DeclarationsFollowTheClassLine) {
  TEmptyWorld empty;
  TCommandList list(empty.World);
  // Find's result is used without a check, so this test requires both names to be registered.
  TCommand* kick = list.Find("kick");
  EXPECT_EQ(kick->Category(), TCommandCategory::ccAdmin) << "inherited from the administration class";
  EXPECT_FALSE(kick->Visible());
  TCommand* spawn = list.Find("spawn");
  EXPECT_EQ(spawn->Category(), TCommandCategory::ccBattle);
  EXPECT_FALSE(spawn->Visible()) << "declared on the command itself";
  EXPECT_EQ(spawn->DefaultLevel(), TAuthType::atNone) << "inherited from the base class";
  EXPECT_EQ(list.Find("an")->Syntax(), "an text");
}

// Three loads on one object: a missing file, two lines with a blank line between them, and a file
// that is only a line break.
TEST(FortuneList, ReadsCodePage932LinesOrFallsBackToOneEntry) {
  TTempDir dir;
  TFortuneList fortunes;
  fortunes.Load(dir / "kuji.txt");
  EXPECT_EQ(fortunes.Entries(), std::vector<std::string>{TFortuneList::kDefaultEntry});

  // The file is written in code page 932; the blank line is dropped and the entries compare equal
  // to the UTF-8 literals.
  WriteFile(dir / "kuji.txt", Utf8ToCp932("吉\r\n\r\n凶\r\n"));
  fortunes.Load(dir / "kuji.txt");
  EXPECT_EQ(fortunes.Entries(), (std::vector<std::string>{"吉", "凶"}));

  WriteFile(dir / "kuji.txt", "\r\n");
  fortunes.Load(dir / "kuji.txt");
  // A file holding only a line break gives one entry rather than none; only the count is checked.
  EXPECT_EQ(fortunes.Entries().size(), 1u) << "an empty file would leave nothing to draw";
}

}  // namespace
