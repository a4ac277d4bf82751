// The monitoring snapshot as the status page reads it (/status.json): the worlds and whether
// each is up, players, rooms and episodes, the last hour's frame times by minute, the top
// characters by level and the state of saving. Pure.
#pragma once

#include <string>

#include "app/monitor_snapshot.h"

// Text safe to place inside an HTML script element as well: '<', '>' and '&' are escaped.
std::string FormatStatusJson(const TMonitorSnapshot& snapshot);
