// A moment written as text with a strftime format, in local time or in UTC: file names, log and
// status lines. Free functions, any thread.
#pragma once

#include <chrono>
#include <string>

enum class TTimeZone { Local, Utc };

// At most 63 characters of text; longer formats are cut.
std::string FormatTime(std::chrono::system_clock::time_point time, const char* format, TTimeZone zone);
