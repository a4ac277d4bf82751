// The lines the server's log functions wrote to a stream, with their time stamps removed, for
// tests that compare what was printed. Lines without a time stamp (the banner, the second line
// of an element error entry) are left out.
#pragma once

#include <string>
#include <vector>

inline std::vector<std::string> UnstampedLines(const std::string& text) {
  constexpr size_t kStampSize = sizeof("[yy/mm/dd hh:nn:ss] ") - 1;
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= kStampSize && line.starts_with("[")) lines.push_back(line.substr(kStampSize));
    start = end + 1;
  }
  return lines;
}

// How often `text` occurs in the output.
inline size_t CountOf(const std::string& output, const std::string& text) {
  size_t count = 0;
  for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++count;
  return count;
}
