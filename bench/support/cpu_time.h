// The CPU time (user plus system) this benchmark process has spent so far, for figures of CPU
// per operation beside the wall time.
#pragma once

#include <sys/resource.h>

inline double SelfCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
