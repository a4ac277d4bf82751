// The settings file: read over the defaults (code page 932 text, one section of keys), written
// back as the stop writes it, and read again. Unreadable values keep the value in memory; nothing
// may crash, leak or misbehave.
#include <cstdint>
#include <string>

#include "base/settings.h"
#include "fuzz_root.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path file = FuzzRoot() / "fuzz_settings.ini";
  static const std::filesystem::path written = FuzzRoot() / "fuzz_settings_written.ini";
  WriteWhole(file, std::string_view(reinterpret_cast<const char*>(data), size));
  TSettings settings;
  settings.Load(file);
  settings.AuthPassword = "fuzz";  // not generated: nothing here needs a secure random one
  settings.Save(written);
  TSettings again;
  again.Load(written);
  return 0;
}
