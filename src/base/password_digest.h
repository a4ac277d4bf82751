// The form in which clients send passwords: the MD5 digest of the password's code page 932
// bytes as 32 lower-case hex digits, and the hex text helpers around it. Stateless functions,
// safe from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The MD5 digest of the password's code page 932 bytes, as 32 lower-case hex digits; a value
// that is already such a digest is returned as it is.
std::string PasswordDigest(std::string_view password);
// Whether the text is 32 lower-case hex digits.
bool IsDigest(std::string_view text);

// Lower-case hex text of bytes, and back (false for an odd length or a character that is not a
// lower-case hex digit).
std::string ToHex(const unsigned char* data, size_t size);
bool FromHex(std::string_view text, std::vector<unsigned char>& out);
