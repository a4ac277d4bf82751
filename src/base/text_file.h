// Whole-file reading and writing for the settings and save files: lines with CR LF or LF ends,
// and replacement by a complete new file (written beside it, then renamed over it) so a crash
// never leaves half a file. Stateless; the caller serialises access to one file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// The file's lines (bytes as stored, line ends removed), or nothing when it cannot be opened.
std::optional<std::vector<std::string>> ReadTextLines(const std::filesystem::path& file);

// Replaces the file with `content`, created with the permission bits `mode`. Creates the parent
// folder when missing. Throws std::runtime_error with the path on failure.
void WriteFileAtomic(const std::filesystem::path& file, std::string_view content, mode_t mode = 0644);
