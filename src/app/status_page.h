// The status page served at "/": one read-only HTML document with its script and plot inline
// (nothing fetched from elsewhere, no form), filled from the status JSON it carries and renewed
// from /status.json while it stays open. Pure.
#pragma once

#include <string>

// The page carrying `statusJson` (FormatStatusJson's text, safe inside a script element).
std::string StatusPage(const std::string& statusJson);
