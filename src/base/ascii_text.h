// ASCII-only text helpers for names, keys and words read from settings, tables, scripts and
// commands: case folding and trimming. Every byte outside ASCII (Shift_JIS, UTF-8) passes
// unchanged, whatever the locale. Stateless.
#pragma once

#include <string>
#include <string_view>

// The text with A to Z turned into a to z.
std::string LowerAscii(std::string_view text);

// Whether the two texts are equal once both are lowered.
bool SameAsciiNoCase(std::string_view a, std::string_view b);

// Whether the text begins with the prefix once both are lowered.
bool StartsWithAsciiNoCase(std::string_view text, std::string_view prefix);

// The blanks that trimming removes unless told otherwise: space and tab.
inline constexpr std::string_view kBlanks = " \t";
// Every ASCII white-space character.
inline constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

// The text without the given characters at either end; a view into `text`.
std::string_view TrimAscii(std::string_view text, std::string_view chars = kBlanks);
