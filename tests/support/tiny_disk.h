// TTinyDisk: a small filesystem of its own (tmpfs) mounted over a folder, for the tests of a full
// disk, filled and freed on demand and unmounted when the object goes. Mounting needs root:
// Mounted() tells whether it worked, so a test can skip elsewhere. One test thread uses it.
#pragma once

#include <cstddef>
#include <filesystem>

class TTinyDisk {
 public:
  TTinyDisk(std::filesystem::path folder, size_t bytes);
  ~TTinyDisk();
  TTinyDisk(const TTinyDisk&) = delete;
  TTinyDisk& operator=(const TTinyDisk&) = delete;

  bool Mounted() const { return FMounted; }
  // Writes a file until no byte is left; Free removes it.
  void Fill();
  void Free();

 private:
  std::filesystem::path FFolder;
  bool FMounted = false;
};
