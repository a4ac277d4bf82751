/*
 * Reads and writes the map database file. The reader checks the magic, inflates one zlib stream to
 * exactly its declared size, and parses the records with a bounds-checked reader. Each record
 * becomes a TMapData keyed by its lower-case UTF-8 name. TMapDBWriter builds the same layout: it
 * gathers records, prefixes the count in Body, and compresses in FileFor.
 */
#include "data/map_db.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "base/ascii_text.h"
#include "base/code_page.h"

namespace {

constexpr char kMagic[4] = {'K', 'M', 'D', 0x01};
constexpr size_t kHeaderSize = 8;  // magic and body size
// A record needs at least its name length, width and height.
constexpr int64_t kMinRecordSize = 12;

void AppendInt32(std::string& out, int32_t v) {
  // Little-endian, the low byte first; Int32At reads the same order back.
  for (int i = 0; i < 4; ++i) out += char(uint32_t(v) >> (8 * i));
}

int32_t Int32At(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
  return int32_t(v);
}

// Inflates one zlib stream that must yield exactly `size` bytes.
std::string Inflate(std::string_view compressed, int32_t size) {
  if (size < 0) throw TMapDBError("negative body size");
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) throw TMapDBError("zlib init failed");
  std::string out;
  // The reservation is capped at 64 MiB so a huge declared size allocates nothing up front; the
  // string still grows when the data is real.
  out.reserve(std::min<size_t>(size_t(size), size_t(64) << 20));
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  zs.avail_in = uInt(compressed.size());
  char chunk[1 << 16];
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    zs.next_out = reinterpret_cast<Bytef*>(chunk);
    zs.avail_out = sizeof chunk;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    size_t produced = sizeof chunk - zs.avail_out;
    // Output past the declared size is refused at once, before it is appended.
    if (out.size() + produced > size_t(size)) {
      rc = Z_DATA_ERROR;
      break;
    }
    out.append(chunk, produced);
    // Without this, a truncated stream would loop forever, with inflate answering Z_OK and
    // producing nothing.
    if (rc == Z_OK && produced == 0 && zs.avail_in == 0) {
      rc = Z_BUF_ERROR;  // the stream stops short of its end
      break;
    }
  }
  inflateEnd(&zs);
  if (rc != Z_STREAM_END) throw TMapDBError("damaged map stream");
  if (out.size() != size_t(size)) throw TMapDBError("map body size does not match");
  return out;
}

// Bounds-checked reading of the decompressed body.
class TBodyReader {
 public:
  explicit TBodyReader(std::string_view body) : FBody(body) {}
  size_t Remaining() const { return FBody.size() - FPos; }
  int32_t Int32() {
    Need(4);
    int32_t v = Int32At(FBody, FPos);
    FPos += 4;
    return v;
  }
  std::string_view Bytes(int64_t count) {
    if (count < 0) throw TMapDBError("negative length in map record");
    Need(count);
    std::string_view v = FBody.substr(FPos, size_t(count));
    FPos += size_t(count);
    return v;
  }

 private:
  void Need(int64_t count) const {
    // The count is negative-checked by the callers, so the unsigned cast only compares real
    // lengths.
    if (uint64_t(count) > Remaining()) throw TMapDBError("map record runs past the end");
  }
  std::string_view FBody;
  size_t FPos = 0;
};

}  // namespace

void TMapDB::Clear() {
  FList.clear();
  FLoaded = false;
}

const TMapData* TMapDB::GetMap(std::string_view code) const {
  auto it = FList.find(LowerAscii(code));
  return it == FList.end() ? nullptr : it->second.get();
}

void TMapDB::LoadData(const std::filesystem::path& mapPath) {
  Clear();
  std::ifstream in(mapPath, std::ios::binary);
  // A missing file or a wrong magic returns without throwing and leaves FLoaded false, which
  // callers tell apart from damage.
  if (!in) return;
  char magic[4];
  if (!in.read(magic, 4) || std::memcmp(magic, kMagic, 4) != 0) return;
  std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file must hold at least the four size bytes after the magic.
  if (rest.size() < kHeaderSize - 4) throw TMapDBError("map file ends before its body size");

  try {
    std::string body = Inflate(std::string_view(rest).substr(4), Int32At(rest, 0));
    TBodyReader reader(body);
    int32_t count = reader.Int32();
    // Each record takes at least 12 bytes, so with 100 bytes after the count, more than 8 records
    // is rejected before the loop.
    if (count < 0 || int64_t(count) * kMinRecordSize > int64_t(reader.Remaining())) {
      throw TMapDBError("map count does not fit the body");
    }
    for (int32_t n = 0; n < count; ++n) {
      std::string_view name = reader.Bytes(reader.Int32());
      int32_t width = reader.Int32();
      int32_t height = reader.Int32();
      if (width < 0 || height < 0) throw TMapDBError("negative map size");
      // int64 keeps width * height exact. The cells are read even for records skipped below, so
      // the reader stays aligned on the next record.
      std::string_view cells = reader.Bytes(int64_t(width) * height);
      // Names are stored converted to UTF-8 and lower-cased, matching GetMap's look-up.
      std::string key = LowerAscii(Cp932ToUtf8(name));
      if (width > TMapData::kMaxSide || height > TMapData::kMaxSide || FList.contains(key)) {
        continue;
      }
      auto map = std::make_unique<TMapData>();
      map->Assign(width, height, cells);
      map->UpdateCenterPoint();
      FList.emplace(std::move(key), std::move(map));
    }
  } catch (...) {
    // Any failure mid-file empties the database before rethrowing, so no partial set of maps is
    // left.
    Clear();
    throw;
  }
  // Reached only after every record is read.
  FLoaded = true;
}

void TMapDBWriter::Add(std::string_view name, const TMapData& map) {
  std::string encoded = Utf8ToCp932(name);
  // The length field counts the bytes of the code-page-932 form, not of the UTF-8 input.
  AppendInt32(FRecords, int32_t(encoded.size()));
  FRecords += encoded;
  AppendInt32(FRecords, map.Width());
  AppendInt32(FRecords, map.Height());
  for (int32_t y = 0; y < map.Height(); ++y) {
    for (int32_t x = 0; x < map.Width(); ++x) FRecords += char(map.CanMove(x, y) ? 1 : 0);
  }
  ++FCount;
}

std::string TMapDBWriter::Body() const {
  std::string body;
  AppendInt32(body, FCount);
  // The count is written first, ahead of every record added so far.
  return body + FRecords;
}

std::string TMapDBWriter::FileFor(std::string_view body) {
  // compressBound gives the worst-case size; the buffer is cut to the real length after
  // compression.
  uLongf bound = compressBound(uLong(body.size()));
  std::string compressed(bound, '\0');
  if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &bound,
                reinterpret_cast<const Bytef*>(body.data()), uLong(body.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("map compression failed");
  }
  compressed.resize(bound);
  std::string file(kMagic, 4);
  AppendInt32(file, int32_t(body.size()));
  return file + compressed;
}
