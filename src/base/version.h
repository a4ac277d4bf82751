// The program's name and build number, as the console title and the version command show them.
// Constants.
#pragma once

inline constexpr const char* kProgramName = "Morvane";
inline constexpr int kBuildNumber = 150830;
