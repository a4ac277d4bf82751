// A shell command run to its end for a test, with what it wrote on standard output. Blocking;
// the calling test's thread.
#pragma once

#include <string>

struct TShellRun {
  int Code;  // the exit code, -1 when it did not exit normally
  std::string Output;
};

TShellRun RunShell(const std::string& command);
