// Text conversions between the server's internal UTF-8 strings and the encodings found on the
// wire and in data files: code page 932 (Shift-JIS, via iconv) and UTF-16LE.
// Stateless free functions, safe from any thread.
#pragma once

#include <string>
#include <string_view>

// UTF-8 to code page 932. Characters without a mapping become '?'.
std::string Utf8ToCp932(std::string_view utf8);
// Code page 932 to UTF-8. Bytes that are not valid code page 932 become U+FFFD.
std::string Cp932ToUtf8(std::string_view cp932);

// UTF-8 to UTF-16 code units (surrogate pairs above U+FFFF); invalid bytes become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
// UTF-16 code units to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// Number of characters (code points) of a UTF-8 text, and its first n characters.
size_t Utf8Length(std::string_view utf8);
std::string Utf8Prefix(std::string_view utf8, size_t characters);
