#include "commands/fortune_list.h"

#include "base/code_page.h"
#include "base/text_file.h"

void TFortuneList::Load(const std::filesystem::path& file) {
  FEntries.clear();
  if (auto lines = ReadTextLines(file))
    for (const std::string& line : *lines)
      if (!line.empty()) FEntries.push_back(Cp932ToUtf8(line));
  // An empty list would leave the fortune command nothing to draw.
  if (FEntries.empty()) FEntries.push_back(kDefaultEntry);
}
