// The text form of date-time values in account documents: ISO 8601 in UTC,
// "yyyy-mm-ddThh:nn:ssZ", the same on every machine whatever its locale or time zone.
// Documents written before read back too: they hold local time in the Japanese short form
// "yyyy/mm/dd hh:nn:ss" (the time part left out at midnight). Stateless; safe from any thread.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

using TStoredTime = std::chrono::system_clock::time_point;

std::string FormatStoredTime(TStoredTime time);
// Nothing when the text is not a valid date-time in either form. The old form's zero date
// (1899/12/30, midnight) reads as the zero time point.
std::optional<TStoredTime> ParseStoredTime(std::string_view text);
