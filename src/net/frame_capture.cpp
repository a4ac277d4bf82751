/*
 * Picks which accounts' connections get recorded and opens one pcap recorder per such connection.
 * The constructor fixes the account set from the setting text; Open checks it, names the file from
 * account, service, local time and a running number, makes the folder when needed and returns the
 * recorder, or null after logging a failure.
 */
#include "net/frame_capture.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <sstream>

#include "base/ascii_text.h"
#include "base/log.h"
#include "base/time_text.h"

namespace {

// Letters of any script, digits, "-", "_" and "." (not leading) stay; a path separator, a
// control character or a space does not.
std::string FileNamePart(const std::string& text) {
  std::string part = text;
  for (char& c : part) {
    auto u = static_cast<unsigned char>(c);
    // Bytes 0x80 and above are kept whole so UTF-8 names survive; e.g. "a/b c" becomes "a_b_c".
    if (!(u >= 0x80 || std::isalnum(u) || c == '-' || c == '_' || c == '.')) c = '_';
  }
  // A leading dot is replaced too: ".." becomes "_.".
  if (!part.empty() && part[0] == '.') part[0] = '_';
  return part;
}

// The folder, made with owner-only access when it does not exist yet; an existing one is used as
// the operator made it.
void MakeFolder(const std::filesystem::path& folder) {
  if (std::filesystem::is_directory(folder)) return;
  // Parents are made with default access; only the last folder gets 0700.
  if (folder.has_parent_path()) std::filesystem::create_directories(folder.parent_path());
  // EEXIST covers another thread making it between the check and mkdir.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    throw std::filesystem::filesystem_error("cannot make the folder", folder,
                                            std::error_code(errno, std::generic_category()));
}

}  // namespace

TFrameCapture::TFrameCapture(const std::string& accounts, std::filesystem::path folder) : FFolder(std::move(folder)) {
  std::istringstream in(accounts);
  // Empty items such as "a,,b" are skipped; duplicates collapse.
  for (std::string id; std::getline(in, id, ',');)
    if (std::string_view trimmed = TrimAscii(id, " "); !trimmed.empty()) FAccounts.emplace(trimmed);
}

std::string TFrameCapture::FileName(const std::string& accountID, const std::string& service, std::time_t when,
                                    int n) {
  std::string stamp = FormatTime(std::chrono::system_clock::from_time_t(when), "%Y%m%d-%H%M%S", TTimeZone::Local);
  return FileNamePart(accountID) + "-" + FileNamePart(service) + "-" + stamp + "-" + std::to_string(n) + ".pcap";
}

std::unique_ptr<TFrameRecorder> TFrameCapture::Open(const std::string& accountID, const std::string& service,
                                                    const TFrameRecorder::TEndpoints& endpoints) {
  if (!Lists(accountID)) return nullptr;
  // FOpened is atomic, so each call gets its own n even within one second.
  std::filesystem::path file = FFolder / FileName(accountID, service, std::time(nullptr), ++FOpened);
  try {
    MakeFolder(FFolder);
    auto recorder = std::make_unique<TFrameRecorder>(file.string(), endpoints);
    LogFormat("%s: アカウント %s の通信を %s に記録します", service, accountID, file.string());
    return recorder;
  } catch (const std::exception& e) {
    LogErrorFormat("%s: アカウント %s の通信を記録できません (%s: %s)", service, accountID, file.string(), e.what());
    return nullptr;
  }
}
