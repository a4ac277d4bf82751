// The save status that the operator's views show: a run of failed periodic saves keeps the time
// of its first failure and the latest reason, until a save succeeds.
#include <gtest/gtest.h>

#include "app/save_status.h"

namespace {

TEST(SaveStatus, ARunOfFailuresKeepsItsStartAndLatestReasonUntilASaveSucceeds) {
  using std::chrono::system_clock;
  const system_clock::time_point first = system_clock::from_time_t(1000), later = first + std::chrono::minutes(5);
  TSaveStatus status;
  EXPECT_FALSE(status.Failure());
  status.Failed("database or disk is full", first);
  status.Failed("disk I/O error: Read-only file system", later);
  std::optional<TSaveStatus::TFailure> failure = status.Failure();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->Since, first);
  EXPECT_EQ(failure->Reason, "disk I/O error: Read-only file system");
  EXPECT_EQ(failure->Passes, 2u);

  std::optional<TSaveStatus::TFailure> ended = status.Succeeded();
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->Since, first);
  EXPECT_FALSE(status.Failure());
  EXPECT_FALSE(status.Succeeded()) << "a second good save ends nothing";
}

}  // namespace
