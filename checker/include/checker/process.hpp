#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace checker {

/// Where the child's standard input comes from: a pipe that carries `RunOptions::input`, the
/// root directory (which cannot be read), or nowhere.
enum class InputSource { pipe, directory, closed };

/// Where the child's standard output goes: a pipe, or a terminal (a raw pseudo-terminal, which
/// passes bytes unchanged), both collected; a full device; or nowhere.
enum class OutputTarget { pipe, terminal, dev_full, closed };

/// How the child is started.
struct LaunchOptions {
  // NAME=VALUE: the program's whole environment, so that what the caller exported never reaches
  // it.
  std::vector<std::string> environment;
  InputSource input_source = InputSource::pipe;
  OutputTarget output = OutputTarget::pipe;
  bool non_blocking = false;            // O_NONBLOCK on the child's standard input and output
  std::size_t address_space_limit = 0;  // RLIMIT_AS in bytes; 0 for none
  // The arguments the program gets, argv[0] included, when they are not its command.
  std::optional<std::vector<std::string>> arguments;
};

struct RunOptions : LaunchOptions {
  std::string input;  // standard input, then end of input
  // The input is sent in two parts: up to `split_at`, then the rest after `split_pause`.
  std::size_t split_at = std::string::npos;
  std::chrono::milliseconds split_pause{5};
  std::chrono::milliseconds timeout{10000};
};

struct RunResult {
  std::string out;
  std::string err;
  int status = -1;                        // exit status, or 128 + signal number
  int signal = 0;                         // the signal that killed the child, 0 for none
  bool timed_out = false;                 // killed after the timeout
  std::chrono::microseconds cpu_time{0};  // user and system time the child used
};

/// A program's path, then its arguments.
using Command = std::vector<std::string>;

/// From now on, an interrupt (Ctrl-C), a termination or a hang-up stops the children that this
/// process runs, whatever they do with the signal, before it ends this process as it would have.
void stop_children_when_interrupted();

/// Runs `command` and collects everything it writes.
RunResult run_program(const Command& command, const RunOptions& options = {});

/// A program running with its standard streams on pipes, talked to one step at a time.
class Conversation {
 public:
  explicit Conversation(const Command& command, const LaunchOptions& options = {});
  Conversation(const Conversation&) = delete;
  Conversation& operator=(const Conversation&) = delete;
  ~Conversation();

  /// Reads standard output until `expected` stands at its end, or `timeout` passes; returns
  /// what was read since the last call.
  std::string read_until(std::string_view expected,
                         std::chrono::milliseconds timeout = std::chrono::seconds(5));
  /// What stops a read of standard output before its time limit, beside its end: what was read,
  /// or that too, the program seen to wait for input (`waits_for_input`).
  enum class Until { enough, enough_or_waiting };

  /// Reads standard output until what was read since the last call is `expected`, or can no
  /// longer become it (a byte differs, the output ended, or, as `until` says, the program waits
  /// for input), or `timeout` passes; returns it. A program that writes something else stops the
  /// wait at once.
  std::string read_exactly(std::string_view expected,
                           std::chrono::milliseconds timeout = std::chrono::seconds(5),
                           Until until = Until::enough);
  /// Reads whatever standard output brings within `wait`, `most` bytes at most (a little more
  /// when they come at once).
  std::string read_for(std::chrono::milliseconds wait, std::size_t most = std::string::npos);
  /// Reads what standard output brings until the program waits for input: until it sleeps in a
  /// read of its standard input (see `waits_for_input`) or, where that cannot be seen, it has
  /// been quiet for `quiet`; `most` bytes at most (a little more when they come at once).
  std::string read_until_waiting(std::chrono::milliseconds quiet, std::size_t most);
  /// The same, the first bytes within `first`: what a program writes before it waits for input.
  std::string read_until_quiet(std::chrono::milliseconds first, std::chrono::milliseconds quiet,
                               std::size_t most);
  /// Whether the program is seen to wait for input: nothing it could read is left in its standard
  /// input, and a thread of it sleeps in a read of that input while none runs, as Linux's /proc
  /// shows. False where that cannot be seen: another system, a process that may not be looked
  /// into, a read that waits in poll or select, or a program run by another.
  [[nodiscard]] bool waits_for_input() const;
  /// The program's process id, for a signal.
  [[nodiscard]] pid_t pid() const { return pid_; }
  /// Whether standard output has ended: the program closed it, or ended.
  [[nodiscard]] bool output_ended() const { return output_ < 0; }
  void send(std::string_view text);
  /// Ends standard input.
  void end_input();
  /// Closes this end of the program's standard output, as a reader that quits early does.
  void stop_reading();
  /// Ends standard input, collects the rest of the output and the exit status.
  RunResult finish(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  /// Collects the rest of the output and the exit status with standard input still open: the
  /// program must end of its own accord within `timeout`.
  RunResult wait(std::chrono::milliseconds timeout);

 private:
  // Reads standard output until `enough` holds of what was read, the output ends or `timeout`
  // passes, or, as `until` says, the program waits for input; returns what was read since the
  // last call.
  std::string read_until_enough(const std::function<bool(std::string_view)>& enough,
                                std::chrono::milliseconds timeout, Until until = Until::enough);

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  int error_ = -1;
  std::string unread_;
};

}  // namespace checker
