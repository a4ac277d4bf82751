/*
 * Writes the operator's console on standard output: raw text flushed at once and, only on a
 * terminal, the title and cursor escape sequences and a coloured banner.
 */
#include "app/console.h"

#include <unistd.h>

#include <cstdio>

bool StdoutIsTerminal() {
  // Asked once: the first call from any function below fixes the answer for the rest of the
  // process.
  static const bool terminal = isatty(STDOUT_FILENO) == 1;
  return terminal;
}

void ConsoleWrite(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void SetConsoleTitle(const std::string& title) {
  if (StdoutIsTerminal()) ConsoleWrite("\x1b]0;" + title + "\x07");
}

void OverwriteTail(const std::string& text) {
  // ESC [4D moves the cursor four columns back, so text overwrites the line's last four
  // characters, e.g. " 42%" becomes "100%".
  if (StdoutIsTerminal()) ConsoleWrite("\x1b[4D" + text);
}

void PrintBanner(const std::string& title) {
  // A school bell over a stone gate, in the colours of the sample world's crest.
  static const char* const kArt[] = {
      R"(            _|_             )",
      R"(           (___)            )",
      R"(     ______/___\______      )",
      R"(    |  __   | |   __  |     )",
      R"(    | |  |  |_|  |  | |     )",
      R"(    |_|__|_______|__|_|     )",
  };
  bool colour = StdoutIsTerminal();
  std::string out;
  for (const char* line : kArt) out += std::string(colour ? "\x1b[1;36m" : "") + line + "\n";
  out += std::string(colour ? "\x1b[1;33m" : "") + "    " + title + "\n";
  out += std::string(colour ? "\x1b[0;37m" : "") + "    the school that never closes\n";
  if (colour) out += "\x1b[0m";  // plain grey text on black again
  out += "\n";
  ConsoleWrite(out);
}
