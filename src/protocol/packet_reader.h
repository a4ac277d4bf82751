// TPacketReader: takes apart one received message (its 16-bit ID and body) in layout order.
// Every read is bounds-checked: reading past the end throws TReadError, which ends the handler.
// Owned by the session that received the message; used only while that message is handled.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/points.h"

class TReadError : public std::runtime_error {
 public:
  TReadError() : std::runtime_error("Stream read error") {}
};

// A part of a request that its handler needs and the body did not carry: the handler ends there,
// as on any short body.
template <class T>
const T& Required(const std::optional<T>& part) {
  if (!part) throw TReadError();
  return *part;
}

class TPacketReader {
 public:
  TPacketReader() = default;
  // Takes a copy of the ID and body bytes of one frame.
  void Assign(std::span<const uint8_t> idAndBody);
  void Assign(std::vector<uint8_t>&& idAndBody);

  size_t Size() const { return FData.size(); }
  size_t Position() const { return FPos; }
  size_t Remaining() const { return FPos < FData.size() ? FData.size() - FPos : 0; }

  // Moves to the start and reads the message ID.
  uint16_t ReadID();
  char ReadChar();
  uint8_t ReadByte();
  bool ReadByteBool();
  uint16_t ReadWord();
  int32_t ReadInt32();
  int64_t ReadInt64();
  float ReadSingle();
  bool ReadLongBool();
  // Fixed-width code page 932 field of len bytes; the text ends at the first zero byte.
  std::string ReadAStr(int len);
  // Fixed-width UTF-16LE field of len bytes (an odd last byte is dropped); ends at a zero unit.
  std::string ReadWStr(int len);
  std::u16string ReadWStr16(int len);
  // 16-bit byte count, then ReadWStr of that many bytes.
  std::string ReadWStrWithLen();
  TMapPoint ReadMapPoint();
  TPoint ReadPoint();
  TNextPoint ReadNextPoint();
  void ReadBinary(void* buffer, size_t count);
  // Moves the position by offset bytes from where it is. Going before the start throws;
  // going past the end makes the next read throw.
  void ReadSeek(int64_t offset);

 private:
  const uint8_t* Take(size_t count);

  std::vector<uint8_t> FData;
  size_t FPos = 0;
};
