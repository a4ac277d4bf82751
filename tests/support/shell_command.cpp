/*
 * Runs a shell command to its end, collecting its standard output and exit status.
 */
#include "support/shell_command.h"

#include <sys/wait.h>

#include <cstdio>
#include <stdexcept>

TShellRun RunShell(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("popen failed");
  std::string output;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  int status = pclose(pipe);
  // pclose returns a wait status, decoded here; -1 covers a signal death.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}
