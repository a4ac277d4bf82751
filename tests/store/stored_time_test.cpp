// The text form of stored date-times: written the same on every machine, old forms still read.
#include <gtest/gtest.h>

#include "store/stored_time.h"

namespace {

using namespace std::chrono;

TEST(StoredTime, WritesAFixedFormThatReadsBack) {
  local_seconds t = local_days{2015y / August / 30} + 7h + 5min + 9s;
  EXPECT_EQ(FormatStoredTime(t), "2015-08-30 07:05:09");
  EXPECT_EQ(ParseStoredTime(FormatStoredTime(t)), t);
}

TEST(StoredTime, ReadsTheOldJapaneseForm) {
  EXPECT_EQ(ParseStoredTime("2015/08/30 17:05:09"),
            local_days{2015y / August / 30} + 17h + 5min + 9s);
  EXPECT_EQ(ParseStoredTime("2015/8/3 7:05"), local_days{2015y / August / 3} + 7h + 5min);
  EXPECT_EQ(ParseStoredTime("1899/12/30"), local_days{1899y / December / 30});
}

TEST(StoredTime, RefusesTextThatIsNoDateTime) {
  for (const char* text : {"", "yesterday", "2015-08", "2015-02-30 00:00:00", "2015-08-30 24:00:00",
                           "2015-08/30", "15/08/30", "2015-08-30 07:05:09 PM", "2015-08-30 7"})
    EXPECT_FALSE(ParseStoredTime(text).has_value()) << text;
}

}  // namespace
