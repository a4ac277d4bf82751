// The table loader: line syntax, cell conversions, the cell error lines and the missing-file stop.
#include "data/kel_db.h"

#include <gtest/gtest.h>

#include <functional>

#include "data/data_test_support.h"

namespace {

// A row class like the item tables: an inherited item type, a Boolean, a 64-bit number, a string.
struct TSampleRow : TKelItemData {
  // Bound to cell 1; the inherited ItemType takes cell 0 through WithBaseColumns.
  bool Flag = false;
  int64_t Big = 0;
  std::string Name;
  // The list is built once, on the first call, and shared by every load of this row type.
  static const TColumnList<TSampleRow>& Columns() {
    static const auto columns = WithBaseColumns<TSampleRow, TKelItemData>(
        {Bind(1, &TSampleRow::Flag), Bind(2, &TSampleRow::Big), Bind(3, &TSampleRow::Name)});
    return columns;
  }
};

// Renders a row as type|flag|number|name, so a case can list its expected rows as plain strings.
std::string Show(const TSampleRow& r) {
  return std::to_string(r.ItemType) + "|" + (r.Flag ? "T" : "F") + "|" + std::to_string(r.Big) +
         "|" + r.Name;
}

struct LoaderCase {
  const char* name;
  std::string file;
  std::vector<std::string> rows;    // Show() of each row
  // Indexes count from zero and include comment lines; one entry per bad cell, so a line can
  // appear more than once.
  std::vector<int> errorLines;      // line index of each "行目でエラー" line, in order
};

// Lets the test framework print a case by its name in failure messages.
void PrintTo(const LoaderCase& c, std::ostream* os) { *os << c.name; }

class TableLoader : public testing::TestWithParam<LoaderCase> {};

TEST_P(TableLoader, ReadsRowsAndReportsBadCells) {
  TDataTempDir dir;
  auto path = dir.Write("Sample.txt", GetParam().file);
  TKelItemDB<TSampleRow> db;
  // The error lines are captured around the load, which must log bad cells but never throw.
  auto run = CaptureRun([&] { db.LoadFromFile(path); });
  EXPECT_FALSE(run.DidThrow) << run.Thrown;

  std::vector<std::string> rows;
  for (const auto& r : db.Items()) rows.push_back(Show(*r));
  EXPECT_EQ(rows, GetParam().rows);
  std::vector<std::string> expectedErrors;
  for (int i : GetParam().errorLines) expectedErrors.push_back(std::to_string(i) + "行目でエラー (Sample.txt)");
  EXPECT_EQ(run.ErrorLines, expectedErrors);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableLoader,
    testing::Values(
        LoaderCase{"EmptyFile", "", {}, {}},
        LoaderCase{"OnlyComments", ";a header\r\n//another\r\n", {}, {}},
        LoaderCase{"CommentsCountAsLines", ";c\r\n//c\r\nx,1,2,a\r\n", {"0|T|2|a"}, {2}},
        LoaderCase{"IndentedSemicolonIsData", " ;1,1,2,a\r\n", {"0|T|2|a"}, {0}},
        LoaderCase{"SingleSlashIsData", "/1,1,2,a\r\n", {"0|T|2|a"}, {0}},
        LoaderCase{"BlanksAreKeptInStrings", "1,1,2, a b \r\n", {"1|T|2| a b "}, {}},
        LoaderCase{"QuotedCellWithComma", "1,0,2,\"a,b\"\r\n", {"1|F|2|a,b"}, {}},
        LoaderCase{"QuotedCellWithDoubledQuotes", "1,0,2,\"say \"\"hi\"\"\",x\r\n",
                   {"1|F|2|say \"hi\""}, {}},
        LoaderCase{"QuotedCellInTheMiddle", "\"7\",0,\"2\",z\r\n", {"7|F|2|z"}, {}},
        LoaderCase{"BooleanForms",
                   "1,True,0,a\r\n2,FALSE,0,a\r\n3,tRuE,0,a\r\n4,false,0,a\r\n5,0,0,a\r\n6,1,0,a\r\n7,-2,0,a\r\n",
                   {"1|T|0|a", "2|F|0|a", "3|T|0|a", "4|F|0|a", "5|F|0|a", "6|T|0|a", "7|T|0|a"}, {}},
        LoaderCase{"BadBooleanKeepsRow", "1,yes,0,a\r\n", {"1|F|0|a"}, {0}},
        LoaderCase{"LettersInIntegerKeepRowWithZero", "1,1,2,a\r\n12ab,1,3,b\r\n",
                   {"1|T|2|a", "0|T|3|b"}, {1}},
        LoaderCase{"SeveralBadCellsOneLineEach", "a,b,c,d\r\n", {"0|F|0|d"}, {0, 0, 0}},
        LoaderCase{"Int32OverflowIsACellError", "3000000000,1,9000000000,a\r\n", {"0|T|9000000000|a"}, {0}},
        LoaderCase{"SignsAndBlanksAroundNumbers", "-5,1,+6,a\r\n 7 ,1,0,a\r\n", {"-5|T|6|a", "7|T|0|a"}, {}},
        LoaderCase{"TrailingCommaGivesEmptyLastCell", "1,1,2,\r\n", {"1|T|2|"}, {}},
        LoaderCase{"ShortLineIsACellError", "1,1,2\r\n", {"1|T|2|"}, {0}},
        LoaderCase{"ExtraCellsAreIgnored", "1,1,2,a,b,c,d\r\n", {"1|T|2|a"}, {}},
        LoaderCase{"FinalLineEndAddsNoRow", "1,1,2,a\r\n", {"1|T|2|a"}, {}},
        LoaderCase{"NoFinalLineEnd", "1,1,2,a", {"1|T|2|a"}, {}},
        LoaderCase{"EmptyLineIsARowWithAnErrorPerColumn", "1,1,2,a\r\n\r\n3,1,2,b\r\n",
                   {"1|T|2|a", "0|F|0|", "3|T|2|b"}, {1, 1, 1, 1}},
        LoaderCase{"CrLfCrAndLfLineEnds", "1,1,2,a\r2,1,2,b\n3,1,2,c\r\n4,1,2,d", 
                   {"1|T|2|a", "2|T|2|b", "3|T|2|c", "4|T|2|d"}, {}},
        LoaderCase{"CodePage932Text", "1,1,2,\x93\xfa\x96\x7b\r\n", {"1|T|2|日本"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableLoader, LoadingTwiceAppendsAndIndexOfFindsTheFirstOfATypeOrMinusOne) {
  TDataTempDir dir;
  auto path = dir.Write("Sample.txt", "5,1,0,first\r\n6,1,0,x\r\n5,1,0,second\r\n");
  TKelItemDB<TSampleRow> db;
  db.LoadFromFile(path);
  db.LoadFromFile(path);
  // A second load appends three more rows rather than replacing the first three.
  EXPECT_EQ(db.Count(), 6);
  // IndexOf and Find return the first row of a type, so the duplicate type 5 reports "first".
  EXPECT_EQ(db.IndexOf(5), 0);
  EXPECT_EQ(db.IndexOf(6), 1);
  EXPECT_EQ(db.IndexOf(7), -1);
  EXPECT_EQ(db.Find(5)->Name, "first");
  EXPECT_EQ(db.Find(7), nullptr);
}

TEST(TableLoader, MissingFileLogsItsNameAndThrowsForBothReaders) {
  TDataTempDir dir;
  TKelDB<TSampleRow> db;
  // Both the row loader and the handler-based reader must log the file name without its folder and
  // throw the same load error.
  for (auto load : {std::function<void()>([&] { db.LoadFromFile(dir.Path() / "Missing.txt"); }),
                    std::function<void()>([&] {
                      LoadTextTable(dir.Path() / "Missing.txt", [](auto&) { return true; });
                    })}) {
    auto run = CaptureRun(load);
    EXPECT_EQ(run.Thrown, "DBロードエラー");
    EXPECT_EQ(run.ErrorLines, std::vector<std::string>{"Error: \"Missing.txt\" が見つかりません."});
  }
}

TEST(TextTable, HandlerSeesCellsOfDataLinesAndCanStopReading) {
  TDataTempDir dir;
  auto path = dir.Write("List.txt", ";no\r\n1,a,\"b,c\"\r\n2,x\r\n3,y\r\n");
  std::vector<std::vector<std::string>> seen;
  bool result = LoadTextTable(path, [&](const std::vector<std::string>& cells) {
    seen.push_back(cells);
    // Returning false stops reading: the second data line is the last one the handler sees, yet
    // the call still returns true.
    return seen.size() < 2;
  });
  EXPECT_TRUE(result);
  // The comment line is not passed on, and the quoted cell keeps its comma.
  EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{{"1", "a", "b,c"}, {"2", "x"}}));
}

TEST(TextTable, HandlerErrorLogsTheLineIndexAndPropagates) {
  TDataTempDir dir;
  auto path = dir.Write("List.txt", "1,a\r\n;c\r\nbad\r\n4,d\r\n");
  int calls = 0;
  auto run = CaptureRun([&] {
    LoadTextTable(path, [&](const std::vector<std::string>& cells) {
      ++calls;
      // Throwing from the handler logs the index of the line at fault and lets the exception out
      // unchanged.
      if (cells[0] == "bad") throw std::runtime_error("no number");
      return true;
    });
  });
  EXPECT_EQ(run.Thrown, "no number");
  // The comment line counts toward the index, so the third line is 2, but it never reaches the
  // handler, so only two calls happen.
  EXPECT_EQ(run.ErrorLines, std::vector<std::string>{"2行目でエラー (List.txt)"});
  EXPECT_EQ(calls, 2);
}

}  // namespace
