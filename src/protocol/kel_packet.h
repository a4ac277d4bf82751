// TKelPacket: one outgoing message, the whole frame (32-bit body length, 16-bit ID, body) in one
// buffer. A concrete message derives from it and writes its layout in its constructor; after
// that it is shared read-only as an IKelPacket (atomically reference-counted) and may be sent to
// any number of connections from any thread without copying. The length field is kept current
// by every write, so a finished message never changes again.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "base/points.h"

class TKelPacket {
 public:
  static constexpr size_t kHeaderSize = 6;  // body length (4) + message ID (2)

  TKelPacket() = default;
  explicit TKelPacket(uint16_t id) { WriteID(id); }
  virtual ~TKelPacket() = default;
  TKelPacket(const TKelPacket&) = delete;
  TKelPacket& operator=(const TKelPacket&) = delete;

  // The whole frame, ready to be written to a socket.
  std::span<const uint8_t> Frame() const { return FBuffer; }
  uint16_t ID() const;
  size_t BodySize() const { return FBuffer.size() - kHeaderSize; }

  // Resets the buffer to the 6-byte header with this ID.
  void WriteID(uint16_t id);
  void WriteChar(char c);
  void WriteByte(uint8_t v);
  void WriteByteBool(bool v);
  void WriteWord(uint16_t v);
  void WriteInt32(int32_t v);
  void WriteInt64(int64_t v);
  void WriteSingle(float v);
  void WriteLongBool(bool v);
  // Fixed-width code page 932 field: the converted text, then zero bytes up to len.
  void WriteAStr(std::string_view utf8, int len);
  // Fixed-width UTF-16LE field of len bytes; len < 0 means the text and one zero unit.
  void WriteWStr(std::string_view utf8, int len);
  void WriteWStr16(std::u16string_view text, int len);
  // 16-bit byte count (code units + 1) * 2, then the code units and a zero unit. The only
  // writer that cuts: a text over kMaxCountedUnits is cut to that many units so the count fits.
  static constexpr size_t kMaxCountedUnits = 32766;
  void WriteWStrWithLen(std::string_view utf8);
  void WriteBuffer(const void* data, size_t count);
  void FillBuffer(uint8_t value, int count);
  // Result code: 1 is success; the 16-bit code widened without sign.
  void WriteRC(uint16_t code);
  // Error code: 0 is success; the 16-bit code widened with sign.
  void WriteEC(int16_t code);
  void WriteMapPoint(TMapPoint p);
  void WritePoint(TPoint p);

 private:
  void Append(const void* data, size_t count);
  void PatchLength();

  std::vector<uint8_t> FBuffer = std::vector<uint8_t>(kHeaderSize, 0);
};

using IKelPacket = std::shared_ptr<const TKelPacket>;

// Builds a concrete message and hands it out shared and read-only.
template <typename TMsg, typename... Args>
IKelPacket MakePacket(Args&&... args) {
  return std::make_shared<const TMsg>(std::forward<Args>(args)...);
}
