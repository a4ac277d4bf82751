// Splitting a chat command line into its name and items, and reading items as numbers.
#include "commands/args.h"

#include <gtest/gtest.h>

namespace {

// A case holds the text after the slash, the lower-cased name and every item in order.
struct TSplitCase {
  const char* Line;
  const char* Name;
  std::vector<std::string> Items;
};

// Each single blank ends an item, so a trailing blank leaves one empty item and a doubled blank
// puts an empty item first. Only the name is lower-cased; "Two" stays as it is.
TEST(Args, SplitsAtEverySingleBlankAndLowerCasesOnlyTheName) {
  const TSplitCase cases[] = {
      {"Beitem 1 Two", "beitem", {"1", "Two"}},
      {"kuji ", "kuji", {""}},            // a trailing blank is one empty item
      {"wis  bob hi", "wis", {"", "bob", "hi"}},  // two blanks shift the positions
      {"", "", {}},                       // "/" alone
      {"LIST", "list", {}},
  };
  TArgs args;
  // One TArgs is reused, so each SetCommandLine must replace everything the previous line set.
  for (const TSplitCase& c : cases) {
    args.SetCommandLine(c.Line);
    EXPECT_EQ(args.Name(), c.Name) << c.Line;
    ASSERT_EQ(args.Count(), int(c.Items.size())) << c.Line;
    for (int i = 0; i < args.Count(); ++i) EXPECT_EQ(args.GetItem(i), c.Items[i]) << c.Line;
  }
  EXPECT_EQ(args.GetItem(5), "") << "out of range reads empty";
}

TEST(Args, NumbersMustBeWholeAndInRange) {
  TArgs args;
  // The items after "x" are 0:"12" through 8:"2.5", so indices 9 and 10 are past the end.
  args.SetCommandLine("x 12 -7 +3 1.5 abc 99999999999 65537 -1 2.5");
  int32_t v = 0;
  EXPECT_TRUE(args.TryToInt(0, v));
  EXPECT_EQ(v, 12);
  EXPECT_TRUE(args.TryToInt(1, v));
  EXPECT_EQ(v, -7);
  EXPECT_TRUE(args.TryToInt(2, v));
  EXPECT_EQ(v, 3);
  EXPECT_FALSE(args.TryToInt(3, v));
  EXPECT_FALSE(args.TryToInt(4, v));
  EXPECT_FALSE(args.TryToInt(5, v)) << "does not fit 32 bits";
  EXPECT_FALSE(args.TryToInt(10, v)) << "no such item";
  EXPECT_EQ(args.ToIntDef(4, 36), 36);

  uint16_t w = 0;
  // 65537 keeps its low 16 bits as 1, and -1 becomes 65535, so TryToWord wraps out-of-range
  // numbers rather than refusing them.
  EXPECT_TRUE(args.TryToWord(6, w));
  EXPECT_EQ(w, 1) << "keeps the low 16 bits";
  EXPECT_TRUE(args.TryToWord(7, w));
  EXPECT_EQ(w, 65535);

  float f = 0;
  EXPECT_TRUE(args.TryToFloat(8, f));
  EXPECT_FLOAT_EQ(f, 2.5f);
  // "abc" fails as a float as well. Each Def form returns its default where the matching Try form
  // fails.
  EXPECT_FALSE(args.TryToFloat(4, f));
  EXPECT_FLOAT_EQ(args.ToFloatDef(4, 1.0f), 1.0f);
  // Index 9 is past the last item, so the default is returned.
  EXPECT_EQ(args.ToStrDef(9, "none"), "none");
}

}  // namespace
