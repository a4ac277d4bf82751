// TExpectedBytes: a hand-made expected message body for byte-exact tests, written field by
// field independently of TKelPacket. Texts are given as UTF-16 code units (u"..." literals).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class TExpectedBytes {
 public:
  TExpectedBytes& U8(uint8_t v) {
    FBytes.push_back(v);
    return *this;
  }
  TExpectedBytes& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
  TExpectedBytes& I32(int32_t v) { return U16(uint16_t(uint32_t(v))).U16(uint16_t(uint32_t(v) >> 16)); }
  TExpectedBytes& I64(int64_t v) { return I32(int32_t(uint64_t(v))).I32(int32_t(uint64_t(v) >> 32)); }
  TExpectedBytes& F32(float v) {
    uint32_t bits;
    static_assert(sizeof bits == sizeof v);
    __builtin_memcpy(&bits, &v, sizeof bits);
    return I32(int32_t(bits));
  }
  TExpectedBytes& Fill(uint8_t v, size_t n) {
    FBytes.insert(FBytes.end(), n, v);
    return *this;
  }
  // A fixed field of `bytes` bytes: the code units, then zeros.
  TExpectedBytes& Text(std::u16string_view text, size_t bytes) {
    size_t start = FBytes.size();
    for (char16_t c : text) U16(c);
    return Fill(0, bytes - (FBytes.size() - start));
  }
  // Word (units + 1) * 2, the units and a zero unit.
  TExpectedBytes& CountedText(std::u16string_view text) {
    U16(uint16_t((text.size() + 1) * 2));
    return Text(text, (text.size() + 1) * 2);
  }
  const std::vector<uint8_t>& Bytes() const { return FBytes; }
  size_t Size() const { return FBytes.size(); }

 private:
  std::vector<uint8_t> FBytes;
};

// The body of a built message (the frame without its 6-byte header).
template <class TPacket>
std::vector<uint8_t> BodyBytes(const TPacket& packet) {
  auto f = packet.Frame();
  return std::vector<uint8_t>(f.begin() + 6, f.end());
}
