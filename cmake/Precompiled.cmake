# Precompiled headers: the standard and library headers that most sources include are parsed once
# per group of targets built with the same flags, instead of once per source. A group's first
# target compiles the header (morvane_precompile(TARGET HEADERS ...)); the others of the group
# reuse it (morvane_precompile(TARGET REUSE first)), so they must not add compile options or
# predefine a macro that the first one lacks. Only library headers go in: a change to one of
# ours must not rebuild everything. -DMORVANE_PCH=OFF builds without them (which also shows a
# source that forgot one of its includes).
option(MORVANE_PCH "Precompile the common standard and library headers" ON)

# What nearly every source of the server includes.
set(MORVANE_PCH_COMMON
  <algorithm> <array> <chrono> <cstdint> <filesystem> <functional> <map> <memory> <mutex>
  <optional> <stdexcept> <string> <string_view> <unordered_map> <utility> <vector>
  <fmt/printf.h>)

function(morvane_precompile target)
  cmake_parse_arguments(PCH "" "REUSE" "HEADERS" ${ARGN})
  if(NOT MORVANE_PCH)
    return()
  endif()
  if(PCH_REUSE)
    target_precompile_headers(${target} REUSE_FROM ${PCH_REUSE})
  else()
    target_precompile_headers(${target} PRIVATE ${PCH_HEADERS})
  endif()
endfunction()

# ccache caches sources compiled against a precompiled header only when told that the header's
# macros and time stamps are accounted for; g++ must also name the header in its preprocessed
# output (-fpch-preprocess) and clang must leave the time stamp out of the header it writes.
if(MORVANE_PCH)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fpch-preprocess)
  elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
  endif()
endif()
