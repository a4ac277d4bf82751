/*
 * Reads a table file whole, converts it to UTF-8, splits it into lines and each non-comment line
 * into cells, and hands the cells to a callback. The line views point into the converted text,
 * which LoadTextTable keeps alive for the whole loop. An exception from the callback is logged
 * with its line index and rethrown; a false return ends the read early.
 */
#include "data/text_table.h"

#include <fstream>
#include <iterator>
#include <string>

#include "base/code_page.h"
#include "base/log.h"

TDBLoadError::TDBLoadError() : std::runtime_error("DBロードエラー") {}

std::vector<std::string_view> SplitTableLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(text.substr(start, i - start));
      // A CR directly followed by LF counts as one line end: a CR LF b gives the lines a and b,
      // while a LF LF b gives a, an empty line and b.
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

bool IsTableComment(std::string_view line) {
  return line.starts_with(';') || line.starts_with("//");
}

std::vector<std::string> SplitTableCells(std::string_view line) {
  std::vector<std::string> cells;
  if (line.empty()) return cells;
  size_t i = 0;
  while (true) {
    std::string cell;
    if (i < line.size() && line[i] == '"') {
      ++i;
      while (i < line.size()) {
        if (line[i] == '"') {
          // Example: the line "say ""hi""",x gives the cells say "hi" and x.
          if (i + 1 < line.size() && line[i + 1] == '"') {
            cell += '"';
            i += 2;
            continue;
          }
          ++i;  // the closing quote
          break;
        }
        cell += line[i++];
      }
      // Text between the closing quote and the next comma is kept as written.
    }
    size_t comma = line.find(',', i);
    size_t end = comma == std::string_view::npos ? line.size() : comma;
    cell.append(line.substr(i, end - i));
    cells.push_back(std::move(cell));
    if (comma == std::string_view::npos) break;
    i = comma + 1;
  }
  return cells;
}

std::string ReadTableFile(const std::filesystem::path& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  std::error_code ec;
  if (!in || std::filesystem::is_directory(fileName, ec)) {
    LogErrorFormat("Error: \"%s\" が見つかりません.", fileName.filename().string());
    throw TDBLoadError();
  }
  // The file is opened in binary mode, so CR LF pairs reach SplitTableLines unchanged.
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Cp932ToUtf8(raw);
}

void LogTableLineError(int lineIndex, const std::filesystem::path& fileName) {
  // Built by hand, not through the printf-style formatter: a damaged table logs this once per
  // cell, thousands of times, and the formatter made up most of the cost of reading it.
  if (LogSuppressed()) return;
  LogError(std::to_string(lineIndex) + "行目でエラー (" + fileName.filename().string() + ")");
}

bool LoadTextTable(const std::filesystem::path& fileName, const TTableRowHandler& handler) {
  std::string text = ReadTableFile(fileName);
  std::vector<std::string_view> lines = SplitTableLines(text);
  // i counts comment lines too, so the index logged for a failing line is its zero-based position
  // in the file.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (IsTableComment(lines[i])) continue;
    bool goOn;
    try {
      goOn = handler(SplitTableCells(lines[i]));
    } catch (...) {
      LogTableLineError(int(i), fileName);
      throw;
    }
    if (!goOn) break;
  }
  return true;
}
