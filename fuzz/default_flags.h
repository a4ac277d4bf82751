// Flags a harness gives libFuzzer by default, from its LLVMFuzzerInitialize: they go before the
// command line's own, and a flag given on the command line still wins (the last one counts).
#pragma once

#include <initializer_list>
#include <vector>

inline void PrependFuzzerFlags(int* argc, char*** argv, std::initializer_list<const char*> flags) {
  static std::vector<char*> args;
  args.assign(*argv, *argv + 1);
  for (const char* flag : flags) args.push_back(const_cast<char*>(flag));
  args.insert(args.end(), *argv + 1, *argv + *argc);
  args.push_back(nullptr);
  *argc = int(args.size()) - 1;
  *argv = args.data();
}
