#pragma once

// The programs under test. By default they are the ones this build made, run directly. The
// environment can point the tests at programs of another system or processor and at what runs
// them, as the windows, arm64 and armhf builds do:
//   CONSOLE_PROGRAMS_DIR      the folder that holds them
//   CONSOLE_PROGRAMS_RUNNER   the command that runs them, its words separated by spaces
//   CONSOLE_PROGRAMS_SYSTEM   Windows, for programs whose files end in ".exe"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "process.hpp"

namespace programs {

/// The words of `text`, separated by white space.
inline std::vector<std::string> words(const char* text) {
  std::istringstream stream(text != nullptr ? text : "");
  std::vector<std::string> all;
  for (std::string word; stream >> word;) {
    all.push_back(word);
  }
  return all;
}

/// Whether an emulator (Wine, qemu-user) runs the programs, so that the test does not start them
/// itself: their arguments and resource limits are the emulator's.
inline bool emulated() { return std::getenv("CONSOLE_PROGRAMS_RUNNER") != nullptr; }

/// Whether the programs are Windows programs: no LD_PRELOAD, no pseudo-terminal, no
/// non-blocking pipes, no SIGPIPE.
inline bool windows() {
  const char* system = std::getenv("CONSOLE_PROGRAMS_SYSTEM");
  return system != nullptr && std::string_view(system) == "Windows";
}

/// The command that starts program `name`.
inline testing_support::Command command(std::string_view name) {
  const char* folder = std::getenv("CONSOLE_PROGRAMS_DIR");
  testing_support::Command command = words(std::getenv("CONSOLE_PROGRAMS_RUNNER"));
  command.push_back(std::string(folder != nullptr ? folder : PROGRAMS_DIR) + "/" +
                    std::string(name) + (windows() ? ".exe" : ""));
  return command;
}

/// The names of every program the build makes.
inline std::vector<std::string> all() { return words(PROGRAM_NAMES); }

/// Names each test of a suite over `all()` after its program.
inline const auto named_after_program = [](const auto& test) { return test.param; };

/// A test run for each program the build makes, its name the parameter. guessing is played
/// against a known secret preloaded into it, and skipped where nothing can be preloaded.
class EachProgram : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "guessing" && windows()) {
      GTEST_SKIP() << "the known secret is preloaded into the program (LD_PRELOAD)";
    }
  }
};

/// The environment in which guessing draws `secret`, through the fixed_secret preload library.
inline std::vector<std::string> playing_against(int secret) {
  return {std::string("LD_PRELOAD=") + FIXED_SECRET_PATH,
          "GUESSING_SECRET=" + std::to_string(secret)};
}

}  // namespace programs
