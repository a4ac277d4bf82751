// TFaultyDisk: a file layer under SQLite that fails writes on demand as a full, read-only or
// broken disk would, for the store's error tests. While an instance lives it is SQLite's default
// layer, so connections opened meanwhile go through it; one instance at a time, one test thread.
#pragma once

#include <sqlite3.h>

class TFaultyDisk {
 public:
  TFaultyDisk();
  ~TFaultyDisk();
  TFaultyDisk(const TFaultyDisk&) = delete;
  TFaultyDisk& operator=(const TFaultyDisk&) = delete;

  // From now on the next `count` writes fail with the system error `error` (ENOSPC, EROFS,
  // EIO...), as the operating system's layer reports it to SQLite; the writes after succeed.
  void FailWrites(int error, int count = 1 << 30);
  void Heal() { FailWrites(0, 0); }
};
