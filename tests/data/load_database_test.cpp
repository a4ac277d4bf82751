// The start-up loading sequence: the sample world loads whole with every progress line, and the
// ways a damaged root ends start-up (or does not) with their lines.
#include "data/load_database.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>

#include "data/data_test_support.h"
#include "base/code_page.h"
#include "support/log_lines.h"

namespace fs = std::filesystem;

namespace {

// Holds what one load left behind: whatever CaptureRun recorded (whether the load threw, its
// message and the error lines), and the standard output of the run split into lines by
// UnstampedLines.
struct TLoadRun {
  TCapturedRun Errors;
  std::vector<std::string> Progress;
};

// Standard output capture starts before CaptureRun so that the progress lines LoadDatabase prints
// are caught; the captured text is read back only after CaptureRun returns, which also ends the
// capture.
TLoadRun RunLoad(TGameData& data, const fs::path& root, const TDatabaseHooks& hooks = {}) {
  TLoadRun run;
  testing::internal::CaptureStdout();
  run.Errors = CaptureRun([&] { LoadDatabase(data, root, hooks); });
  run.Progress = UnstampedLines(testing::internal::GetCapturedStdout());
  return run;
}

// Parent directories are created first so a case can write into db/ or score/ of a root that does
// not have them yet; binary mode keeps "\r\n" endings and code page 932 bytes as given.
void WriteFile(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Returns the whole file as raw bytes, so a caller can cut it and write it back unchanged apart
// from the cut.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sample root is built by the prepare_root.sh script from the source tree, given the tools
// binary directory and the target root; a non-zero exit status stops the test and prints the
// command.
TEST(LoadDatabase, LoadsTheSampleWorldWithEveryProgressLine) {
  TDataTempDir dir;
  fs::path root = dir.Path() / "root";
  std::string command = std::string(SOURCE_DIR) + "/tools/prepare_root.sh " + TOOLS_BIN_DIR + " " + root.string();
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  TGameData data;
  std::vector<std::string> phoneNpcs;
  TDatabaseHooks hooks;
  // The hook receives the phones node and collects the id attribute of each npc child in document
  // order, so the final check shows the special phone data reached the hook.
  hooks.ReadSpecialPhoneNpcs = [&](const pugi::xml_node& phones) {
    for (pugi::xml_node npc : phones.children("npc")) phoneNpcs.push_back(npc.attribute("id").value());
  };
  TLoadRun run = RunLoad(data, root, hooks);
  ASSERT_FALSE(run.Errors.DidThrow) << run.Errors.Thrown;
  EXPECT_EQ(run.Errors.ErrorLines, std::vector<std::string>{});
  // The progress lines must match in content, count and order; with the stdout capture in RunLoad,
  // any extra line printed during the load makes this comparison fail.
  EXPECT_EQ(run.Progress, (std::vector<std::string>{
                              "ステータステーブルをロードしました.",
                              "43 の装備アイテムをロードしました.",
                              "15 の消費アイテムをロードしました.",
                              "12 の強化アイテムをロードしました.",
                              "13 のスターアイテムをロードしました.",
                              "3 の源石定義をロードしました.",
                              "41 の攻撃力定義をロードしました.",
                              "7 のスキル定義1をロードしました.",
                              "14 のスキル定義2をロードしました.",
                              "7 のショップアイテムをロードしました.",
                              "10 の基本モンスター定義をロードしました.",
                              "7 のフィールドモンスター定義をロードしました.",
                              "5 のエピソードモンスター定義をロードしました.",
                              "10 のマップ定義をロードしました.",
                              "5 のエピソード定義をロードしました.",
                              "10 のフィールド定義をロードしました.",
                              "4 のフィールドを生成しました.",
                              "特殊電話データをロードしました.",
                          }));

  // What later features count on finding in the sample world.
  for (int type : {150001, 150012, 150060, 150070, 110002}) EXPECT_NE(data.Items.BeItems.Find(type), nullptr) << type;
  // Each weapon type from 1 to 4 must appear on at least one equipment row.
  for (int weapon = 1; weapon <= 4; ++weapon) {
    bool found = false;
    for (const auto& row : data.Items.BeItems.Items()) found = found || row->WeaponType == weapon;
    EXPECT_TRUE(found) << "weapon type " << weapon;
  }
  // Every weapon strikes through rows of the attack table: its attack row x 100 + 1 + the
  // attack number of each combo step. A weapon without them would hardly scratch a monster.
  auto hasAttackRows = [&](int32_t attack) {
    // For example, attack 5 needs the rows 501, 502 and 503: one for each of the three steps, 0 to
    // 2.
    for (int32_t step = 0; step < 3; ++step)
      if (!data.AtkWeapons.Find(attack * 100 + 1 + step)) return false;
    return true;
  };
  // Rows with WeaponType 0 are skipped here; only weapon rows need attack rows.
  for (const auto& row : data.Items.BeItems.Items()) {
    if (row->WeaponType != 0) {
      EXPECT_TRUE(hasAttackRows(row->Attack)) << "weapon " << row->ItemType;
    }
  }
  // Star equipment rows are held to the same rule as plain equipment.
  for (const auto& row : data.Items.StarBeItems.Items()) {
    if (row->WeaponType != 0) {
      EXPECT_TRUE(hasAttackRows(row->Attack)) << "star weapon " << row->ItemType;
    }
  }
  EXPECT_NE(data.Items.CoItems.Find(10005), nullptr);
  for (int type = 1; type <= 12; ++type) EXPECT_NE(data.Items.EnItems.Find(type), nullptr) << type;
  // Star item 3001 is expected to resolve to equipment data rather than count as a consumable,
  // while 4201 below is a consumable star item.
  const TStarItemData* timed = data.Items.StarItems.Find(3001);
  ASSERT_NE(timed, nullptr);
  EXPECT_FALSE(timed->IsCoItem());
  EXPECT_NE(timed->BeItemData, nullptr);
  ASSERT_NE(data.Items.StarItems.Find(4201), nullptr);
  EXPECT_TRUE(data.Items.StarItems.Find(4201)->IsCoItem());
  ASSERT_NE(data.Items.ReinforceStones.Find(39001), nullptr);
  EXPECT_NE(data.Items.CoItems.Find(39001), nullptr);  // an extracted stone becomes a consumable
  // The skill level row 61041 is its own base, and the row named by its NextID must also be
  // loaded.
  const TSkillDesc2Data* heal = data.SkillLevels.Find(61041);
  ASSERT_NE(heal, nullptr);
  EXPECT_EQ(heal->BaseID, 61041);
  ASSERT_NE(data.SkillLevels.Find(heal->NextID), nullptr);
  // The status table is looked up by level; level 300 must have more Pow than level 1.
  EXPECT_GT(data.StatusTable.Level(300).Pow, data.StatusTable.Level(1).Pow);
  for (int type : {141, 142, 143, 247, 279}) {
    const TEpisodeMonsterData* monster = data.EpisodeMonsters.Find(type);
    ASSERT_NE(monster, nullptr) << type;
    EXPECT_NE(monster->BasicData, nullptr);
  }
  // Episode 69 is expected to be kind 2 with at most two teams.
  const TEpisodeData* fight = data.Episodes.Find(69);
  ASSERT_NE(fight, nullptr);
  EXPECT_EQ(fight->Kind, 2);
  EXPECT_EQ(fight->MaxTeamCount, 2);
  // A field's Code names the map it uses; the map is looked up through that code, and each check
  // asks for one walkable cell.
  const TMapData* town = data.Maps.GetMap(data.Fields.Find(90)->Code);
  ASSERT_NE(town, nullptr);
  EXPECT_TRUE(town->CanMove(124, 165));
  EXPECT_TRUE(data.Maps.GetMap(data.Fields.Find(335)->Code)->CanMove(19, 21));
  EXPECT_TRUE(data.Maps.GetMap(data.Fields.Find(188)->Code)->CanMove(36, 37));
  // The music and sound lists must contain these numbers.
  EXPECT_TRUE(data.BgmList.Contains(34));
  EXPECT_TRUE(data.SoundList.Contains(5016));
  // The npc ids reach the hook in document order.
  EXPECT_EQ(phoneNpcs, (std::vector<std::string>{"9001", "9002"}));
}

// A small, complete root written by the test: one table line each, maps made in memory.
class TMinimalRoot {
 public:
  // FRoot is built from FDir, which works because FDir is declared first and is constructed first.
  // The constructor writes one row per table, a map.db and two score files; the Intact case shows
  // that this root loads without throwing and without error lines, and each case changes only one
  // of these files.
  TMinimalRoot() : FRoot(FDir.Path() / "root") {
    // The first line starts with ";" and is counted as a line but not read as a level; see the
    // BadStatusLine case.
    Table("StatusTable.txt", ";Pow,Speed,Skill,Luck\r\n10,10,10,5\r\n11,10,10,5\r\n");
    Table("BeItemType.txt", "150001,,,,1,,2,,0,,1,1,0,1\r\n");
    Table("CoItemType.txt", "10005,,,,1,,1,0,15\r\n");
    Table("EnItemType.txt", "1,,,,,1,1,1,100\r\n");
    Table("ByulItemBeType.txt", "5001,,2,,0,0,5\r\n");
    Table("ByulItemType.txt", "3001,,,,1,1,7,,5001,0,0,0,,0\r\n");
    Table("ReinforceStone.txt", "39001,,,1,1,,,,,,,,,0,,5,0,,,,,,,,,,0,,,,0,16\r\n");
    Table("AtkWeapon.txt", "1,,,,,100\r\n");
    Table("SkillDesc.txt", "61041,,手当,,0,4\r\n");
    Table("SkillDesc2.txt", "61041,61041,,,1,1,0,1,,,,,0,100,0,0,0,0,0,0,0,0,0,3000,0,0,4\r\n");
    Table("MonsterBasis.txt", "1,,ネコ,,,101,201,301\r\n");
    Table("HuntMon.txt", "1,1101,30,1,1,,,,101,10001,1,300,4\r\n");
    Table("EpisodeMonster.txt", "141,1,,,6\r\n");
    Table("EpisodeDetail.txt", "41,,,,,,,,,,,,,1,3,,1,4,1,1\r\n");
    // Field 90 uses the code SF_TOWN, and the map written below has that name, so one field is
    // created.
    Table("Field.txt", "90,SF_TOWN,町,0,0,1\r\n");
    Table("MatchingBGM.txt", "1,朝\r\n");
    Table("MatchingSound.txt", "1,チャイム\r\n");
    // Written last in the constructor; a later call to Maps replaces the whole map.db.
    Maps({"SF_TOWN"});
    Score("ProductList.xml", R"(<products><product id="1" price="10" dp_option="0" pricetype="0"/></products>)");
    Score("SpecialPhone.xml", R"(<phones><npc id="1"/><npc id="2"/></phones>)");
  }

  const fs::path& Root() const { return FRoot; }
  // Table text is written as UTF-8 here and stored in code page 932 like the real tables.
  void Table(const std::string& name, std::string_view utf8) const { WriteFile(FRoot / "db" / name, Utf8ToCp932(utf8)); }
  void Score(const std::string& name, std::string_view text) const { WriteFile(FRoot / "score" / name, text); }
  // Each named map gets the same 4 x 4 grid, walkable only at (1,1); the file is rebuilt from
  // scratch, so names left out of the list are no longer in it.
  void Maps(std::vector<std::string> names) const {
    TMapDBWriter writer;
    TMapData map;
    map.SetSize(4, 4);
    map.SetCell(1, 1, true);
    for (const std::string& name : names) writer.Add(name, map);
    WriteFile(FRoot / "db" / "map.db", writer.File());
  }
  fs::path Db(const std::string& name) const { return FRoot / "db" / name; }

 private:
  // Must stay declared before FRoot, because the constructor's initializer for FRoot reads
  // FDir.Path().
  TDataTempDir FDir;
  fs::path FRoot;
};

struct StopCase {
  const char* name;
  // Called on a freshly built TMinimalRoot before loading, to spoil one file.
  std::function<void(const TMinimalRoot&)> damage;
  std::string thrown;                    // "" when start-up goes on
  std::vector<std::string> errorLines;  // the error lines written, each given by its beginning
};

// Lets gtest print the case by its name instead of by the struct's bytes.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class LoadDatabaseStops : public testing::TestWithParam<StopCase> {};

// The count of error lines must match exactly, and each one only has to begin with the expected
// text. The size check is an ASSERT so the loop below never indexes past the captured lines.
TEST_P(LoadDatabaseStops, EndsStartUpOnlyWhereTheDataCannotBeUsed) {
  TMinimalRoot root;
  GetParam().damage(root);
  TGameData data;
  TLoadRun run = RunLoad(data, root.Root());
  EXPECT_EQ(run.Errors.Thrown, GetParam().thrown);
  const std::vector<std::string>& expected = GetParam().errorLines;
  ASSERT_EQ(run.Errors.ErrorLines.size(), expected.size()) << testing::PrintToString(run.Errors.ErrorLines);
  // Comparing by prefix leaves the rest of each line free, for example the detail after "map.db:
  // ".
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(run.Errors.ErrorLines[i].starts_with(expected[i])) << run.Errors.ErrorLines[i];
}

// The messages thrown when map.db cannot be used and when no world field can be created.
const std::string kMapStop = "マップデータがロードできないため起動処理を中断します.";
const std::string kFieldStop = "フィールドが生成できないため起動処理を中断します.";

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadDatabaseStops,
    testing::Values(
        StopCase{"Intact", [](const TMinimalRoot&) {}, "", {}},
        StopCase{"MissingTable", [](const TMinimalRoot& r) { fs::remove(r.Db("HuntMon.txt")); },
                 "DBロードエラー", {"Error: \"HuntMon.txt\" が見つかりません."}},
        StopCase{"BadStatusLine", [](const TMinimalRoot& r) { r.Table("StatusTable.txt", ";h\r\n1,2,3,4\r\n1,x,3,4\r\n"); },
                 "ステータステーブルの読み込みに失敗.", {"2行目でエラー (StatusTable.txt)"}},
        StopCase{"ShortStatusLine", [](const TMinimalRoot& r) { r.Table("StatusTable.txt", "1,2,3\r\n"); },
                 "ステータステーブルの読み込みに失敗.", {"0行目でエラー (StatusTable.txt)"}},
        StopCase{"StatusLinesAfterLevel300AreNotRead",
                 [](const TMinimalRoot& r) {
                   // Three hundred valid lines fill levels 1 to 300; the bad line after them is
                   // never parsed, so no error is expected.
                   std::string text;
                   for (int i = 0; i < 300; ++i) text += "1,1,1,1\r\n";
                   r.Table("StatusTable.txt", text + "not,a,status,line\r\n");
                 },
                 "", {}},
        StopCase{"DuplicateMusicNumber", [](const TMinimalRoot& r) { r.Table("MatchingBGM.txt", "1,a\r\n1,b\r\n"); },
                 "Duplicates not allowed", {"1行目でエラー (MatchingBGM.txt)"}},
        StopCase{"MissingMapFile", [](const TMinimalRoot& r) { fs::remove(r.Db("map.db")); }, kMapStop, {}},
        StopCase{"MapFileWithBadMagic", [](const TMinimalRoot& r) { WriteFile(r.Db("map.db"), "KMD\x02rest of it"); },
                 kMapStop, {}},
        StopCase{"TruncatedMapFile",
                 [](const TMinimalRoot& r) {
                   // Cutting four bytes from the end leaves a file the reader rejects; the case
                   // expects one error line that begins "map.db: ".
                   std::string file = ReadFile(r.Db("map.db"));
                   WriteFile(r.Db("map.db"), file.substr(0, file.size() - 4));
                 },
                 kMapStop, {"map.db: "}},
        StopCase{"MapRecordRunningPastTheEnd",
                 [](const TMinimalRoot& r) {
                   // One record announced as 100 x 100 cells with only 16 behind it.
                   TMapDBWriter writer;
                   TMapData map;
                   map.SetSize(4, 4);
                   writer.Add("SF_TOWN", map);
                   // Body() is the uncompressed record data; the grid's 16 cell bytes end it, and
                   // the 8 bytes before them hold the width and height.
                   std::string body = writer.Body();
                   std::string big("\x64\0\0\0\x64\0\0\0", 8);
                   // Both sides are overwritten with the little-endian value 100, so the record
                   // asks for 10000 cells while only 16 follow.
                   body.replace(body.size() - 16 - 8, 8, big);
                   // FileFor wraps the edited body into a complete file.
                   WriteFile(r.Db("map.db"), TMapDBWriter::FileFor(body));
                 },
                 kMapStop, {"map.db: "}},
        StopCase{"NoWorldField",
                 [](const TMinimalRoot& r) {
                   // Lower-case "sf", an episode field, and a town whose map is missing.
                   r.Table("Field.txt", "90,sf_town,町,0,0,1\r\n106,EP_ROOM,部屋,0,0,1\r\n91,SF_GONE,町,0,0,1\r\n");
                   // SF_TOWN has a map, but the field uses the lower-case code sf_town; EP_ROOM
                   // has a map but is an episode field; SF_GONE has none. None of them becomes a
                   // world field, so start-up stops.
                   r.Maps({"SF_TOWN", "EP_ROOM"});
                 },
                 kFieldStop, {}},
        StopCase{"MissingSpecialPhoneFile",
                 [](const TMinimalRoot& r) { fs::remove(r.Root() / "score" / "SpecialPhone.xml"); },
                 "特殊電話データがロードできないため起動処理を中断します.", {}},
        StopCase{"MissingProductList",
                 [](const TMinimalRoot& r) { fs::remove(r.Root() / "score" / "ProductList.xml"); }, "", {}}),
    [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// Map names match without regard to case (field SF_TOWN finds map sf_town), but in this test
// fields with lower-case prefixes (hf_hill) and the EP_ prefix are not passed to CreateField, and
// LW_GONE is not passed because it has no map.
TEST(LoadDatabase, KeepsOnlyWorldFieldsWithMapsAndDropsMonstersWithoutBasics) {
  TMinimalRoot root;
  root.Table("Field.txt",
             "90,SF_TOWN,町,0,0,1\r\n91,hf_hill,丘,1,1,2\r\n92,HF_HILL,丘,1,1,2\r\n106,EP_ROOM,部屋,0,0,3\r\n"
             "335,LW_WAIT,待合室,0,0,4\r\n336,LW_GONE,待合室,0,0,4\r\n");
  root.Maps({"sf_town", "HF_HILL", "EP_ROOM", "LW_WAIT"});
  // The two rows differ in their second and fifth columns; the second row has 9 where the first
  // has 1, and MonsterBasis holds only row 1, so only one hunt monster is kept.
  root.Table("HuntMon.txt", "1,1101,30,1,1,,,,101,0,0,0,4\r\n1,1102,30,1,9,,,,101,0,0,0,4\r\n");
  std::vector<int> made;
  TDatabaseHooks hooks;
  // Records every row handed to the hook; the return value decides whether the row becomes a world
  // field.
  hooks.CreateField = [&](const TFieldData& row, const TMapData& map) {
    made.push_back(row.ID);
    return row.ID != 335;  // the world may still refuse a row
  };
  TGameData data;
  TLoadRun run = RunLoad(data, root.Root(), hooks);
  ASSERT_FALSE(run.Errors.DidThrow) << run.Errors.Thrown;
  // Field 335 reaches the hook but is refused, so three calls leave two world fields and the
  // progress line reports 2.
  EXPECT_EQ(made, (std::vector<int>{90, 92, 335}));
  ASSERT_EQ(data.WorldFieldRows.size(), 2u);
  // Rows are kept in file order: 90, then 92.
  EXPECT_EQ(data.WorldFieldRows[1]->ID, 92);
  EXPECT_NE(std::find(run.Progress.begin(), run.Progress.end(), "2 のフィールドを生成しました."), run.Progress.end());
  EXPECT_NE(std::find(run.Progress.begin(), run.Progress.end(), "1 のフィールドモンスター定義をロードしました."),
            run.Progress.end());
  // IndexOf gives -1 for a monster that was not kept.
  EXPECT_EQ(data.HuntMonsters.IndexOf(1102), -1);
}

// With no score directory, the load moves default_score into its place instead of failing.
TEST(LoadDatabase, RenamesDefaultScoreWhenScoreIsMissing) {
  TMinimalRoot root;
  fs::rename(root.Root() / "score", root.Root() / "default_score");
  TGameData data;
  TLoadRun run = RunLoad(data, root.Root());
  EXPECT_FALSE(run.Errors.DidThrow) << run.Errors.Thrown;
  EXPECT_TRUE(fs::exists(root.Root() / "score" / "SpecialPhone.xml"));
  EXPECT_FALSE(fs::exists(root.Root() / "default_score"));
}

struct ProductCase {
  const char* name;
  std::string xml;
  std::vector<std::string> products;    // "id:price:option:type:items", items as "type*count;"
  std::string errors;  // the error entries written, time stamps removed
};

void PrintTo(const ProductCase& c, std::ostream* os) { *os << c.name; }

class ProductListReading : public testing::TestWithParam<ProductCase> {};

TEST_P(ProductListReading, DropsOnlyTheProductsThatFail) {
  pugi::xml_document document;
  // parse_comments keeps comment nodes in the tree, so the comment cases reach ReadProducts with
  // real comment nodes.
  ASSERT_TRUE(document.load_string(GetParam().xml.c_str(), pugi::parse_default | pugi::parse_comments));
  TProductList products;
  testing::internal::CaptureStderr();
  ReadProducts(document.document_element(), products);
  // Removes the "[dd/dd/dd hh:mm:ss] " stamp before each error entry, so the text can be compared
  // exactly.
  std::string errors = std::regex_replace(testing::internal::GetCapturedStderr(),
                                          std::regex(R"(\[\d\d/\d\d/\d\d \d\d:\d\d:\d\d\] )"), "");
  std::vector<std::string> shown;
  // Each product is shown as "id:price:option:type:" followed by "type*count;" for each of its
  // items, in list order.
  for (const auto& p : products.Items()) {
    std::string items;
    for (const TProductItem& item : p->ItemList) items += std::to_string(item.ItemType) + "*" + std::to_string(item.Count) + ";";
    shown.push_back(std::to_string(p->ProductID) + ":" + std::to_string(p->ProductPrice) + ":" +
                    std::to_string(p->DisplayOption) + ":" + std::to_string(p->PriceType) + ":" + items);
  }
  EXPECT_EQ(shown, GetParam().products);
  EXPECT_EQ(errors, GetParam().errors);
}

// The price 5000000000 needs more than 32 bits. An item without a count (4201) and items written
// as child elements are left out, while the product's own values may be child elements. A missing
// value, a bad number or a negative price drops only that product and writes its XML followed by
// the reason; a comment among the products is read as a product without an id.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProductListReading,
    testing::Values(
        ProductCase{"ItemsAndWideprice",
                    R"(<p><product id="1" price="5000000000" dp_option="2" pricetype="1">)"
                    R"(<items><item id="3001" count="1"/><!-- c --><item id="4201"/><item id="4301" count="10"/></items>)"
                    R"(</product></p>)",
                    {"1:5000000000:2:1:3001*1;4301*10;"},
                    ""},
        ProductCase{"ValuesAsChildElements",
                    R"(<p><product><id>7</id><price>10</price><dp_option>0</dp_option><pricetype>0</pricetype></product></p>)",
                    {"7:10:0:0:"},
                    ""},
        ProductCase{"MissingValueDropsTheProductWithItsEntry",
                    R"(<p><product id="1" price="10" pricetype="0"/><product id="2" price="10" dp_option="0" pricetype="0"/></p>)",
                    {"2:10:0:0:"},
                    "<product id=\"1\" price=\"10\" pricetype=\"0\"/>\r\nこの中のAttribute \"dp_option\" not found.でエラー\n"},
        ProductCase{"ItemWrittenAsChildElementsAddsNothing",
                    R"(<p><product id="1" price="10" dp_option="0" pricetype="0"><items><item><id>3001</id><count>1</count></item></items></product></p>)",
                    {"1:10:0:0:"},
                    ""},
        ProductCase{"CommentAmongProductsFailsAsAProduct",
                    R"(<p><!-- shop --><product id="1" price="10" dp_option="0" pricetype="0"/></p>)",
                    {"1:10:0:0:"},
                    "<!-- shop -->\r\nこの中のAttribute \"id\" not found.でエラー\n"},
        ProductCase{"BadNumberDropsTheProduct",
                    R"(<p><product id="x1" price="10" dp_option="0" pricetype="0"/></p>)",
                    {},
                    "<product id=\"x1\" price=\"10\" dp_option=\"0\" pricetype=\"0\"/>\r\n"
                    "この中の'x1' is not a valid integer value (id)でエラー\n"},
        ProductCase{"NegativePriceIsRefused",
                    R"(<p><product id="1" price="-500" dp_option="0" pricetype="0"/></p>)",
                    {},
                    "<product id=\"1\" price=\"-500\" dp_option=\"0\" pricetype=\"0\"/>\r\n"
                    "この中のprice must not be negativeでエラー\n"}),
    [](const testing::TestParamInfo<ProductCase>& info) { return std::string(info.param.name); });

}  // namespace
