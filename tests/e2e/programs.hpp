#pragma once

// The programs under test, as the build lists them.

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace programs {

/// The path of the built program `name`.
inline std::string path(std::string_view name) {
  return std::string(PROGRAMS_DIR) + "/" + std::string(name);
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
