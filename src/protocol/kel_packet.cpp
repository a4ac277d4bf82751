/*
 * Builds an outgoing frame in one byte buffer. Bytes 0–3 hold the body length and bytes 4–5 the
 * ID, both little-endian, followed by the body. Append, FillBuffer and WriteWStr16 each rewrite
 * the length after they write.
 */
#include "protocol/kel_packet.h"

#include <cstring>

#include "base/code_page.h"

uint16_t TKelPacket::ID() const { return uint16_t(FBuffer[4] | (FBuffer[5] << 8)); }

namespace {

// Room for most messages from the start, so that writing one field after another seldom
// reallocates the buffer.
constexpr size_t kInitialCapacity = 128;

}  // namespace

void TKelPacket::Append(const void* data, size_t count) {
  if (count == 0) return;
  size_t at = FBuffer.size();
  FBuffer.resize(at + count);
  std::memcpy(FBuffer.data() + at, data, count);
  PatchLength();
}

void TKelPacket::PatchLength() {
  // For a body holding one Int32, the length is 4, stored as 04 00 00 00.
  uint32_t len = uint32_t(FBuffer.size() - kHeaderSize);
  const uint8_t field[4] = {uint8_t(len), uint8_t(len >> 8), uint8_t(len >> 16), uint8_t(len >> 24)};
  std::memcpy(FBuffer.data(), field, sizeof field);
}

void TKelPacket::WriteID(uint16_t id) {
  FBuffer.reserve(kInitialCapacity);
  // Resetting to six zero bytes also leaves the length at 0, so PatchLength is not needed here.
  FBuffer.assign(kHeaderSize, 0);
  FBuffer[4] = uint8_t(id);
  FBuffer[5] = uint8_t(id >> 8);
}

void TKelPacket::WriteChar(char c) { Append(&c, 1); }
void TKelPacket::WriteByte(uint8_t v) { Append(&v, 1); }
void TKelPacket::WriteByteBool(bool v) { WriteByte(v ? 1 : 0); }

void TKelPacket::WriteWord(uint16_t v) {
  uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
  Append(b, 2);
}

void TKelPacket::WriteInt32(int32_t v) {
  uint8_t b[4];
  // Shifting rather than copying memory makes the bytes little-endian on any host.
  for (int i = 0; i < 4; ++i) b[i] = uint8_t(uint32_t(v) >> (8 * i));
  Append(b, 4);
}

void TKelPacket::WriteInt64(int64_t v) {
  uint8_t b[8];
  for (int i = 0; i < 8; ++i) b[i] = uint8_t(uint64_t(v) >> (8 * i));
  Append(b, 8);
}

void TKelPacket::WriteSingle(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  WriteInt32(int32_t(bits));
}

void TKelPacket::WriteLongBool(bool v) { WriteInt32(v ? 1 : 0); }

void TKelPacket::WriteAStr(std::string_view utf8, int len) {
  std::string encoded = Utf8ToCp932(utf8);
  Append(encoded.data(), encoded.size());
  // A text longer than len is not cut. The negative count makes FillBuffer write nothing, so the
  // field grows. With len 16 and 5 encoded bytes, 11 zero bytes follow.
  FillBuffer(0, len - int(encoded.size()));
}

void TKelPacket::WriteWStr(std::string_view utf8, int len) { WriteWStr16(Utf8ToUtf16(utf8), len); }

void TKelPacket::WriteWStr16(std::u16string_view text, int len) {
  // For example, "ab" with len -1 gives 6 bytes: 4 bytes of text and a 2-byte zero unit.
  if (len < 0) len = int(text.size()) * 2 + 2;
  size_t at = FBuffer.size();
  FBuffer.resize(at + text.size() * 2);
  uint8_t* unit = FBuffer.data() + at;
  for (char16_t u : text) {
    *unit++ = uint8_t(u);
    *unit++ = uint8_t(u >> 8);
  }
  PatchLength();
  FillBuffer(0, len - int(text.size()) * 2);
}

void TKelPacket::WriteWStrWithLen(std::string_view utf8) {
  std::u16string text = Utf8ToUtf16(utf8);
  // The 16-bit byte count holds at most 32766 units and the terminator; a longer text would wrap
  // the count and leave the receiver reading the rest of the text as the fields that follow.
  if (text.size() > kMaxCountedUnits) text.resize(kMaxCountedUnits);
  // At the limit, (32766 + 1) * 2 = 65534, which still fits a Word.
  uint16_t n = uint16_t((text.size() + 1) * 2);
  WriteWord(n);
  WriteWStr16(text, n);
}

void TKelPacket::WriteBuffer(const void* data, size_t count) { Append(data, count); }

void TKelPacket::FillBuffer(uint8_t value, int count) {
  if (count <= 0) return;
  FBuffer.insert(FBuffer.end(), size_t(count), value);
  PatchLength();
}

// 0xFFFF is written as 65535; in WriteEC, -1 becomes 0xFFFFFFFF.
void TKelPacket::WriteRC(uint16_t code) { WriteInt32(int32_t(uint32_t(code))); }
void TKelPacket::WriteEC(int16_t code) { WriteInt32(int32_t(code)); }

void TKelPacket::WriteMapPoint(TMapPoint p) {
  WriteWord(p.X);
  WriteWord(p.Y);
}

void TKelPacket::WritePoint(TPoint p) {
  WriteInt32(p.X);
  WriteInt32(p.Y);
}
