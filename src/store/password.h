// Account passwords as the store keeps them: a salted PBKDF2-HMAC-SHA256 hash, never the clear
// value. The login service and the admin service both set and check passwords only through here.
// Stateless free functions, safe from any thread; a hash or check costs a few milliseconds.
#pragma once

#include <string>
#include <string_view>

#include "base/password_digest.h"

// Iterations used for new hashes (each stored hash records its own count, so this can change).
inline constexpr int kPasswordIterations = 20000;

// The stored form of a password as sent by a client: the game client and the admin console send
// the MD5 digest of the password as 32 lower-case hex digits; a value in any other form is taken
// as the clear password and digested first, so either form of the same password checks alike.
std::string HashPassword(std::string_view password, int iterations = kPasswordIterations);

// Whether the password (clear or digest, as for HashPassword) matches the stored hash.
// Compares in constant time; an empty or malformed stored value never matches.
bool CheckPassword(std::string_view password, std::string_view stored);

// Whether the stored text is a hash made by HashPassword (anything else is a clear value that
// must be hashed before it is kept).
bool IsPasswordHash(std::string_view stored);
