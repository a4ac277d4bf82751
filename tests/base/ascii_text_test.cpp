// Case folding and trimming of ASCII text, with Shift_JIS and UTF-8 bytes left alone.
#include "base/ascii_text.h"

#include <gtest/gtest.h>

namespace {

TEST(AsciiText, OnlyAsciiLettersChangeCase) {
  // "\x82\x60" is a full-width A in Shift_JIS; "\xC3\x89" is an accented E in UTF-8.
  EXPECT_EQ(LowerAscii("Make_\x82\x60\xC3\x89[Server]Z"), "make_\x82\x60\xC3\x89[server]z");
  EXPECT_TRUE(SameAsciiNoCase("TRUE", "true"));
  EXPECT_FALSE(SameAsciiNoCase("\xC3\x89", "\xC3\xA9"));
  EXPECT_FALSE(SameAsciiNoCase("true", "trueX"));
  EXPECT_FALSE(SameAsciiNoCase("@", "`"));  // neighbours of A and a that are not letters
  EXPECT_TRUE(StartsWithAsciiNoCase("MAKE_alice", "make_"));
  EXPECT_FALSE(StartsWithAsciiNoCase("mak", "make_"));
}

TEST(AsciiText, TrimRemovesOnlyTheGivenCharactersAtTheEnds) {
  struct Case {
    std::string_view Text, Chars, Trimmed;
  };
  for (Case c : {Case{" \tkey = a b\t ", kBlanks, "key = a b"}, Case{"\r\n value\r\n", kBlanks, "\r\n value\r\n"},
                 Case{"\r\n value\v\f", kWhiteSpace, "value"}, Case{" \t ", kBlanks, ""}, Case{"", kBlanks, ""},
                 Case{"  a  ", " ", "a"}}) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(TrimAscii(c.Text, c.Chars), c.Trimmed);
  }
}

}  // namespace
