// Comparison of the session key a client presents when it enters a service with the key its
// account was given in the join answer. Stateless; any thread.
#pragma once

#include <openssl/crypto.h>

#include <cstdint>

// In constant time, so the time of a refusal tells nothing about the key.
inline bool SessionKeyMatches(int32_t expected, int32_t presented) {
  return CRYPTO_memcmp(&expected, &presented, sizeof expected) == 0;
}
