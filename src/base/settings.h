// TSettings: the server's settings file (section "Server", 19 keys, code page 932), with the
// defaults, the adjustments applied on reading, and a generated admin password.
// Owned by TMorvane; read and written at start-up and shutdown, read by everyone afterwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

class TSettings {
 public:
  static constexpr uint32_t kMinSaveInterval = 300000;  // ms; periodic saves are never closer

  std::string WorldName = "モルヴァン";
  std::string LocalIP = "127.0.0.1";
  std::string GlobalIP = "127.0.0.1";
  uint16_t AdminPort = 10010;
  // The IPv4 address the admin service listens on: empty for every address (the game's rule),
  // "127.0.0.1" to keep the unencrypted admin protocol on this machine. Written only when set.
  std::string AdminAddress;
  uint16_t LoginPort = 10000;
  uint16_t SchoolPort = 10002;
  uint16_t AttractionPort = 10003;
  uint16_t CommPort = 10004;
  bool LocalTest = false;
  bool NoSave = false;
  uint32_t SaveInterval = 600000;  // ms, kept at kMinSaveInterval or more by SetSaveInterval
  bool MakeAccount = true;
  bool InOutNotify = false;
  std::string AuthPassword;
  bool OutputError = true;
  std::string KujiTemplate = "[[NAME]]さんの今日の運勢は【[[RESULT]]】です.";
  bool DefaultShout = false;
  int32_t GeneratorRespawnTime = 5;  // seconds, 0 or more
  int32_t FieldSpawnLimit = 200;     // 1 or more
  // Wait rooms the whole server holds at once (the game's rule is 2; benchmarks raise it).
  // Written to the file only when it differs from the default, which keeps the usual 19 keys.
  static constexpr int32_t kDefaultMaxWaitRooms = 2;
  int32_t MaxWaitRooms = kDefaultMaxWaitRooms;  // 0..65535
  // The account store: empty for save/Account.db, else a postgresql:// URI of the store that
  // several worlds share. Written only when set, as WorldID only when not 1.
  std::string AccountStore;
  static constexpr int32_t kMaxWorldID = 100;  // the world list has 100 entries
  int32_t WorldID = 1;                         // 1..kMaxWorldID
  // Seconds a world's claim on an account of the shared store lasts unless renewed (every third
  // of it): how long the accounts of a killed world stay barred. Written only when not 10.
  static constexpr int32_t kDefaultLeaseTime = 10;
  int32_t LeaseTime = kDefaultLeaseTime;  // 3 or more
  // The monitoring endpoint (metrics and the status page): off while the port is 0; it listens
  // on the loopback address unless the operator names another. Both written only when set.
  static constexpr const char* kDefaultMetricsAddress = "127.0.0.1";
  uint16_t MetricsPort = 0;
  std::string MetricsAddress = kDefaultMetricsAddress;
  // Support cases: the connections of these accounts (IDs separated by commas; empty records
  // none) are recorded as pcap files in CaptureFolder (empty for save/capture under the root),
  // password fields blanked. Each written only when set.
  std::string CaptureAccounts;
  std::string CaptureFolder;

  // Periodic copies of the embedded account store into save/backup/: every BackupInterval
  // minutes (0: none), the newest BackupKeep kept. Written only when they differ from the
  // defaults.
  static constexpr int32_t kMaxBackupInterval = 10080;  // minutes: a week
  int32_t BackupInterval = 0;                           // 0..kMaxBackupInterval
  static constexpr int32_t kDefaultBackupKeep = 24;
  int32_t BackupKeep = kDefaultBackupKeep;  // 1 or more

  // The line that stops the start when a value was refused (a world ID outside 1..100 must not
  // fall back to another world's); empty when every value was usable.
  const std::string& Refusal() const { return FRefusal; }

  // Stores the value, raised to kMinSaveInterval when below it.
  void SetSaveInterval(uint32_t ms);

  // Reads every key present in the file over the values in memory and applies the adjustments.
  // A missing file leaves everything as it is; an unreadable value keeps the value in memory.
  void Load(const std::filesystem::path& file);
  // Generates AuthPassword when it is empty, then writes all keys in order. The file holds the
  // admin password, so it is replaced atomically and readable by its owner only.
  void Save(const std::filesystem::path& file);

 private:
  std::string FRefusal;
};

// A password of `length` characters drawn uniformly from 0-9, a-z, A-Z with the operating
// system's secure random source.
std::string GeneratePassword(size_t length);
