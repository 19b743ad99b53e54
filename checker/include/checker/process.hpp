#pragma once

// Programs started on pipes: run to their end with all their input given at once, or talked to
// one step at a time. What differs between systems (starting a program, its pipes, seeing it wait
// for input, ending it and all it started) sits behind this header, one source a system:
// process_posix.cpp, process_windows.cpp.

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace checker {

/// A program's path, then its arguments.
using Command = std::vector<std::string>;

/// NAME=VALUE settings: a program's whole environment, so that what the caller exported never
/// reaches it.
using Environment = std::vector<std::string>;

/// The most that a program may use, each set as a limit of its process (and of those it starts):
/// its address space, its processor time, the size of a file it writes, and the processes of its
/// user.
struct ResourceLimits {
  std::uint64_t memory_bytes;
  std::uint64_t processor_seconds;
  std::uint64_t file_bytes;
  std::uint64_t processes;
};

/// How a program is kept from the machine, beside its environment: the words of a supervisor
/// that runs it (bubblewrap's), put in front of its command, and the limits on what it uses.
/// A supervisor ends with 128 + N where signal N ended the program, which is read back as that
/// signal.
struct Confinement {
  Command supervisor;
  std::optional<ResourceLimits> limits;
};

struct RunOptions {
  Environment environment;
  std::string input;  // standard input, then its end
  std::chrono::milliseconds timeout{10000};
};

struct RunResult {
  std::string out;
  std::string err;
  int status = -1;         // exit status, or 128 + signal number
  int signal = 0;          // the signal that ended the program, 0 for none
  bool timed_out = false;  // ended after the time limit
};

/// How much of a conversation's standard error is kept; the rest is read and dropped.
inline constexpr std::size_t most_error_kept = std::size_t{1} << 20U;

/// How many programs this process may run at once and still end them all on an interrupt.
inline constexpr unsigned most_running = 512;

/// From now on, an interrupt (Ctrl-C), a termination or a hang-up ends the programs that this
/// process runs, whatever they do with the signal, before it ends this process as it would have.
void stop_children_when_interrupted();

/// The names of the settings that any program needs from this process's environment to run at all
/// on this system, beside those that a check gives it: none on POSIX systems; on Windows, where
/// the system's folders are.
const std::vector<std::string>& system_settings();

/// The words of this process's command line after its program's name, `argc` and `argv` as main
/// was given them, in UTF-8 whatever the system's code page.
std::vector<std::string> command_line_words(int argc, char** argv);

/// Where this process's own program is.
std::filesystem::path this_program();

/// A command whose program the system refuses to run: a script without a #! line, a source file,
/// a program built for another system.
class CannotStart : public std::runtime_error {
 public:
  CannotStart(const std::string& program, int error)
      : std::runtime_error(program + ": " + std::strerror(error)), program_(program) {}

  [[nodiscard]] const std::string& program() const { return program_; }

 private:
  std::string program_;
};

/// Whether a command can be started.
enum class Startable { yes, not_found, not_executable };

/// Whether `command` can be started; its program, when its name has no slash, is looked for in
/// `path` (a PATH's directories), and `command` then names the file found.
Startable make_startable(Command& command, const std::string& path);

/// Runs `command` and collects everything it writes.
RunResult run_program(const Command& command, const RunOptions& options = {});

/// A program running with its standard streams on pipes, talked to one step at a time. Ending
/// the conversation ends the program.
class Conversation {
 public:
  explicit Conversation(const Command& command, const Environment& environment = {},
                        const Confinement& confinement = {});
  Conversation(const Conversation&) = delete;
  Conversation& operator=(const Conversation&) = delete;
  ~Conversation();

  /// What stops a read of standard output before its time limit, beside its end: what was read,
  /// or that too, the program seen to wait for input (`waits_for_input`).
  enum class Until { enough, enough_or_waiting };

  /// Reads standard output until `expected` stands at its end, or `timeout` passes; returns
  /// what was read since the last call.
  std::string read_until(std::string_view expected,
                         std::chrono::milliseconds timeout = std::chrono::seconds(5));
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
  /// Reads what standard output brings until the program waits for input: until it is seen to
  /// (see `waits_for_input`) or, where that cannot be seen, it has been quiet for `quiet`; `most`
  /// bytes at most (a little more when they come at once).
  std::string read_until_waiting(std::chrono::milliseconds quiet, std::size_t most);
  /// The same, the first bytes within `first`: what a program writes before it waits for input.
  std::string read_until_quiet(std::chrono::milliseconds first, std::chrono::milliseconds quiet,
                               std::size_t most);
  /// Whether the program is seen to wait for input: nothing it could read is left in its standard
  /// input, and a thread of it sleeps in a read of that input while none runs. False where that
  /// cannot be seen: another system than Linux, a process that may not be looked into, a read
  /// that waits in poll or select, or a program run by another.
  [[nodiscard]] bool waits_for_input() const;
  /// What standard error has brought so far, its first `most_error_kept` bytes.
  [[nodiscard]] const std::string& error_output() const;
  /// From now on, reads each \r\n that the program writes as \n: the line end of a program
  /// built for Windows, whose C runtime writes one for each \n in text mode.
  void read_windows_line_ends();
  /// Whether a \r\n was read as \n.
  [[nodiscard]] bool wrote_windows_line_ends() const { return wrote_windows_line_ends_; }
  /// The program's process id, for a signal.
  [[nodiscard]] std::int64_t id() const;
  /// Whether standard output has ended: the program closed it, or ended.
  [[nodiscard]] bool output_ended() const;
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

  /// The running program, as its system holds it.
  class Child;

 private:
  // Reads standard output until `enough` holds of what was read, the output ends or `timeout`
  // passes, or, as `until` says, the program waits for input; returns what was read since the
  // last call.
  template <typename Enough>
  std::string read_until_enough(const Enough& enough, std::chrono::milliseconds timeout,
                                Until until = Until::enough);

  // Moves what standard output has into `unread_`, its line ends read as asked.
  void take_output();

  std::unique_ptr<Child> child_;
  std::string unread_;
  bool reading_windows_line_ends_ = false;
  bool wrote_windows_line_ends_ = false;
  bool return_held_ = false;  // a \r that the next read may show to be half of a line end
};

}  // namespace checker
