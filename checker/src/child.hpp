#pragma once

// What each system gives a conversation: a program running on three pipes, read and written one
// step at a time. One source a system implements it (process_posix.cpp, process_windows.cpp);
// process.cpp builds the conversation's reads on it.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "checker/process.hpp"

namespace checker {

using Clock = std::chrono::steady_clock;

/// The time left until `deadline`, none once it has passed.
inline std::chrono::milliseconds remaining(Clock::time_point deadline) {
  return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()),
                  std::chrono::milliseconds{0});
}

class Conversation::Child {
 public:
  /// `command` started with `environment` and `confinement`, this system's way.
  static std::unique_ptr<Child> start(const Command& command, const Environment& environment,
                                      const Confinement& confinement);

  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  /// Ends the program, and all it started, if it still runs.
  virtual ~Child() = default;

  /// Whether standard output has bytes to read, or has ended, within `wait`; what standard error
  /// brings meanwhile is kept (see `error`), so that a program that writes much there never
  /// waits for it to be read.
  virtual bool output_ready(std::chrono::milliseconds wait) = 0;
  /// Moves what standard output has into `sink`; at its end, closes it.
  virtual void read_output(std::string& sink) = 0;
  [[nodiscard]] virtual bool output_ended() const = 0;
  /// See Conversation::waits_for_input.
  [[nodiscard]] virtual bool waits_for_input() const = 0;
  virtual void send(std::string_view text) = 0;
  virtual void end_input() = 0;
  virtual void stop_reading() = 0;
  /// Collects standard error to its end and the exit status; after `timeout`, ends the program.
  virtual RunResult end(std::chrono::milliseconds timeout) = 0;
  /// What standard error has brought so far, its first `most_error_kept` bytes.
  [[nodiscard]] virtual const std::string& error() const = 0;
  [[nodiscard]] virtual std::int64_t id() const = 0;
};

}  // namespace checker
