/*
 * Finds the program file's folder through /proc/self/exe, or uses the working directory when that
 * link cannot be read.
 */
#include "app/program_dir.h"

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : exe.parent_path();
}
