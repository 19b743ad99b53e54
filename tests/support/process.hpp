#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

/// Where the child's standard output goes.
enum class OutputTarget { pipe, dev_full, closed };

struct RunOptions {
  std::string input;                     // standard input, then end of input
  std::vector<std::string> environment;  // NAME=VALUE added to this process's environment
  OutputTarget output = OutputTarget::pipe;
  std::chrono::milliseconds timeout{10000};
};

struct RunResult {
  std::string out;
  std::string err;
  int status = -1;         // exit status, or 128 + signal number
  bool timed_out = false;  // killed after the timeout
};

/// Runs the program at `path` without arguments and collects everything it writes.
RunResult run_program(const std::string& path, const RunOptions& options = {});

/// A program running with its standard streams on pipes, talked to one step at a time.
class Conversation {
 public:
  explicit Conversation(const std::string& path, const std::vector<std::string>& environment = {});
  Conversation(const Conversation&) = delete;
  Conversation& operator=(const Conversation&) = delete;
  ~Conversation();

  /// Reads standard output until `expected` stands at its end, or `timeout` passes; returns
  /// what was read since the last call.
  std::string read_until(std::string_view expected,
                         std::chrono::milliseconds timeout = std::chrono::seconds(5));
  /// Reads whatever standard output brings within `wait`.
  std::string read_for(std::chrono::milliseconds wait);
  void send(std::string_view text);
  /// Ends standard input, collects the rest of the output and the exit status.
  RunResult finish(std::chrono::milliseconds timeout = std::chrono::seconds(5));

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  int error_ = -1;
  std::string unread_;
};

}  // namespace testing_support
