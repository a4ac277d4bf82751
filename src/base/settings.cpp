/*
 * Reads the [Server] section of the settings file into TSettings and writes it back. ReadSection
 * maps lower-cased keys to UTF-8 values, TSectionReader copies each present and parsable value
 * over its field, and Load then clamps the numbers. Save writes CR LF lines in code page 932
 * through WriteFileAtomic, and generates the admin password first when it is empty.
 */
#include "base/settings.h"

#include <openssl/rand.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <stdexcept>

#include "base/ascii_text.h"
#include "base/code_page.h"
#include "base/text_file.h"

namespace {

constexpr const char* kSection = "Server";
constexpr size_t kWorldNameLength = 10;     // characters shown in the login service's world list
constexpr size_t kAuthPasswordLength = 10;  // characters of a generated admin password

// The keys of one section, by lower-case name (INI keys are matched without regard to case).
using TSection = std::map<std::string, std::string>;

// Lines before any header, or under another header, are skipped. A key's value runs from the first
// '=' to the end of the line, so the value may itself contain '='.
TSection ReadSection(const std::vector<std::string>& lines, std::string_view wanted) {
  TSection keys;
  bool inside = false;
  for (const std::string& raw : lines) {
    std::string_view line = TrimAscii(raw);
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      // A header with no ']' leaves every following line outside. A later [Server] header
      // re-enters the section, but its keys only fill gaps.
      inside = close != std::string_view::npos && SameAsciiNoCase(line.substr(1, close - 1), wanted);
      continue;
    }
    size_t eq = line.find('=');
    if (!inside || eq == std::string_view::npos) continue;
    auto [entry, added] = keys.try_emplace(LowerAscii(TrimAscii(line.substr(0, eq))));
    // Keys are trimmed and lower-cased, so "worldname" and " WorldName " are the same key.
    if (added) entry->second = Cp932ToUtf8(TrimAscii(line.substr(eq + 1)));  // the first of a repeated key wins
  }
  return keys;
}

// A decimal 32-bit integer, or nothing (the caller keeps its default).
std::optional<int32_t> ParseInt(const std::string& text) {
  int64_t v = 0;
  const char* b = text.data();
  const char* e = b + text.size();
  // from_chars takes no leading '+', so it is skipped here: "+5" reads as 5, "-5" stays negative,
  // and "" or "5x" give nothing.
  if (b != e && *b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, v);
  // The value is parsed into 64 bits so that 3000000000 is refused rather than wrapped.
  if (ec != std::errc() || p != e || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return int32_t(v);
}

// Each setter leaves the field untouched when the key is absent or its value does not parse. The
// caller's default therefore survives bad input.
class TSectionReader {
 public:
  explicit TSectionReader(TSection keys) : FKeys(std::move(keys)) {}

  void Text(const char* key, std::string& value) const {
    if (auto it = FKeys.find(LowerAscii(key)); it != FKeys.end()) value = it->second;
  }
  void Int(const char* key, int32_t& value) const {
    if (auto v = Number(key)) value = *v;
  }
  void Port(const char* key, uint16_t& value) const {
    // A value of 70000 becomes 4464 (70000 - 65536).
    if (auto v = Number(key)) value = uint16_t(*v);  // stored as a 16-bit value
  }
  void Bool(const char* key, bool& value) const {
    // Any non-zero number reads as true. Text such as "true" does not parse and keeps the field.
    if (auto v = Number(key)) value = *v != 0;
  }
  bool Has(const char* key) const { return FKeys.contains(LowerAscii(key)); }
  std::optional<int32_t> Number(const char* key) const {
    auto it = FKeys.find(LowerAscii(key));
    return it == FKeys.end() ? std::nullopt : ParseInt(it->second);
  }

 private:
  TSection FKeys;
};

}  // namespace

void TSettings::SetSaveInterval(uint32_t ms) { SaveInterval = std::max(ms, kMinSaveInterval); }

void TSettings::Load(const std::filesystem::path& file) {
  auto lines = ReadTextLines(file);
  if (!lines) return;
  TSectionReader r(ReadSection(*lines, kSection));
  r.Text("WorldName", WorldName);
  // The name is cut after reading, by characters rather than bytes.
  WorldName = Utf8Prefix(WorldName, kWorldNameLength);
  r.Text("LocalIP", LocalIP);
  r.Text("GlobalIP", GlobalIP);
  r.Port("AdminPort", AdminPort);
  r.Port("LoginPort", LoginPort);
  r.Port("SchoolPort", SchoolPort);
  r.Port("AttractionPort", AttractionPort);
  r.Port("CommPort", CommPort);
  r.Bool("LocalTest", LocalTest);
  r.Bool("NoSave", NoSave);
  if (auto v = r.Number("SaveInterval")) SetSaveInterval(uint32_t(*v));  // -1 reads as 4294967295
  r.Bool("MakeAccount", MakeAccount);
  r.Bool("InOutNotify", InOutNotify);
  r.Text("AuthPassword", AuthPassword);
  r.Bool("OutputError", OutputError);
  r.Text("KujiTemplate", KujiTemplate);
  r.Bool("DefaultShout", DefaultShout);
  r.Int("GeneratorRespawnTime", GeneratorRespawnTime);
  GeneratorRespawnTime = std::max(GeneratorRespawnTime, 0);
  r.Int("FieldSpawnLimit", FieldSpawnLimit);
  FieldSpawnLimit = std::max(FieldSpawnLimit, 1);
  r.Int("MaxWaitRooms", MaxWaitRooms);
  MaxWaitRooms = std::clamp(MaxWaitRooms, 0, 65535);
  r.Text("AccountStore", AccountStore);
  r.Int("LeaseTime", LeaseTime);
  LeaseTime = std::max(LeaseTime, 3);
  r.Text("AdminAddress", AdminAddress);
  r.Port("MetricsPort", MetricsPort);
  r.Text("MetricsAddress", MetricsAddress);
  r.Text("CaptureAccounts", CaptureAccounts);
  r.Text("CaptureFolder", CaptureFolder);
  r.Int("BackupInterval", BackupInterval);
  // A negative interval becomes 0, which means no backups.
  BackupInterval = std::clamp(BackupInterval, 0, kMaxBackupInterval);
  r.Int("BackupKeep", BackupKeep);
  BackupKeep = std::max(BackupKeep, 1);
  // Has tells a missing key, which keeps WorldID, from a present but unusable one. "0", "101" or
  // "abc" leave WorldID unchanged and set the refusal, quoting the raw text.
  if (r.Has("WorldID")) {
    std::optional<int32_t> id = r.Number("WorldID");
    if (id && *id >= 1 && *id <= kMaxWorldID) {
      WorldID = *id;
    } else {
      std::string text;
      r.Text("WorldID", text);
      FRefusal = "WorldID は 1 から 100 までの数でなければなりません(設定値: " + text + ")";
    }
  }
}

void TSettings::Save(const std::filesystem::path& file) {
  // The generated password is stored in memory before writing, so the running server and the file
  // agree.
  if (AuthPassword.empty()) AuthPassword = GeneratePassword(kAuthPasswordLength);
  std::string out = std::string("[") + kSection + "]\r\n";
  auto put = [&](const char* key, const std::string& value) { out += std::string(key) + "=" + value + "\r\n"; };
  auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
  put("WorldName", WorldName);
  put("LocalIP", LocalIP);
  put("GlobalIP", GlobalIP);
  put("AdminPort", std::to_string(AdminPort));
  put("LoginPort", std::to_string(LoginPort));
  put("SchoolPort", std::to_string(SchoolPort));
  put("AttractionPort", std::to_string(AttractionPort));
  put("CommPort", std::to_string(CommPort));
  put("LocalTest", flag(LocalTest));
  put("NoSave", flag(NoSave));
  put("SaveInterval", std::to_string(SaveInterval));
  put("MakeAccount", flag(MakeAccount));
  put("InOutNotify", flag(InOutNotify));
  put("AuthPassword", AuthPassword);
  put("OutputError", flag(OutputError));
  put("KujiTemplate", KujiTemplate);
  put("DefaultShout", flag(DefaultShout));
  put("GeneratorRespawnTime", std::to_string(GeneratorRespawnTime));
  put("FieldSpawnLimit", std::to_string(FieldSpawnLimit));
  // The 19 keys above are always written. The ones below appear only when they differ from their
  // defaults, so Load restores them as defaults.
  if (MaxWaitRooms != kDefaultMaxWaitRooms) put("MaxWaitRooms", std::to_string(MaxWaitRooms));
  if (!AccountStore.empty()) put("AccountStore", AccountStore);
  if (WorldID != 1) put("WorldID", std::to_string(WorldID));
  if (LeaseTime != kDefaultLeaseTime) put("LeaseTime", std::to_string(LeaseTime));
  if (!AdminAddress.empty()) put("AdminAddress", AdminAddress);
  if (MetricsPort != 0) put("MetricsPort", std::to_string(MetricsPort));
  if (MetricsAddress != kDefaultMetricsAddress) put("MetricsAddress", MetricsAddress);
  if (!CaptureAccounts.empty()) put("CaptureAccounts", CaptureAccounts);
  if (!CaptureFolder.empty()) put("CaptureFolder", CaptureFolder);
  if (BackupInterval != 0) put("BackupInterval", std::to_string(BackupInterval));
  if (BackupKeep != kDefaultBackupKeep) put("BackupKeep", std::to_string(BackupKeep));
  // Mode 0600, since the file carries the admin password.
  WriteFileAtomic(file, Utf8ToCp932(out), 0600);
}

std::string GeneratePassword(size_t length) {
  static constexpr char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  constexpr unsigned kSize = sizeof kAlphabet - 1;  // 62
  // Bytes of 248 and above are dropped so every character is equally likely (248 = 4 * 62).
  constexpr unsigned kLimit = 256 - 256 % kSize;
  std::string password;
  // Each batch of 32 bytes yields about 31 usable characters. The loop draws more batches until
  // the length is reached, and a length of 0 draws nothing.
  while (password.size() < length) {
    unsigned char buf[32];
    if (RAND_bytes(buf, sizeof buf) != 1) throw std::runtime_error("secure random source unavailable");
    for (unsigned char b : buf)
      if (b < kLimit && password.size() < length) password += kAlphabet[b % kSize];
  }
  return password;
}
