#pragma once

// The programs started in surroundings that a pipe cannot give them: another standard input or
// output, non-blocking streams, a memory limit, input that arrives in two parts, other arguments.
// The launcher (tests/support/launcher.c), built with the tests, sets them up, then becomes the
// program.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checker/process.hpp"
#include "programs.hpp"

namespace surroundings {

enum class Input { pipe, directory, closed };
enum class Output { pipe, terminal, full_device, closed };

struct Surroundings {
  Input input = Input::pipe;
  Output output = Output::pipe;
  bool non_blocking = false;
  std::size_t address_space = 0;  // RLIMIT_AS in bytes; 0 for none
  // The input is passed on in two parts: up to here, then the rest after a pause.
  std::optional<std::size_t> split_input_at = std::nullopt;
  // The arguments the program gets, argv[0] included, when they are not its command.
  std::optional<std::vector<std::string>> arguments = std::nullopt;
};

/// The command that starts program `name` in `surroundings`.
inline checker::Command command(std::string_view name, const Surroundings& surroundings) {
  checker::Command command = programs::built_with_the_tests(LAUNCHER_PATH);
  const auto add = [&command](std::initializer_list<std::string> words) {
    command.insert(command.end(), words);
  };
  if (surroundings.input != Input::pipe) {
    add({"--stdin", surroundings.input == Input::directory ? "directory" : "closed"});
  }
  if (surroundings.output != Output::pipe) {
    add({"--stdout", surroundings.output == Output::terminal      ? "terminal"
                     : surroundings.output == Output::full_device ? "full"
                                                                  : "closed"});
  }
  if (surroundings.non_blocking) {
    add({"--non-blocking"});
  }
  if (surroundings.address_space != 0) {
    add({"--address-space", std::to_string(surroundings.address_space)});
  }
  if (surroundings.split_input_at) {
    add({"--split-input-at", std::to_string(*surroundings.split_input_at)});
  }
  if (surroundings.arguments) {
    add({"--argv", std::to_string(surroundings.arguments->size())});
    command.insert(command.end(), surroundings.arguments->begin(), surroundings.arguments->end());
  }
  add({"--"});
  const checker::Command program = programs::command(name);
  command.insert(command.end(), program.begin(), program.end());
  return command;
}

}  // namespace surroundings
