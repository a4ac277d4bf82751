// A failing periodic save shows in the metrics and on the status page, with its reason and since
// when, until a pass succeeds.
#include <gtest/gtest.h>

#include <chrono>

#include "app/metrics_text.h"
#include "app/status_json.h"

namespace {

TEST(MonitorText, AFailingPeriodicSaveShowsWithItsReasonUntilASaveSucceeds) {
  TMonitorSnapshot snapshot;
  EXPECT_NE(FormatMetrics(snapshot).find("\nmorvane_save_last_failed 0\n"), std::string::npos);
  EXPECT_NE(FormatStatusJson(snapshot).find(R"("last_save_failed":false,"save_failure":null)"), std::string::npos);

  TSaveStatus status;
  status.Failed("database or disk is full \"save\"", std::chrono::system_clock::time_point(std::chrono::seconds(1700000000)));
  status.Failed("database or disk is full \"save\"", std::chrono::system_clock::time_point(std::chrono::seconds(1700000010)));
  snapshot.SaveFailure = status.Failure();
  EXPECT_NE(FormatMetrics(snapshot).find("\nmorvane_save_last_failed 1\n"), std::string::npos);
  EXPECT_NE(FormatStatusJson(snapshot).find(
                R"("last_save_failed":true,"save_failure":{"since":1700000000,"reason":"database or disk is full \"save\"","passes":2})"),
            std::string::npos)
      << FormatStatusJson(snapshot);
}

}  // namespace
