/*
 * Reads and writes message bodies by walking a TWireRecord field by field. Values are named by
 * paths built from field names, with [i] for array elements and dots for nested records, such as
 * World[2].Name. While walking, each record keeps its own map of the plain integers seen so far,
 * which later fields use as counts and flags. ReadWire turns a TReadError into an incomplete
 * reading and keeps what it read. WriteWire looks values up by the same paths and writes zero or
 * empty text for any that are missing.
 */
#include "protocol/wire_walk.h"

#include <algorithm>
#include <stdexcept>

#include "protocol/kel_packet.h"
#include "protocol/packet_reader.h"

namespace {

using enum TWireType;

// CountedBy always makes an array, even for a count of one; Times(f, 1) does not.
bool IsArray(const TWireField& f) { return f.CountField != nullptr || f.Count != 1; }

// For field Name inside prefix World[2]., element 0 of a single field gives World[2].Name.
std::string ElementPath(const std::string& prefix, const TWireField& f, int64_t i) {
  return prefix + f.Name + (IsArray(f) ? "[" + std::to_string(i) + "]" : "");
}

// The integers of one record read so far, by field name: the counts and flags of later fields.
using TRecordInts = std::map<std::string, int64_t>;

// A flag field that was itself absent or not yet seen makes this field absent.
bool Present(const TWireField& f, const TRecordInts& ints) {
  if (!f.FlagField) return true;
  auto it = ints.find(f.FlagField);
  return it != ints.end() && (it->second & f.FlagBit) != 0;
}

// An unknown count field gives zero elements.
int64_t ElementCount(const TWireField& f, const TRecordInts& ints) {
  if (!f.CountField) return f.Count;
  auto it = ints.find(f.CountField);
  return it == ints.end() ? 0 : it->second;
}

// U32, Bool32 and RC widen through uint32_t, so 0xFFFFFFFF reads as 4294967295, not -1. A pad
// longer than what remains throws TReadError.
TWireScalar ReadScalar(const TWireField& f, TPacketReader& r) {
  switch (f.Type) {
    case wtU8: case wtBool8: return int64_t(r.ReadByte());
    case wtI8: return int64_t(int8_t(r.ReadByte()));
    case wtU16: return int64_t(r.ReadWord());
    case wtI32: return int64_t(r.ReadInt32());
    case wtU32: case wtBool32: case wtRC: return int64_t(uint32_t(r.ReadInt32()));
    case wtI64: return r.ReadInt64();
    case wtFloat: return double(r.ReadSingle());
    case wtAStr: return r.ReadAStr(f.Size);
    case wtWStr: return r.ReadWStr(f.Size);
    case wtWStrWithLen: return r.ReadWStrWithLen();
    case wtPad:
      if (r.Remaining() < size_t(f.Size)) throw TReadError();
      r.ReadSeek(f.Size);
      return int64_t(0);
    case wtRecord: break;
  }
  throw std::logic_error("not a scalar wire field");
}

// Each nested record starts an empty integer map, so counts and flags only refer to fields of the
// same record. Only counted fields are checked against the bytes left: a count of 5000 with 100
// bytes remaining fails before any element is read.
void ReadRecord(const TWireRecord& rec, TPacketReader& r, const std::string& prefix, std::vector<TWireValue>& out) {
  TRecordInts ints;
  for (const TWireField& f : rec.Fields) {
    if (!Present(f, ints)) continue;
    int64_t count = ElementCount(f, ints);
    // Every element takes at least one byte: a count beyond the body is a broken frame.
    if (count < 0 || (f.CountField && size_t(count) > r.Remaining())) throw TReadError();
    for (int64_t i = 0; i < count; ++i) {
      std::string path = ElementPath(prefix, f, i);
      if (f.Type == wtRecord) {
        ReadRecord(*f.Record, r, path + ".", out);
        continue;
      }
      size_t start = r.Position();
      TWireScalar value = ReadScalar(f, r);
      if (f.Type == wtPad) continue;
      if (auto* n = std::get_if<int64_t>(&value); n && !IsArray(f)) ints[f.Name] = *n;
      // Offset subtracts the two ID bytes ReadWire puts in front, so it indexes the body: reader
      // position 6 is body byte 4.
      out.push_back({std::move(path), std::move(value), start - 2, r.Position() - start, f.Type, f.Secret});
    }
  }
}

// A missing path gives the fallback, and an integer serves a double path, so 2 becomes 2.0. Any
// other kind mismatch throws std::invalid_argument.
template <class T>
T ValueOr(const std::map<std::string, TWireScalar>& values, const std::string& path, T fallback) {
  auto it = values.find(path);
  if (it == values.end()) return fallback;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  if constexpr (std::is_same_v<T, double>)
    if (const int64_t* n = std::get_if<int64_t>(&it->second)) return double(*n);
  throw std::invalid_argument("wire value of the wrong kind at " + path);
}

// Narrowing truncates: an n of 300 for a U8 writes 44.
void WriteScalar(const TWireField& f, TKelPacket& p, int64_t n, double x, const std::string& text) {
  switch (f.Type) {
    case wtU8: case wtI8: case wtBool8: p.WriteByte(uint8_t(n)); return;
    case wtU16: p.WriteWord(uint16_t(n)); return;
    case wtI32: case wtU32: case wtBool32: case wtRC: p.WriteInt32(int32_t(uint32_t(n))); return;
    case wtI64: p.WriteInt64(n); return;
    case wtFloat: p.WriteSingle(float(x)); return;
    case wtAStr: p.WriteAStr(text, f.Size); return;
    case wtWStr: p.WriteWStr(text, f.Size); return;
    case wtWStrWithLen: p.WriteWStrWithLen(text); return;
    case wtPad: p.FillBuffer(0, f.Size); return;
    case wtRecord: break;
  }
  throw std::logic_error("not a scalar wire field");
}

bool IsText(TWireType t) { return t == wtAStr || t == wtWStr || t == wtWStrWithLen; }

// Mirrors ReadRecord. Count and flag values written here decide later fields, so ArgCount 2 writes
// Arg[0] and Arg[1], and a missing count writes none.
void WriteRecord(const TWireRecord& rec, TKelPacket& p, const std::string& prefix,
                 const std::map<std::string, TWireScalar>& values) {
  TRecordInts ints;
  for (const TWireField& f : rec.Fields) {
    if (!Present(f, ints)) continue;
    int64_t count = ElementCount(f, ints);
    for (int64_t i = 0; i < count; ++i) {
      std::string path = ElementPath(prefix, f, i);
      if (f.Type == wtRecord) {
        WriteRecord(*f.Record, p, path + ".", values);
        continue;
      }
      bool text = IsText(f.Type);
      int64_t n = text || f.Type == wtFloat ? 0 : ValueOr<int64_t>(values, path, 0);
      double x = f.Type == wtFloat ? ValueOr<double>(values, path, 0.0) : 0.0;
      std::string s = text ? ValueOr<std::string>(values, path, "") : "";
      WriteScalar(f, p, n, x, s);
      if (!text && !IsArray(f)) ints[f.Name] = n;
    }
  }
}

}  // namespace

// A linear search returning the first match; throws std::out_of_range if none.
const TWireScalar& TWireReading::At(const std::string& path) const {
  for (const TWireValue& v : Values)
    if (v.Path == path) return v.Value;
  throw std::out_of_range("no wire value at " + path);
}

// Complete stays false on a TReadError, and Values keeps what was read before it. Consumed is the
// body bytes read either way. Other exceptions propagate.
TWireReading ReadWire(const TWireRecord& layout, std::span<const uint8_t> body) {
  // The reader expects the message ID before the body.
  std::vector<uint8_t> idAndBody(body.size() + 2, 0);
  std::copy(body.begin(), body.end(), idAndBody.begin() + 2);
  TPacketReader reader;
  reader.Assign(std::move(idAndBody));
  reader.ReadID();
  TWireReading reading;
  try {
    ReadRecord(layout, reader, "", reading.Values);
    reading.Complete = true;
  } catch (const TReadError&) {
  }
  reading.Consumed = reader.Position() - 2;
  return reading;
}

std::vector<uint8_t> WriteWire(const TWireRecord& layout, const std::map<std::string, TWireScalar>& values) {
  // The packet's own ID is 0 and is dropped along with the header, leaving only the body.
  TKelPacket packet(0);
  WriteRecord(layout, packet, "", values);
  auto frame = packet.Frame().subspan(TKelPacket::kHeaderSize);
  return {frame.begin(), frame.end()};
}
