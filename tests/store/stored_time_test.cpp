// The text form of stored date-times: written the same on every machine, old forms still read.
#include <gtest/gtest.h>

#include <cstdlib>

#include "store/stored_time.h"

namespace {

using namespace std::chrono;

TEST(StoredTime, WritesUtcIsoFormThatReadsBack) {
  TStoredTime t = sys_days{2015y / August / 30} + 7h + 5min + 9s;
  EXPECT_EQ(FormatStoredTime(t), "2015-08-30T07:05:09Z");
  EXPECT_EQ(ParseStoredTime(FormatStoredTime(t)), t);
  EXPECT_EQ(ParseStoredTime(FormatStoredTime(TStoredTime{})), TStoredTime{});
}

TEST(StoredTime, ReadsTheOldJapaneseFormAsLocalTime) {
  const char* oldZone = std::getenv("TZ");
  std::string saved = oldZone ? oldZone : "";
  setenv("TZ", "JST-9", 1);
  tzset();
  EXPECT_EQ(ParseStoredTime("2015/08/30 17:05:09"), sys_days{2015y / August / 30} + 8h + 5min + 9s);
  EXPECT_EQ(ParseStoredTime("2015/8/3 9:05"), sys_days{2015y / August / 3} + 5min);
  EXPECT_EQ(ParseStoredTime("2015/08/31"), sys_days{2015y / August / 30} + 15h);
  EXPECT_EQ(ParseStoredTime("1899/12/30"), TStoredTime{});
  if (oldZone) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
}

TEST(StoredTime, RefusesTextThatIsNoDateTime) {
  for (const char* text : {"", "yesterday", "2015-08", "2015-02-30T00:00:00Z", "2015-08-30T24:00:00Z",
                           "2015-08/30", "15/08/30", "2015/08/30 07:05:09 PM", "2015-08-30T7",
                           "2015-08-30T07:05:09+09:00"})
    EXPECT_FALSE(ParseStoredTime(text).has_value()) << text;
}

}  // namespace
