// ProgramDir: the folder every relative data path (db/, score/, save/, the settings file) is
// taken from: the folder of the program file, or the one given with --root.
// Set once by the entry point before start-up; read from any thread afterwards.
#pragma once

#include <filesystem>

const std::filesystem::path& ProgramDir();
void SetProgramDir(std::filesystem::path dir);
// The folder of the running program file.
std::filesystem::path ExecutableDir();
