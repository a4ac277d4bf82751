// The folder of the running program file: the program directory when no --root is given.
// Any thread.
#pragma once

#include <filesystem>

std::filesystem::path ExecutableDir();
