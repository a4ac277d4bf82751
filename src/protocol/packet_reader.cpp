/*
 * Holds a copy of one message and a read position. Every typed read asks Take for its bytes, which
 * checks bounds and advances, so reads must follow the layout order. Multi-byte numbers are built
 * little-endian byte by byte, whatever the host order.
 */
#include "protocol/packet_reader.h"

#include <cstring>

#include "base/code_page.h"

void TPacketReader::Assign(std::span<const uint8_t> idAndBody) {
  FData.assign(idAndBody.begin(), idAndBody.end());
  FPos = 0;
}

void TPacketReader::Assign(std::vector<uint8_t>&& idAndBody) {
  FData = std::move(idAndBody);
  FPos = 0;
}

const uint8_t* TPacketReader::Take(size_t count) {
  // Written so neither check can overflow. After ReadSeek past the end, FPos may exceed the size,
  // and then any read, even of zero bytes, throws.
  if (FPos > FData.size() || count > FData.size() - FPos) throw TReadError();
  const uint8_t* p = FData.data() + FPos;
  FPos += count;
  return p;
}

uint16_t TPacketReader::ReadID() {
  // Resetting to the start lets the ID be read again after the body has been read.
  FPos = 0;
  return ReadWord();
}

char TPacketReader::ReadChar() { return char(*Take(1)); }
uint8_t TPacketReader::ReadByte() { return *Take(1); }
bool TPacketReader::ReadByteBool() { return ReadByte() != 0; }

uint16_t TPacketReader::ReadWord() {
  const uint8_t* p = Take(2);
  return uint16_t(p[0] | (p[1] << 8));
}

int32_t TPacketReader::ReadInt32() {
  const uint8_t* p = Take(4);
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(p[i]) << (8 * i);
  return int32_t(v);
}

int64_t TPacketReader::ReadInt64() {
  const uint8_t* p = Take(8);
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= uint64_t(p[i]) << (8 * i);
  return int64_t(v);
}

float TPacketReader::ReadSingle() {
  uint32_t bits = uint32_t(ReadInt32());
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

bool TPacketReader::ReadLongBool() { return ReadInt32() != 0; }

std::string TPacketReader::ReadAStr(int len) {
  if (len < 0) throw TReadError();
  const char* p = reinterpret_cast<const char*>(Take(size_t(len)));
  // strnlen stops at the first zero or at len, so a field with no terminator keeps all len bytes.
  size_t n = strnlen(p, size_t(len));
  return Cp932ToUtf8(std::string_view(p, n));
}

std::u16string TPacketReader::ReadWStr16(int len) {
  if (len < 0) throw TReadError();
  const uint8_t* p = Take(size_t(len));
  std::u16string text;
  // The whole field is consumed even when a zero unit ends the text early. With len 5, the fifth
  // byte is taken but never paired.
  for (int i = 0; i + 1 < len; i += 2) {
    char16_t u = char16_t(p[i] | (p[i + 1] << 8));
    if (u == 0) break;
    text += u;
  }
  return text;
}

std::string TPacketReader::ReadWStr(int len) { return Utf16ToUtf8(ReadWStr16(len)); }

std::string TPacketReader::ReadWStrWithLen() { return ReadWStr(ReadWord()); }

TMapPoint TPacketReader::ReadMapPoint() {
  TMapPoint p;
  p.X = ReadWord();
  p.Y = ReadWord();
  return p;
}

TPoint TPacketReader::ReadPoint() {
  TPoint p;
  p.X = ReadInt32();
  p.Y = ReadInt32();
  return p;
}

TNextPoint TPacketReader::ReadNextPoint() {
  TNextPoint p;
  p.CurPoint = ReadMapPoint();
  p.NextX = int8_t(ReadByte());
  p.NextY = int8_t(ReadByte());
  // The two padding bytes are kept in the struct rather than skipped.
  p.Padding = ReadWord();
  return p;
}

void TPacketReader::ReadBinary(void* buffer, size_t count) { std::memcpy(buffer, Take(count), count); }

void TPacketReader::ReadSeek(int64_t offset) {
  // Only the lower bound is checked here; Take catches an overshoot on the next read.
  int64_t target = int64_t(FPos) + offset;
  if (target < 0) throw TReadError();
  FPos = size_t(target);
}
