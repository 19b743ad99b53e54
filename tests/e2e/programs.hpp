#pragma once

// The programs under test. By default they are the ones this build made, run directly. The
// environment can point the tests at the Windows programs, whose files end in ".exe", and at
// what runs them:
//   CONSOLE_PROGRAMS_DIR=build/windows CONSOLE_PROGRAMS_RUNNER=/usr/lib/wine/wine64

#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "process.hpp"

namespace programs {

/// What runs the programs, or null when they run directly.
inline const char* runner() { return std::getenv("CONSOLE_PROGRAMS_RUNNER"); }

/// Whether the programs run directly, as tests need that stand in for their C library
/// (LD_PRELOAD), limit their memory, or give them a pseudo-terminal or non-blocking streams.
inline bool run_directly() { return runner() == nullptr; }

/// The command that starts program `name`.
inline testing_support::Command command(std::string_view name) {
  const char* folder = std::getenv("CONSOLE_PROGRAMS_DIR");
  std::string path =
      std::string(folder != nullptr ? folder : PROGRAMS_DIR) + "/" + std::string(name);
  if (run_directly()) {
    return {path};
  }
  return {runner(), path + ".exe"};
}

/// The names of every program the build makes.
inline std::vector<std::string> all() {
  std::istringstream names(PROGRAM_NAMES);
  std::vector<std::string> all;
  for (std::string name; names >> name;) {
    all.push_back(name);
  }
  return all;
}

}  // namespace programs
