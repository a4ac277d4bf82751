// The operator's console around the log lines: the window title (the frame-time gauge), the
// start-up banner and the in-place percentage of the warm-up. Terminal escape codes are written
// only when standard output is a terminal. Main thread only.
#pragma once

#include <string>

bool StdoutIsTerminal();
void SetConsoleTitle(const std::string& title);
// The coloured start-up banner; one of its lines is `title`.
void PrintBanner(const std::string& title);
// Replaces the last four characters of the current console line with `text`.
void OverwriteTail(const std::string& text);
// Writes raw text to the console (no time stamp), flushed.
void ConsoleWrite(const std::string& text);
