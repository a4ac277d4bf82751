// Phone numbers: unique numbers with the chosen ending, kept across restarts.
#include "app/tel_numbers.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

// Issue returns the ending itself the first time and adds 10000 for each later number with that
// ending: 1234 gives 1234, then 11234. A load of the saved file carries the count on, so the third
// 1234 is 21234 and the second 0 is 10000.
TEST(TelNumbers, SameEndingGivesNextNumberAlsoAfterRestart) {
  TTempDir dir;
  TTelNumbers first;
  EXPECT_EQ(first.Issue(1234), 1234u);
  EXPECT_EQ(first.Issue(1234), 11234u);
  EXPECT_EQ(first.Issue(0), 0u);
  first.Save(dir / "save" / "TelNumber.txt");

  std::string text = ReadFile(dir / "save" / "TelNumber.txt");
  // The file holds one newline-ended line per counter, kCount of them.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), TTelNumbers::kCount);

  TTelNumbers restarted;
  restarted.Load(dir / "save" / "TelNumber.txt");
  EXPECT_EQ(restarted.Issue(1234), 21234u);
  EXPECT_EQ(restarted.Issue(0), 10000u);
  EXPECT_EQ(restarted.Issue(9999), 9999u);
}

// IssueSaved writes the file after issuing, so a fresh instance that loads it already counts 1234
// as used.
TEST(TelNumbers, IssueSavedKeepsTheFileUpToDateAndGivesNothingWhenItCannotWrite) {
  TTempDir dir;
  TTelNumbers issuer;
  EXPECT_EQ(issuer.IssueSaved(1234, dir / "TelNumber.txt"), 1234u);
  TTelNumbers afterCrash;
  afterCrash.Load(dir / "TelNumber.txt");
  EXPECT_EQ(afterCrash.Issue(1234), 11234u);

  // A folder at the file's path makes the write fail. IssueSaved then throws and leaves the
  // counter untouched, so the next Issue(1234) still gives 11234.
  std::filesystem::create_directories(dir / "blocked");  // a folder where the file should be
  EXPECT_THROW(issuer.IssueSaved(1234, dir / "blocked"), std::runtime_error);
  EXPECT_EQ(issuer.Issue(1234), 11234u) << "the failed issue used nothing up";
}

// Endings run from 0 to 9999.
TEST(TelNumbers, EndingAbove9999IsRefused) {
  TTelNumbers t;
  EXPECT_THROW(t.Issue(10000), std::runtime_error);
}

// Line i is the counter for ending i. "2" makes ending 0 give 20000, "x" reads 0, "3" makes ending
// 2 give 30002, and the absent fourth line leaves ending 3 at 0. CRLF endings are read as well.
TEST(TelNumbers, ShortOrDamagedFileReadsWhatItCan) {
  TTempDir dir;
  WriteFile(dir / "TelNumber.txt", "2\r\nx\r\n3");
  TTelNumbers t;
  t.Load(dir / "TelNumber.txt");
  EXPECT_EQ(t.Issue(0), 20000u);
  EXPECT_EQ(t.Issue(1), 1u) << "a line that is not a number reads as 0";
  EXPECT_EQ(t.Issue(2), 30002u);
  EXPECT_EQ(t.Issue(3), 3u) << "missing lines leave their counters at 0";
}

}  // namespace
