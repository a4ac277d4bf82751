// The byte encoding of outgoing messages and the bounds-checked reading of received ones.
#include <gtest/gtest.h>

#include <functional>

#include "protocol/kel_packet.h"
#include "protocol/packet_reader.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the frame without its header of kHeaderSize bytes, so a comparison sees only what the
// Write calls appended.
Bytes BodyOf(const TKelPacket& p) {
  auto f = p.Frame();
  return Bytes(f.begin() + TKelPacket::kHeaderSize, f.end());
}

// One named write case: the writes applied to a fresh packet, and the exact body bytes they must
// produce.
struct WriteCase {
  const char* name;
  std::function<void(TKelPacket&)> write;
  Bytes body;
};

// Lets gtest print a failing case by its name rather than by the raw bytes of the struct.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class WireWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(WireWrite, WritesExactBytes) {
  TKelPacket p(1);
  GetParam().write(p);
  EXPECT_EQ(BodyOf(p), GetParam().body);
}

// Counted wide text starts with a two-byte count of the bytes that follow, including the zero
// unit. "ab" gives 6 (two units plus the terminator), and empty text gives 2. A fixed-width wide
// field pads with zeros, and -1 means the text plus one zero unit. A width that is too small still
// writes the whole text. Narrow text is CP932, padded to its width, with no zero when it fills the
// width. RC takes four bytes, a map point two 16-bit values and a point two signed 32-bit values,
// all little-endian. A long bool takes four bytes.
INSTANTIATE_TEST_SUITE_P(
    Primitives, WireWrite,
    testing::Values(
        WriteCase{"WStrWithLenEmpty", [](TKelPacket& p) { p.WriteWStrWithLen(""); }, {0x02, 0, 0, 0}},
        WriteCase{"WStrWithLenAb", [](TKelPacket& p) { p.WriteWStrWithLen("ab"); }, {6, 0, 'a', 0, 'b', 0, 0, 0}},
        WriteCase{"WStrAbLen6", [](TKelPacket& p) { p.WriteWStr("ab", 6); }, {'a', 0, 'b', 0, 0, 0}},
        WriteCase{"WStrAbLenMinus1", [](TKelPacket& p) { p.WriteWStr("ab", -1); }, {'a', 0, 'b', 0, 0, 0}},
        WriteCase{"WStrAbcLen4NoTruncation", [](TKelPacket& p) { p.WriteWStr("abc", 4); }, {'a', 0, 'b', 0, 'c', 0}},
        WriteCase{"AStr3BytesLen4", [](TKelPacket& p) { p.WriteAStr("abc", 4); }, {'a', 'b', 'c', 0}},
        WriteCase{"AStrKanjiIsCp932", [](TKelPacket& p) { p.WriteAStr("日", 3); }, {0x93, 0xFA, 0}},
        WriteCase{"AStrExactWidthNoZero", [](TKelPacket& p) { p.WriteAStr("abcd", 4); }, {'a', 'b', 'c', 'd'}},
        WriteCase{"RcFFFF", [](TKelPacket& p) { p.WriteRC(0xFFFF); }, {0xFF, 0xFF, 0, 0}},
        WriteCase{"EcMinus1", [](TKelPacket& p) { p.WriteEC(-1); }, {0xFF, 0xFF, 0xFF, 0xFF}},
        WriteCase{"MapPoint", [](TKelPacket& p) { p.WriteMapPoint({10, 20}); }, {0x0A, 0, 0x14, 0}},
        WriteCase{"PointSigned", [](TKelPacket& p) { p.WritePoint({-1, 2}); }, {0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0}},
        WriteCase{"Int64", [](TKelPacket& p) { p.WriteInt64(0x0102030405060708LL); }, {8, 7, 6, 5, 4, 3, 2, 1}},
        WriteCase{"SingleOne", [](TKelPacket& p) { p.WriteSingle(1.0f); }, {0, 0, 0x80, 0x3F}},
        WriteCase{"Bools", [](TKelPacket& p) { p.WriteByteBool(true); p.WriteLongBool(true); }, {1, 1, 0, 0, 0}},
        WriteCase{"FillZeroCountWritesNothing", [](TKelPacket& p) { p.FillBuffer(7, 0); p.FillBuffer(7, -3); p.FillBuffer(9, 2); }, {9, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

// The count field is two bytes wide, so 40000 units could not be counted. The writer keeps
// kMaxCountedUnits units instead, and the reader must then land on the byte written next.
TEST(WireFrame, CountedTextTooLongForItsCountIsCutSoTheCountStaysTrue) {
  TKelPacket p(1);
  p.WriteWStrWithLen(std::string(40000, 'x'));
  p.WriteByte(0xAB);  // the field after the text must stay where the count says
  TPacketReader r;
  auto f = p.Frame();
  // Skips the four-byte length, because the reader expects the data to start at the ID.
  r.Assign(std::span<const uint8_t>(f.data() + 4, f.size() - 4));
  r.ReadID();
  EXPECT_EQ(r.ReadWStrWithLen(), std::string(TKelPacket::kMaxCountedUnits, 'x'));
  // Passes only if the cut text and its count agree, since a mismatch would shift this byte.
  EXPECT_EQ(r.ReadByte(), 0xAB);
}

// The header is a four-byte body length followed by the ID. 30102 is 0x7596, written low byte
// first as 0x96, 0x75.
TEST(WireFrame, EmptyBodyIsSixBytesAndLengthFollowsTheBody) {
  TKelPacket empty(30102);
  EXPECT_EQ(Bytes(empty.Frame().begin(), empty.Frame().end()), (Bytes{0, 0, 0, 0, 0x96, 0x75}));
  TKelPacket p(30102);
  p.WriteInt32(5);
  p.WriteWord(1);
  // The Int32's 4 bytes plus the Word's 2 give a length of 6, so the header is not counted.
  EXPECT_EQ(Bytes(p.Frame().begin(), p.Frame().begin() + 4), (Bytes{6, 0, 0, 0}));
  EXPECT_EQ(p.ID(), 30102);
}

// One named read case: the body that follows an ID, a read turned into a string, and the string it
// must equal.
struct ReadCase {
  const char* name;
  Bytes body;
  std::function<std::string(TPacketReader&)> read;
  std::string expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class WireRead : public testing::TestWithParam<ReadCase> {};

TEST_P(WireRead, ReadsExpectedValue) {
  TPacketReader r;
  // 0x2211 in little-endian order, which ReadID must give back.
  Bytes frame = {0x11, 0x22};  // ID
  frame.insert(frame.end(), GetParam().body.begin(), GetParam().body.end());
  r.Assign(frame);
  EXPECT_EQ(r.ReadID(), 0x2211);
  EXPECT_EQ(GetParam().read(r), GetParam().expected);
}

// An odd trailing byte is consumed but not decoded, so Remaining is 0. A zero unit ends wide text
// even inside its width. Narrow text without a zero takes the full width, and CP932 comes back as
// UTF-8. In the point case the next offsets are signed single bytes, so 0xFF reads as -1.
INSTANTIATE_TEST_SUITE_P(
    Primitives, WireRead,
    testing::Values(
        ReadCase{"WStrOddLengthDropsLastByte", {'a', 0, 'b', 0, 'c'}, [](TPacketReader& r) { auto s = r.ReadWStr(5); return s + "|" + std::to_string(r.Remaining()); }, "ab|0"},
        ReadCase{"WStrStopsAtZeroUnit", {'a', 0, 0, 0, 'c', 0}, [](TPacketReader& r) { return r.ReadWStr(6); }, "a"},
        ReadCase{"AStrWithoutZeroTakesAll", {'x', 'y', 'z'}, [](TPacketReader& r) { return r.ReadAStr(3); }, "xyz"},
        ReadCase{"AStrFromCp932", {0x93, 0xFA, 0, 'q'}, [](TPacketReader& r) { return r.ReadAStr(4); }, "日"},
        ReadCase{"WStrWithLen", {6, 0, 'a', 0, 'b', 0, 0, 0}, [](TPacketReader& r) { return r.ReadWStrWithLen(); }, "ab"},
        ReadCase{"ByteBoolAnyNonZero", {7}, [](TPacketReader& r) { return std::string(r.ReadByteBool() ? "t" : "f"); }, "t"},
        ReadCase{"NextPoint", {1, 0, 2, 0, 0xFF, 1, 0, 0}, [](TPacketReader& r) { auto p = r.ReadNextPoint(); return std::to_string(p.CurPoint.X) + "," + std::to_string(p.CurPoint.Y) + "," + std::to_string(p.NextX) + "," + std::to_string(p.NextY); }, "1,2,-1,1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The body after the two ID bytes is only three bytes, too few for a 32-bit read.
TEST(WireRead, ReadingPastTheEndThrowsAndSeekCannotGoBeforeStart) {
  TPacketReader r;
  r.Assign(Bytes{1, 0, 5, 0, 0});
  r.ReadID();
  EXPECT_THROW(r.ReadInt32(), TReadError);
  // ReadWord gives 5 after this, so ReadID reads from the start of the data and leaves the
  // position just after the ID.
  r.ReadID();
  EXPECT_EQ(r.ReadWord(), 5);
  EXPECT_THROW(r.ReadAStr(2), TReadError);
  // Seeking beyond the end is accepted; the failure comes with the next read.
  r.ReadSeek(10);
  EXPECT_THROW(r.ReadByte(), TReadError);
  EXPECT_THROW(r.ReadSeek(-100), TReadError);
}

}  // namespace
