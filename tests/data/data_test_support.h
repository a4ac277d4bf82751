// Helpers for the game-data tests: a temporary folder that is removed afterwards (and serves as
// the working directory, so "error.log" lands there), and the error lines a call writes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

class TDataTempDir {
 public:
  TDataTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "morvane-data-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    FPath = pattern;
    FOldDir = std::filesystem::current_path();
    std::filesystem::current_path(FPath);
  }
  ~TDataTempDir() {
    std::error_code ec;
    std::filesystem::current_path(FOldDir, ec);
    std::filesystem::remove_all(FPath, ec);
  }
  const std::filesystem::path& Path() const { return FPath; }

  std::filesystem::path Write(const std::string& name, std::string_view bytes) const {
    std::filesystem::path p = FPath / name;
    std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return p;
  }

 private:
  std::filesystem::path FPath;
  std::filesystem::path FOldDir;
};

// What a call wrote to the error stream (time stamps removed) and the message of the exception it
// threw, if any ("" when it returned).
struct TCapturedRun {
  std::vector<std::string> ErrorLines;
  std::string Thrown;
  bool DidThrow = false;
};

template <class F>
TCapturedRun CaptureRun(F&& action) {
  TCapturedRun run;
  testing::internal::CaptureStderr();
  try {
    action();
  } catch (const std::exception& e) {
    run.DidThrow = true;
    run.Thrown = e.what();
  }
  std::string out = testing::internal::GetCapturedStderr();
  constexpr size_t kStampSize = sizeof("[yy/mm/dd hh:nn:ss] ") - 1;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(start, end - start);
    run.ErrorLines.push_back(line.size() >= kStampSize ? line.substr(kStampSize) : line);
    start = end + 1;
  }
  return run;
}
