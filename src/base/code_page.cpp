/*
 * Converts text between CP932, UTF-8 and UTF-16. Convert runs iconv in 512-byte steps, appending
 * output as it goes and replacing each unconvertible input with a marker. The UTF-8 and UTF-16
 * converters are hand-written on DecodeUtf8 and AppendUtf8, which map malformed input to U+FFFD.
 * Utf8Length and Utf8Prefix walk the text with the same decoder, so their notion of a character
 * matches Utf8ToUtf16's.
 */
#include "base/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace {

// One iconv conversion; a fresh descriptor per call keeps the functions thread-safe.
std::string Convert(const char* to, const char* from, std::string_view input, std::string_view replacement) {
  iconv_t cd = iconv_open(to, from);
  // An unknown encoding name throws rather than returning empty text.
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("iconv_open failed for ") + from);
  std::string out;
  out.reserve(input.size() * 3 / 2 + 8);
  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size();
  char buf[512];
  while (inLeft > 0) {
    char* o = buf;
    size_t oLeft = sizeof buf;
    size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    // Output produced before an error is kept, so the text converted so far is preserved.
    out.append(buf, o - buf);
    if (r == static_cast<size_t>(-1)) {
      // E2BIG means only that buf is full; the loop drains it and continues.
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: skip one input byte (a whole UTF-8 sequence when converting from UTF-8).
      size_t skip = 1;
      if (std::string_view(from) == "UTF-8") {
        unsigned char c = static_cast<unsigned char>(*in);
        // The lead byte gives the sequence length, e.g. 0xE3 skips 3 bytes, clamped to what
        // remains.
        skip = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (skip > inLeft) skip = inLeft;
      }
      in += skip;
      inLeft -= skip;
      // One replacement is added per skipped byte or sequence.
      out.append(replacement);
    }
  }
  iconv_close(cd);
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at position i and advances i; malformed input yields U+FFFD.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return kReplacement;
  // Keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 continuation bytes.
  char32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // A bad continuation byte is not consumed, so it is decoded on its own next.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  // Surrogates and values above U+10FFFF become U+FFFD.
  return cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? kReplacement : cp;
}

}  // namespace

std::string Utf8ToCp932(std::string_view utf8) { return Convert("CP932", "UTF-8", utf8, "?"); }

std::string Cp932ToUtf8(std::string_view cp932) { return Convert("UTF-8", "CP932", cp932, "\xEF\xBF\xBD"); }

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = DecodeUtf8(utf8, i);
    // U+1F600 minus 0x10000 is 0xF600, giving the pair 0xD83D, 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size() * 3);
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t u = utf16[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      // Only a high surrogate followed by a low one combines; ++i consumes the low one.
      AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (utf16[++i] - 0xDC00));
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      // An unpaired surrogate becomes U+FFFD.
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

size_t Utf8Length(std::string_view utf8) {
  size_t n = 0;
  for (size_t i = 0; i < utf8.size();) {
    // A malformed byte counts as one character, as it does in Utf8ToUtf16.
    DecodeUtf8(utf8, i);
    ++n;
  }
  return n;
}

std::string Utf8Prefix(std::string_view utf8, size_t characters) {
  size_t i = 0;
  // The cut always falls after a whole decoded sequence, never inside one.
  for (size_t n = 0; n < characters && i < utf8.size(); ++n) DecodeUtf8(utf8, i);
  return std::string(utf8.substr(0, i));
}
