/*
 * Holds the data folder, "." until set, and finds the program's folder.
 */
#include "host/program_dir.h"

namespace {
std::filesystem::path gProgramDir = ".";
}

const std::filesystem::path& ProgramDir() { return gProgramDir; }

void SetProgramDir(std::filesystem::path dir) { gProgramDir = std::move(dir); }

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // A failed link read falls back to the working folder.
  return ec ? std::filesystem::current_path() : exe.parent_path();
}
