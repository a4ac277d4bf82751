// The map database reader. The input is the decompressed body (count, then name, width, height
// and cells per map) wrapped as the map builder writes it, or, when its first byte is odd, the
// whole file as it is (magic, size and compressed data included).
#include <cstdint>
#include <string>

#include "data/map_db.h"
#include "fuzz_root.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const std::filesystem::path file = FuzzRoot() / "fuzz.map.db";
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  WriteWhole(file, data[0] & 1 ? std::string(rest) : TMapDBWriter::FileFor(rest));
  try {
    TMapDB maps;
    maps.LoadData(file);
    maps.GetMap("sf_kiriyama");
  } catch (const TMapDBError&) {
  }
  return 0;
}
