/*
 * Hashes and checks account passwords with PBKDF2-HMAC-SHA256 over the result of PasswordDigest,
 * stored as the text pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>. HashPassword draws a fresh
 * salt on every call. CheckPassword and IsPasswordHash both go through ParseHash, so any value
 * that IsPasswordHash rejects also fails CheckPassword.
 */
#include "store/password.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <charconv>
#include <stdexcept>
#include <vector>

#include "base/password_digest.h"

namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256$";
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;
// Bounds on the iteration count read back from a stored hash, so a damaged or hostile row
// cannot make one check run for minutes under the global lock.
constexpr int kMinIterations = 1000;
constexpr int kMaxIterations = 1000000;

// Throws when OpenSSL reports failure, so a failed derivation is never handed back as a hash.
std::array<unsigned char, kHashBytes> Derive(std::string_view digest,
                                             const std::vector<unsigned char>& salt,
                                             int iterations) {
  std::array<unsigned char, kHashBytes> out{};
  if (PKCS5_PBKDF2_HMAC(digest.data(), static_cast<int>(digest.size()), salt.data(),
                        static_cast<int>(salt.size()), iterations, EVP_sha256(),
                        static_cast<int>(out.size()), out.data()) != 1)
    throw std::runtime_error("PBKDF2 failed");
  return out;
}

struct TParsedHash {
  int Iterations = 0;
  std::vector<unsigned char> Salt;
  std::vector<unsigned char> Hash;
};

// Accepts only the scheme prefix, then a count in [1000, 1000000] with no trailing text, then a
// salt that decodes to 16 bytes and a hash that decodes to 32; a count of 500 or 20000x fails
// here.
bool ParseHash(std::string_view stored, TParsedHash& parsed) {
  if (!stored.starts_with(kScheme)) return false;
  stored.remove_prefix(kScheme.size());
  size_t first = stored.find('$');
  if (first == std::string_view::npos) return false;
  size_t second = stored.find('$', first + 1);
  if (second == std::string_view::npos) return false;
  std::string_view count = stored.substr(0, first);
  auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), parsed.Iterations);
  if (ec != std::errc() || end != count.data() + count.size()) return false;
  if (parsed.Iterations < kMinIterations || parsed.Iterations > kMaxIterations) return false;
  return FromHex(stored.substr(first + 1, second - first - 1), parsed.Salt) &&
         parsed.Salt.size() == kSaltBytes &&
         FromHex(stored.substr(second + 1), parsed.Hash) && parsed.Hash.size() == kHashBytes;
}

}  // namespace

std::string HashPassword(std::string_view password, int iterations) {
  // A new salt on every call means the same password hashes to a different text each time.
  std::vector<unsigned char> salt(kSaltBytes);
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
    throw std::runtime_error("no random bytes for a password salt");
  auto hash = Derive(PasswordDigest(password), salt, iterations);
  return std::string(kScheme) + std::to_string(iterations) + "$" +
         ToHex(salt.data(), salt.size()) + "$" + ToHex(hash.data(), hash.size());
}

bool CheckPassword(std::string_view password, std::string_view stored) {
  TParsedHash parsed;
  if (!ParseHash(stored, parsed)) return false;
  auto hash = Derive(PasswordDigest(password), parsed.Salt, parsed.Iterations);
  // Both buffers hold 32 bytes, as ParseHash checked, so comparing hash.size() bytes stays inside
  // each of them.
  return CRYPTO_memcmp(hash.data(), parsed.Hash.data(), hash.size()) == 0;
}

bool IsPasswordHash(std::string_view stored) {
  TParsedHash parsed;
  return ParseHash(stored, parsed);
}
