// The text form of date-time values in account documents: "yyyy-mm-dd hh:nn:ss", the same on
// every machine whatever its locale. Documents written before read back too: they hold the
// Japanese short form "yyyy/mm/dd hh:nn:ss" (the time part left out at midnight).
// Stateless free functions, safe from any thread.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

std::string FormatStoredTime(std::chrono::local_seconds time);
// Nothing when the text is not a valid date-time in either form.
std::optional<std::chrono::local_seconds> ParseStoredTime(std::string_view text);
