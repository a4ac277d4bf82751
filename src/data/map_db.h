// TMapDB: every map's walkability grid, read once at start-up from db/map.db and keyed by the
// lower-case map name (the first map of a name wins). Owns its grids; read-only afterwards.
// File: "KMD" 0x01, the body size U, then one zlib stream holding the count N and N records
// (name length, name in code page 932, width W, height H, W x H cell bytes row by row; not 0 = walkable).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "data/map_data.h"

// A map file that is damaged past its magic: a bad stream, a body size that does not match it,
// or a length that runs past what remains.
class TMapDBError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TMapDB {
 public:
  // Clears, then reads the file. A missing file or a wrong magic leave Loaded() false; damage
  // after the magic throws TMapDBError and leaves the database empty. A record whose grid cannot
  // be built (a side too long for 16-bit coordinates) or whose name is already present is skipped.
  void LoadData(const std::filesystem::path& mapPath);
  // The grid stored under the lower-case form of the code, or nullptr.
  const TMapData* GetMap(std::string_view code) const;
  void Clear();

  bool Loaded() const { return FLoaded; }
  int Count() const { return int(FList.size()); }

 private:
  bool FLoaded = false;
  std::unordered_map<std::string, std::unique_ptr<TMapData>> FList;
};

// Builds map files (the map builder tool and tests). Names are UTF-8 here, code page 932 in the file.
class TMapDBWriter {
 public:
  void Add(std::string_view name, const TMapData& map);
  // The decompressed body: the count and every record added.
  std::string Body() const;
  // The whole file for that body: magic, size, compressed body.
  static std::string FileFor(std::string_view body);
  std::string File() const { return FileFor(Body()); }

 private:
  int32_t FCount = 0;
  std::string FRecords;
};
