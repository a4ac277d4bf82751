// The map database: reading db/map.db, names without case, the edges of a grid, the centre point
// search, refused and damaged files; and the builder tool that writes the file from text sources.
#include "data/map_db.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "data/data_test_support.h"

namespace {

// A grid from text rows: '.' walkable, anything else blocked.
TMapData Grid(std::vector<std::string> rows) {
  // Width comes from the first row, so an empty list gives a 0 x 0 map.
  TMapData map;
  map.SetSize(rows.empty() ? 0 : int32_t(rows[0].size()), int32_t(rows.size()));
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) map.SetCell(int32_t(x), int32_t(y), rows[y][x] == '.');
  }
  // SetCell does not refresh the centre point (the Clone test sees it unchanged after a cell
  // changes), so it is computed once all cells are set.
  map.UpdateCenterPoint();
  return map;
}

// The grid as text, row after row: '.' walkable, '#' blocked.
std::string Cells(const TMapData& map) {
  // Row by row, left to right: a 2 x 2 grid with only (1,0) walkable gives "#.##".
  std::string seen;
  for (int y = 0; y < map.Height(); ++y)
    for (int x = 0; x < map.Width(); ++x) seen += map.CanMove(x, y) ? '.' : '#';
  return seen;
}

// Appends v little-endian, low byte first: 258 becomes the bytes 02 01 00 00.
void Int32(std::string& out, int32_t v) {
  for (int i = 0; i < 4; ++i) out += char(uint32_t(v) >> (8 * i));
}

// One raw record: name, width, height, then the given cell bytes.
std::string Record(const std::string& name, int32_t w, int32_t h, const std::string& cells) {
  // The name is written without a terminator, after its length. The cells are not checked against
  // w x h, so cases can give fewer cell bytes than the size calls for.
  std::string r;
  Int32(r, int32_t(name.size()));
  r += name;
  Int32(r, w);
  Int32(r, h);
  return r + cells;
}

// The uncompressed body: a record count, then the records as given; FileFor turns it into a
// complete file.
std::string Body(int32_t count, const std::string& records) {
  std::string b;
  Int32(b, count);
  return b + records;
}

// The 3 x 2 cells 00 02 ff / 01 00 00 show that any non-zero byte is walkable: "#.." and ".##".
// The record named "hf01" repeats "HF01" apart from case, so it is dropped and the count is 2.
TEST(MapDB, ReadsGridsWithNonZeroCellsWalkableAndFirstNameWins) {
  TDataTempDir dir;
  std::string cells("\x00\x02\xff\x01\x00\x00", 6);  // 3 x 2
  std::string records = Record("HF01", 3, 2, cells) + Record("hf01", 1, 1, std::string(1, '\1')) +
                        Record("Sf90", 2, 1, std::string("\1\0", 2));
  auto path = dir.Write("map.db", TMapDBWriter::FileFor(Body(3, records)));
  TMapDB db;
  db.LoadData(path);
  ASSERT_TRUE(db.Loaded());
  EXPECT_EQ(db.Count(), 2);
  const TMapData* hunt = db.GetMap("hf01");
  ASSERT_NE(hunt, nullptr);
  EXPECT_EQ(db.GetMap("HF01"), hunt);
  EXPECT_EQ(db.GetMap("hF01"), hunt);
  EXPECT_EQ((std::pair(hunt->Width(), hunt->Height())), (std::pair(3, 2)));
  EXPECT_EQ(Cells(*hunt), "#...##");
  EXPECT_NE(db.GetMap("SF90"), nullptr);
  EXPECT_EQ(db.GetMap("SF91"), nullptr);

  // Clear empties the database and resets Loaded.
  db.Clear();
  EXPECT_FALSE(db.Loaded());
  EXPECT_EQ(db.GetMap("hf01"), nullptr);
}

// The same 5 x 5 room as the centre cases shows its centre (2,1) surviving the write and read.
TEST(MapDB, WriterRoundTripsAndCloneIsIndependent) {
  TDataTempDir dir;
  TMapDBWriter writer;
  writer.Add("LW335", Grid({"#####", "#...#", "#.#.#", "#...#", "#####"}));
  writer.Add("HF02", Grid({"..", ".#"}));
  auto path = dir.Write("map.db", writer.File());
  TMapDB db;
  db.LoadData(path);
  ASSERT_EQ(db.Count(), 2);
  const TMapData* room = db.GetMap("lw335");
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->CenterPoint(), (TMapPoint{2, 1}));
  // The clone's cells are separate from the original's, and its centre is copied rather than
  // recomputed.
  auto copy = room->Clone();
  copy->SetCell(1, 1, false);
  EXPECT_TRUE(room->CanMove(1, 1));
  EXPECT_FALSE(copy->CanMove(1, 1));
  EXPECT_EQ(copy->CenterPoint(), room->CenterPoint());
}

// Negative coordinates, coordinates at the width or height, and huge values all count as outside
// the grid, and so does any cell of a default map with no size.
TEST(MapData, CanMoveIsFalseOutsideTheGrid) {
  TMapData open = Grid({"...", "...", "..."});
  struct { int x, y; bool can; } cases[] = {
      {0, 0, true}, {2, 2, true}, {-1, 0, false}, {3, 0, false}, {0, -1, false}, {0, 3, false},
      {-65536, 0, false}, {INT32_MAX, INT32_MAX, false}};
  for (auto c : cases) EXPECT_EQ(open.CanMove(c.x, c.y), c.can) << c.x << "," << c.y;
  TMapData empty;
  EXPECT_FALSE(empty.CanMove(0, 0));
  // SetSize rejects negative sides and sides above kMaxSide, and Assign rejects a cell string
  // whose length is not width x height: 3 bytes for 2 x 2.
  EXPECT_THROW(empty.SetSize(-1, 2), std::invalid_argument);
  EXPECT_THROW(empty.SetSize(2, TMapData::kMaxSide + 1), std::invalid_argument);
  EXPECT_THROW(empty.Assign(2, 2, "\1\1\1"), std::invalid_argument);
}

struct CenterCase {
  const char* name;
  std::vector<std::string> rows;
  TMapPoint center;
};

void PrintTo(const CenterCase& c, std::ostream* os) { *os << c.name; }

class CenterPoint : public testing::TestWithParam<CenterCase> {};

// Grid() computes the centre, so each case checks the result of UpdateCenterPoint.
TEST_P(CenterPoint, FollowsTheSearchOrder) {
  EXPECT_EQ(Grid(GetParam().rows).CenterPoint(), GetParam().center);
}

// When no walkable cell is found, the result is the middle cell (2,2) of a 5 x 5 grid; a lone
// walkable corner (0,0) is not reached. A 1 x 5 column yields (0,2) without checking any cell.
INSTANTIATE_TEST_SUITE_P(
    SmallMaps, CenterPoint,
    testing::Values(
        CenterCase{"MiddleWalkable", {"#####", "#####", "##.##", "#####", "#####"}, {2, 2}},
        CenterCase{"OnlyOneOne", {"#####", "#.###", "#####", "#####", "#####"}, {1, 1}},
        CenterCase{"OnlyCornerIsNeverReached", {".####", "#####", "#####", "#####", "#####"}, {2, 2}},
        CenterCase{"NothingWalkable", {"#####", "#####", "#####", "#####", "#####"}, {2, 2}},
        CenterCase{"WidthOneDoesNotSearch", {"#", "#", "#", ".", "#"}, {0, 2}},
        // Growing height before width: (3,1) is met before the nearer (2,3).
        CenterCase{"RowsOfAColumnBeforeTheNextColumn",
                   {"#######", "###.###", "#######", "##.####", "#######", "#######", "#######"}, {3, 1}},
        // Within a row pass the upper cell of each column comes before the lower.
        CenterCase{"UpperThenLowerPerColumn",
                   {"#######", "#######", "####.##", "#######", "##.####", "#######", "#######"}, {2, 4}},
        CenterCase{"RowsBeforeColumns",
                   {"#######", "#######", "#######", "#.###.#", "#######", "###.###", "#######"}, {3, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

// These files carry a changed magic, are too short for it, or are empty; LoadData leaves the
// database unloaded and empty without throwing, and so does an absent file.
TEST(MapDB, RefusesAFileWithoutTheMagic) {
  TDataTempDir dir;
  std::string good = TMapDBWriter().File();
  for (std::string bytes : {std::string("KMD\x02", 4) + good.substr(4), std::string("kmd\x01", 4) + good.substr(4),
                            std::string("KM"), std::string()}) {
    TMapDB db;
    db.LoadData(dir.Write("map.db", bytes));
    EXPECT_FALSE(db.Loaded());
    EXPECT_EQ(db.Count(), 0);
  }
  TMapDB db;
  db.LoadData(dir.Path() / "absent.db");
  EXPECT_FALSE(db.Loaded());
}

// Keeps the first four bytes (the magic), puts size in the next four, and keeps the compressed
// stream that follows unchanged; the cases below use this as the stored body size.
std::string WithSize(int32_t size, const std::string& compressedOf) {
  std::string f = TMapDBWriter::FileFor(compressedOf);
  std::string out = f.substr(0, 4);
  Int32(out, size);
  return out + f.substr(8);
}

struct DamageCase {
  const char* name;
  std::string file;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedMapDB : public testing::TestWithParam<DamageCase> {};

// The database is loaded from a good file first, so the test shows that a failed load throws
// TMapDBError and also drops the maps it held.
TEST_P(DamagedMapDB, RaisesAndKeepsNothing) {
  TDataTempDir dir;
  TMapDB db;
  TMapDBWriter good;
  good.Add("SF90", Grid({".."}));
  db.LoadData(dir.Write("good.db", good.File()));
  ASSERT_EQ(db.Count(), 1);
  EXPECT_THROW(db.LoadData(dir.Write("map.db", GetParam().file)), TMapDBError);
  EXPECT_FALSE(db.Loaded());
  EXPECT_EQ(db.Count(), 0);
}

// One 2 x 2 record with every cell walkable; the damaged cases are cut from or built around it.
const std::string kOneRecord = Body(1, Record("HF01", 2, 2, "\1\1\1\1"));
const std::string kGoodFile = TMapDBWriter::FileFor(kOneRecord);

// The cases cover cut headers and streams, a stored size that differs from the stream or is
// negative, counts and lengths that are negative or larger than the data, and a 65536 x 65536
// record whose cell count does not fit in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedMapDB,
    testing::Values(
        DamageCase{"MagicOnly", std::string("KMD\x01", 4)},
        DamageCase{"SizeCutShort", kGoodFile.substr(0, 6)},
        DamageCase{"NoStream", kGoodFile.substr(0, 8)},
        DamageCase{"StreamCutShort", kGoodFile.substr(0, kGoodFile.size() - 6)},
        DamageCase{"GarbageStream", kGoodFile.substr(0, 8) + "not a zlib stream at all"},
        DamageCase{"SizeAboveStream", WithSize(int32_t(kOneRecord.size()) + 1, kOneRecord)},
        DamageCase{"SizeBelowStream", WithSize(int32_t(kOneRecord.size()) - 1, kOneRecord)},
        DamageCase{"NegativeSize", WithSize(-1, kOneRecord)},
        DamageCase{"BodyShorterThanItsCount", TMapDBWriter::FileFor(std::string("\1\0", 2))},
        DamageCase{"NegativeCount", TMapDBWriter::FileFor(Body(-1, ""))},
        DamageCase{"CountAboveRecords", TMapDBWriter::FileFor(Body(2, Record("A", 1, 1, "\1")))},
        DamageCase{"NameRunsPastTheEnd",
                   TMapDBWriter::FileFor(Body(1, [] { std::string r; Int32(r, 1000); return r + "AB" + std::string(8, '\0'); }()))},
        DamageCase{"NegativeNameLength",
                   TMapDBWriter::FileFor(Body(1, [] { std::string r; Int32(r, -4); return r + std::string(12, '\0'); }()))},
        DamageCase{"CellsRunPastTheEnd", TMapDBWriter::FileFor(Body(1, Record("A", 3, 3, "\1\1\1\1")))},
        DamageCase{"NegativeWidth", TMapDBWriter::FileFor(Body(1, Record("A", -1, 3, "\1\1\1")))},
        DamageCase{"SizeProductOverflows", TMapDBWriter::FileFor(Body(1, Record("A", 65536, 65536, "\1")))},
        DamageCase{"SecondRecordCutShort",
                   TMapDBWriter::FileFor(Body(2, Record("A", 1, 1, "\1") + Record("B", 2, 2, "\1")))}),
    [](const auto& info) { return std::string(info.param.name); });

// A record that SetSize refuses is skipped without throwing; with height 0 it has no cell bytes,
// so the next record is read from the right place.
TEST(MapDB, SkipsAGridThatCannotBeBuiltAndReadsTheNextRecord) {
  TDataTempDir dir;
  // A side longer than 16-bit coordinates allow, with no cells to step over.
  std::string records = Record("WIDE", TMapData::kMaxSide + 1, 0, "") + Record("HF01", 1, 2, std::string("\0\1", 2));
  TMapDB db;
  db.LoadData(dir.Write("map.db", TMapDBWriter::FileFor(Body(2, records))));
  ASSERT_TRUE(db.Loaded());
  EXPECT_EQ(db.GetMap("wide"), nullptr);
  ASSERT_NE(db.GetMap("hf01"), nullptr);
  EXPECT_TRUE(db.GetMap("hf01")->CanMove(0, 1));
}

// The builder tool, run as a program.
struct ToolRun {
  int exitCode;
  std::string errors;
};

// Standard output is discarded and standard error goes to tool.err, whose text is returned with
// the exit code that WEXITSTATUS takes from the system() status.
ToolRun RunMapBuilder(const TDataTempDir& dir, const std::string& args) {
  std::string cmd = std::string(TOOLS_BIN_DIR) + "/mapdb_build " + args + " >/dev/null 2>" +
                    (dir.Path() / "tool.err").string();
  int status = std::system(cmd.c_str());
  std::ifstream in(dir.Path() / "tool.err");
  return {WEXITSTATUS(status), std::string(std::istreambuf_iterator<char>(in), {})};
}

// Only .txt files are read. When two names differ only in case, the file that comes first by name
// (SF90.txt before sf90.txt) is kept.
TEST(MapBuilder, BuildsEveryTextSourceInNameOrder) {
  TDataTempDir dir;
  std::filesystem::create_directory(dir.Path() / "maps");
  // Lines starting with ";" are skipped; the widest row sets the width, and shorter rows are
  // filled with blocked cells: "..#", "." and "#..#." become a 5 x 3 grid.
  dir.Write("maps/SF90.txt", "; the town\r\n..#\r\n.\r\n;note\r\n#..#.\r\n");
  dir.Write("maps/sf90.txt", ".\n");  // same name in other letters: the first by name wins
  dir.Write("maps/HF01.txt", "##\n#.\n");
  dir.Write("maps/readme.md", "not a map");
  auto out = dir.Path() / "map.db";
  ToolRun run = RunMapBuilder(dir, out.string() + " " + (dir.Path() / "maps").string());
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  TMapDB db;
  db.LoadData(out);
  ASSERT_TRUE(db.Loaded());
  EXPECT_EQ(db.Count(), 2);
  const TMapData* town = db.GetMap("SF90");
  ASSERT_NE(town, nullptr);
  EXPECT_EQ((std::pair(town->Width(), town->Height())), (std::pair(5, 3)));
  EXPECT_EQ(Cells(*town), "..###" ".####" "#..#.");
  EXPECT_TRUE(db.GetMap("hf01")->CanMove(1, 1));
}

TEST(MapBuilder, NamesTheFileAndLineOfABadCellAndWritesNothing) {
  TDataTempDir dir;
  std::filesystem::create_directory(dir.Path() / "maps");
  dir.Write("maps/HF01.txt", ";c\n..\n.x\n");
  auto out = dir.Path() / "map.db";
  ToolRun run = RunMapBuilder(dir, out.string() + " " + (dir.Path() / "maps").string());
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.errors.find("HF01.txt:3"), std::string::npos) << run.errors;
  EXPECT_FALSE(std::filesystem::exists(out));
}

// The arguments ask for three maps of 40 x 30 with the prefix HFX. Names are looked up without
// case, so "hfx002" is one of the generated maps, and its cell (20,15) must be walkable.
TEST(MapBuilder, GeneratesSyntheticMaps) {
  TDataTempDir dir;
  auto out = dir.Path() / "big.db";
  ToolRun run = RunMapBuilder(dir, out.string() + " --generate 3 40 30 HFX");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  TMapDB db;
  db.LoadData(out);
  EXPECT_EQ(db.Count(), 3);
  ASSERT_NE(db.GetMap("hfx002"), nullptr);
  EXPECT_EQ(db.GetMap("hfx002")->Width(), 40);
  EXPECT_TRUE(db.GetMap("hfx002")->CanMove(20, 15));
}

}  // namespace
