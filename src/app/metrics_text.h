// The monitoring snapshot in the Prometheus text exposition format (version 0.0.4): HELP and
// TYPE lines, counters ending in _total, the frame times as a histogram in seconds. Pure.
#pragma once

#include <string>

#include "app/monitor_snapshot.h"

inline constexpr const char* kMetricsContentType = "text/plain; version=0.0.4; charset=utf-8";

std::string FormatMetrics(const TMonitorSnapshot& snapshot);
