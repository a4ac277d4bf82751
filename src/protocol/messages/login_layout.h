// The login service's version and the field widths of its message layouts, in bytes. The
// server's handlers and answers and our protocol client both take them from here, so the two
// sides cannot drift.
// Plain constants.
#pragma once

#include <cstdint>

namespace login_layout {
// The only client version the service lets in.
constexpr int32_t kClientVersion = 2006091301;
constexpr int kAccountIDBytes = 50;   // WStr: at most 25 characters
constexpr int kPasswordBytes = 34;    // AStr
constexpr int kCharaNameBytes = 26;   // WStr: the name asked about, and names in answers
constexpr int kCreateNameBytes = 28;  // WStr: the name in the creation request
constexpr int kWorldNameBytes = 24;   // WStr: one entry of the world list
constexpr int kSchoolNameBytes = 68;  // WStr: one entry of the school list
}  // namespace login_layout
