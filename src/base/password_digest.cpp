/*
 * Hex helpers and the client password digest. PasswordDigest returns a value that is already 32
 * lower-case hex digits as it is. Any other text is encoded to code page 932, hashed with MD5
 * through OpenSSL's EVP interface into 16 bytes, and written as 32 hex digits by ToHex.
 */
#include "base/password_digest.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "base/code_page.h"

namespace {
// Only lower-case digits count: 'A' gives -1, so upper-case hex is refused by both FromHex and
// IsDigest.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

std::string ToHex(const unsigned char* data, size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(size * 2, '0');
  for (size_t i = 0; i < size; ++i) {
    text[2 * i] = kDigits[data[i] >> 4];
    text[2 * i + 1] = kDigits[data[i] & 15];
  }
  return text;
}

bool FromHex(std::string_view text, std::vector<unsigned char>& out) {
  if (text.size() % 2 != 0) return false;
  out.resize(text.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    int high = HexValue(text[2 * i]);
    int low = HexValue(text[2 * i + 1]);
    // On a bad digit, out keeps its new size, with only the bytes before it filled.
    if (high < 0 || low < 0) return false;
    out[i] = static_cast<unsigned char>(high * 16 + low);
  }
  return true;
}

bool IsDigest(std::string_view text) {
  if (text.size() != 32) return false;
  for (char c : text)
    if (HexValue(c) < 0) return false;
  return true;
}

std::string PasswordDigest(std::string_view password) {
  // A value already in digest form is never hashed a second time.
  if (IsDigest(password)) return std::string(password);
  std::string bytes = Utf8ToCp932(password);
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), md, &size, EVP_md5(), nullptr) != 1)
    throw std::runtime_error("MD5 failed");
  return ToHex(md, size);
}
