/*
 * Converts the time to calendar parts with the reentrant UTC or local conversion, then formats
 * them with strftime into a 64-byte buffer.
 */
#include "base/time_text.h"

#include <ctime>

std::string FormatTime(std::chrono::system_clock::time_point time, const char* format, TTimeZone zone) {
  std::time_t t = std::chrono::system_clock::to_time_t(time);
  std::tm parts{};
  if (zone == TTimeZone::Utc)
    gmtime_r(&t, &parts);
  else
    localtime_r(&t, &parts);
  char text[64];
  size_t length = std::strftime(text, sizeof text, format, &parts);
  return std::string(text, length);
}
