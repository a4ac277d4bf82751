// TTempDir: a fresh directory under the system's temporary folder, removed with its contents
// when the object goes. For tests that read and write files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  const std::filesystem::path& Path() const { return FPath; }
  std::filesystem::path operator/(const std::string& name) const { return FPath / name; }

 private:
  std::filesystem::path FPath;
};

// Reads a whole file as bytes ("" when it does not exist).
std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& content);
// The entries of a folder, sorted by name.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder);
