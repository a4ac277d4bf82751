// The bound on handler-error lines: per connection, per second for the process, and the count of
// what a full second left out; the clock is the test's.
#include <gtest/gtest.h>

#include "net/error_line_budget.h"

namespace {

using namespace std::chrono_literals;

class ErrorLineBudget : public testing::Test {
 protected:
  // Lines written for one error of the connection whose count is `lines`.
  std::vector<std::string> Error(int& lines) { return Budget.Take(lines, "error", "notice"); }
  // All lines written for `errors` errors of one connection.
  std::vector<std::string> Errors(int& lines, int errors) {
    std::vector<std::string> all;
    for (int i = 0; i < errors; ++i)
      for (std::string& line : Error(lines)) all.push_back(std::move(line));
    return all;
  }

  std::chrono::steady_clock::time_point Now{std::chrono::hours(1)};
  TErrorLineBudget Budget{[this] { return Now; }};
};

TEST_F(ErrorLineBudget, AConnectionHasItsFirstLinesThenOneNoticeThenNothing) {
  int lines = 0;
  std::vector<std::string> written;
  // One error every 100 ms: the second's bound never bites, only the connection's.
  for (int i = 0; i < 3 * TErrorLineBudget::kMaxLinesPerConnection; ++i, Now += 100ms)
    for (std::string& line : Error(lines)) written.push_back(std::move(line));
  std::vector<std::string> expected(TErrorLineBudget::kMaxLinesPerConnection, "error");
  expected.push_back("notice");
  EXPECT_EQ(written, expected);

  int other = 0;
  EXPECT_EQ(Error(other), std::vector<std::string>{"error"}) << "another connection has its own lines";
}

TEST_F(ErrorLineBudget, AllConnectionsTogetherWriteTheSecondsLinesThenTheCountLeftOut) {
  // Three connections, 20 errors each within one second: 50 lines, 10 left out.
  int a = 0, b = 0, c = 0;
  size_t written = Errors(a, 20).size() + Errors(b, 20).size();
  Now += 999ms;
  written += Errors(c, 20).size();
  EXPECT_EQ(written, size_t(TErrorLineBudget::kMaxLinesPerSecond));
  EXPECT_EQ(c, 10) << "lines left out do not count against the connection";

  Now += 1ms;  // a new second: the count comes first, once
  EXPECT_EQ(Error(c), (std::vector<std::string>{"Exceptions in 10 more messages were not logged.", "error"}));
  EXPECT_EQ(Error(c), std::vector<std::string>{"error"});

  // A second with nothing left out writes no count.
  Now += 5s;
  EXPECT_EQ(Error(a), std::vector<std::string>{"error"});
}

TEST_F(ErrorLineBudget, AConnectionPastItsBoundTakesNothingFromTheSecond) {
  int spent = 0;
  Errors(spent, TErrorLineBudget::kMaxLinesPerConnection + 1);  // its lines and the notice
  Now += 1s;
  EXPECT_TRUE(Errors(spent, 1000).empty());
  int fresh = 0;
  EXPECT_EQ(Errors(fresh, TErrorLineBudget::kMaxLinesPerConnection).size(), size_t(TErrorLineBudget::kMaxLinesPerConnection))
      << "the spent connection's errors are not counted as left out either";
  Now += 1s;
  int next = 0;
  EXPECT_EQ(Error(next), std::vector<std::string>{"error"});
}

}  // namespace
