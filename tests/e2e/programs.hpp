#pragma once

// The programs under test. By default they are the ones this build made, run directly. The
// environment can point the tests at programs of another system or processor and at what runs
// them, as the windows, arm64 and armhf builds do:
//   CONSOLE_PROGRAMS_DIR      the folder that holds them
//   CONSOLE_PROGRAMS_RUNNER   the command that runs them, its words separated by spaces
//   CONSOLE_PROGRAMS_SYSTEM   Windows, for programs whose files end in ".exe"; WASI, for
//                             WebAssembly modules (".wasm")

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "checker/process.hpp"
#include "checker/sessions.hpp"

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

/// The system the programs are built for, as CMake names it; empty for this build's own.
inline std::string_view system() {
  const char* system = std::getenv("CONSOLE_PROGRAMS_SYSTEM");
  return system != nullptr ? system : "";
}

/// Whether the programs are Windows programs: no LD_PRELOAD, no pseudo-terminal, no
/// non-blocking pipes, no SIGPIPE.
inline bool windows() { return system() == "Windows"; }

/// Whether the programs are WebAssembly modules that a WASI runtime runs: a library preloaded
/// would enter the runtime, not the program, and there are no signals.
inline bool wasi() { return system() == "WASI"; }

/// Whether a test can stand in for the C library's functions in the programs (LD_PRELOAD).
inline bool can_preload() { return !windows() && !wasi(); }

/// The command that starts program `name`.
inline checker::Command command(std::string_view name) {
  const char* folder = std::getenv("CONSOLE_PROGRAMS_DIR");
  checker::Command command = words(std::getenv("CONSOLE_PROGRAMS_RUNNER"));
  command.push_back(std::string(folder != nullptr ? folder : PROGRAMS_DIR) + "/" +
                    std::string(name) +
                    (windows() ? ".exe"
                     : wasi()  ? ".wasm"
                               : ""));
  return command;
}

/// The command that starts `program`, a program built with the tests, for their processor: it
/// runs as this build's own programs do (under qemu-user for ARM), never under another system's
/// runner (Wine, WASI), as the tests of those systems are this machine's own.
inline checker::Command built_with_the_tests(const std::string& program) {
  checker::Command command =
      system().empty() ? words(std::getenv("CONSOLE_PROGRAMS_RUNNER")) : checker::Command{};
  command.push_back(program);
  return command;
}

/// The names of every program the build makes.
inline std::vector<std::string> all() { return words(PROGRAM_NAMES); }

/// Whether guessing can be played against a secret the test chooses: preloaded into it, or on
/// WASI drawn from a clock that the runner sets.
inline bool secret_can_be_chosen() { return !windows(); }

/// The environment in which guessing draws `secret`: through the fixed_secret preload library,
/// or from the clock that the WASI runner sets for it.
inline std::vector<std::string> playing_against(int secret) {
  const std::string chosen = "GUESSING_SECRET=" + std::to_string(secret);
  if (wasi()) {
    return {chosen};
  }
  return {std::string("LD_PRELOAD=") + FIXED_SECRET_PATH, chosen};
}

/// The environment each session of `program` runs in, in which it draws its README secret.
inline std::vector<std::string> environment_of(const std::string& program) {
  const std::optional<int> secret = sessions::secret_of(program);
  return secret ? playing_against(*secret) : std::vector<std::string>{};
}

/// `program` as the reference that its sessions are learnt from.
inline sessions::Reference reference(const std::string& program) {
  return {command(program), environment_of(program)};
}

}  // namespace programs
