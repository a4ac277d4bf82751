/*
 * Puts a size-limited tmpfs over a test folder so that a test can produce a full disk on demand:
 * Fill writes one filler file until the kernel reports no space, and Free deletes it. If the mount
 * fails, FMounted stays false and the destructor leaves the folder alone.
 */
#include "support/tiny_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr const char* kFiller = ".filler";

}  // namespace

TTinyDisk::TTinyDisk(std::filesystem::path folder, size_t bytes) : FFolder(std::move(folder)) {
  std::filesystem::create_directories(FFolder);
  std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  // Mounting needs privileges; a failure is only recorded in FMounted and never throws, so the
  // caller must check Mounted().
  FMounted = ::mount("morvane-test", FFolder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

TTinyDisk::~TTinyDisk() {
  // Detached, so a file still open (a server killed by the test) does not keep it mounted.
  if (FMounted) ::umount2(FFolder.c_str(), MNT_DETACH);
}

void TTinyDisk::Fill() {
  // O_APPEND lets a second Fill add to the same filler, and O_CLOEXEC keeps the descriptor out of
  // a server forked while it is open.
  int fd = ::open((FFolder / kFiller).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create the filler file");
  std::vector<char> block(65536, 'f');
  ssize_t written;
  // Keeps writing while bytes go through, and retries a write interrupted by a signal, until one
  // fails or writes nothing.
  while ((written = ::write(fd, block.data(), block.size())) > 0 || (written < 0 && errno == EINTR)) {
  }
  // errno is saved before close, which could change it.
  int error = errno;
  ::close(fd);
  // Only ENOSPC counts as a full disk; any other stop is reported as a failure.
  if (error != ENOSPC) throw std::runtime_error("the filler stopped before the disk was full");
}

// Removing a filler that is not there returns without error, so Free may run before Fill or twice.
void TTinyDisk::Free() { std::filesystem::remove(FFolder / kFiller); }
