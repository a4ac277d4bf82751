// The last-resort reporter: what nothing else caught still leaves its two lines behind.
#include "app/crash_reporter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

#include "support/temp_dir.h"

namespace {

TEST(CrashReporter, UncaughtExceptionAndFatalSignalAreReportedOnStderrAndInTheErrorLog) {
  testing::FLAGS_gtest_death_test_style = "fast";  // the child must see this test's folder
  TTempDir dir;
  // The child works in the temporary folder, so its error.log lands there.
  EXPECT_EXIT(
      {
        if (chdir(dir.Path().c_str()) != 0) _exit(3);
        InstallCrashReporter();
        std::thread([] { throw std::runtime_error("lost chalk"); }).join();
      },
      testing::KilledBySignal(SIGABRT), "Message: lost chalk");
  std::string log = ReadFile(dir / "error.log");
  EXPECT_NE(log.find("] Message: lost chalk\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("] Address: 0x"), std::string::npos) << log;

  EXPECT_EXIT(
      {
        if (chdir(dir.Path().c_str()) != 0) _exit(3);
        InstallCrashReporter();
        raise(SIGSEGV);
      },
      testing::KilledBySignal(SIGSEGV), "Address: 0x[0-9A-F]+");
  EXPECT_NE(ReadFile(dir / "error.log").find("Message: Access violation (SIGSEGV)\r\n"), std::string::npos);
}

}  // namespace
