// The line syntax shared by every comma-separated table under db/, and `LoadTextTable`, which hands
// each data line's cells to a callback. Files are code page 932; cells come out as UTF-8.
// Stateless; used on the start-up thread while the tables load.
#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A table that cannot be loaded at all (the missing-file stop). Its message is "DBロードエラー".
class TDBLoadError : public std::runtime_error {
 public:
  TDBLoadError();
};

// Lines of a text: CR LF, LF and CR all end a line; the end of the last line adds no line.
std::vector<std::string_view> SplitTableLines(std::string_view text);

// A line whose first character is ";" or whose first two are "//". Only the very first column
// counts: a line that begins with blanks is data.
bool IsTableComment(std::string_view line);

// The cells of a data line, split at commas; cells are not trimmed. A cell that begins with a
// double quote runs to the next lone double quote and may hold commas; a doubled quote inside it
// is one quote. An empty line has no cells; a final comma gives a last, empty cell.
std::vector<std::string> SplitTableCells(std::string_view line);

// Reads a whole table file and converts it to UTF-8. A missing file logs
// "Error: \"<name>\" が見つかりません." and throws TDBLoadError.
std::string ReadTableFile(const std::filesystem::path& fileName);

// Logs the cell error line of a table: "<index>行目でエラー (<file name>)".
void LogTableLineError(int lineIndex, const std::filesystem::path& fileName);

// Called once per data line with its cells; returns false to stop reading.
using TTableRowHandler = std::function<bool(const std::vector<std::string>& cells)>;

// Reads the file line by line, calling the handler for every data line. An exception from the
// handler logs the line error and propagates. Returns true whenever it returns.
bool LoadTextTable(const std::filesystem::path& fileName, const TTableRowHandler& handler);
