#include "base/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

std::optional<std::vector<std::string>> ReadTextLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::string> lines;
  std::string line;
  // A final line without a line end is still returned, and an empty file gives an empty list
  // rather than nothing.
  while (std::getline(in, line)) {
    // Binary mode keeps the CR of CR LF, which is removed here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

void WriteFileAtomic(const std::filesystem::path& file, std::string_view content, mode_t mode) {
  auto fail = [&](const char* what) {
    throw std::runtime_error(std::string(what) + " " + file.string() + ": " + std::strerror(errno));
  };
  if (file.has_parent_path()) {
    std::error_code ec;
    // A failure here is reported by the open below.
    std::filesystem::create_directories(file.parent_path(), ec);
  }
  std::filesystem::path temp = file;
  temp += ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) fail("cannot create");
  // The umask may have narrowed the bits, and an old temporary file keeps its own; set them.
  ::fchmod(fd, mode);
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    // A write cut short by a signal is retried. A short write advances p and writes the rest.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int saved = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      errno = saved;
      fail("cannot write");
    }
    p += n;
    left -= size_t(n);
  }
  // fsync comes before rename so the data is on disk before the name points to it.
  if (::fsync(fd) != 0 || ::close(fd) != 0) fail("cannot write");
  if (::rename(temp.c_str(), file.c_str()) != 0) fail("cannot replace");
}
