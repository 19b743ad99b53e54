#pragma once

// A dialogue played with a program over pipes, as a user and a grader meet it: each line is typed
// only once all that the program shows before it has arrived, and nothing more may arrive until
// it is typed; then the program must write its ending and end of its own accord, its standard
// input still open. The first place where it departs from the dialogue is the verdict.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "checker/process.hpp"
#include "checker/sessions.hpp"

namespace checker {

/// How long a program is given, and how much it may write beyond what is expected.
struct Limits {
  std::chrono::milliseconds answer{2000};  // to write what it shows before a read, or to end
  std::chrono::milliseconds quiet{50};     // of silence, to show that it waits for input
  std::size_t most_output = std::size_t{1} << 16U;  // bytes read beyond what is expected
  Confinement confinement = {};                     // how the program is kept from the machine
  bool windows_line_ends = false;                   // \r\n read as \n (see Conversation)
};

/// Where a program departs from a dialogue.
enum class Departure {
  none,
  differs,        // it writes other bytes than the dialogue's
  late,           // what it shows before a read comes only once lines are typed: no flush
  early,          // it writes before the line it answers is typed
  after_end,      // it writes more after the dialogue's ending
  on_error,       // what it shows before a read went to standard error
  reads_to_end,   // it answers only once its input ends: it reads it all before answering
  waits,          // it waits for input that the session does not type, seen asleep in a read
  silent,         // it writes nothing more within the limit, and does not end: it waits or hangs
  ended_early,    // it ends before the dialogue does
  error_differs,  // its standard error is not the dialogue's
  status,         // it ends with another exit status
  signal,         // a signal kills it
  does_not_end,   // it has written its ending but does not end within the limit
  inconsistent,   // its answers fit no secret that its earlier answers left possible (guessing)
  wrong_count,    // it counts the tries otherwise than the exercise (guessing)
};

/// The verdict of a play: where the program departed, if it did, and what showed it.
struct Verdict {
  Departure departure = Departure::none;
  std::size_t exchange = 0;   // the exchange where it departed; the exchanges' count for the ending
  std::string expected = {};  // the dialogue's bytes from where the program first differs
  std::string written = {};   // the program's bytes from there
  std::size_t line = 1;       // where they differ in the whole output, counted from 1
  std::size_t column = 1;
  std::string line_before = {};    // that line's bytes before the difference, the same in both
  int status = 0;                  // the exit status, or the signal's number
  std::string error_output = {};   // what the program wrote on standard error, when it failed
  bool windows_line_ends = false;  // it wrote \r\n, read as \n as the limits allowed

  [[nodiscard]] bool passed() const { return departure == Departure::none; }
};

/// One turn of a session as it was played: what the session shows, what the program wrote in its
/// place, and the line typed after it.
struct Turn {
  std::string expected;
  std::string written;
  std::string typed;  // "" where none was: at the turn where the program departed, or the ending

  bool operator==(const Turn&) const = default;
};

/// `dialogue` as it was played up to the turn where `verdict` says the program departed: the
/// turns before it, written as the session shows them, then that turn with what the program
/// wrote there. None when it passed.
std::vector<Turn> played_turns(const Verdict& verdict, const sessions::Dialogue& dialogue);

/// A verdict placed where `expected` and `written`, both coming after `before` in the output, first
/// differ.
Verdict departed(Departure departure, std::size_t exchange, std::string_view before,
                 std::string_view expected, std::string_view written);

/// Plays `dialogue` with `command`, started with `environment`, within `limits`; a failure keeps
/// what the program wrote on standard error.
Verdict play(const Command& command, const sessions::Dialogue& dialogue,
             const Environment& environment, const Limits& limits = {});

/// The verdict on how `program` ends, once it has written all it should after `exchanges`
/// exchanges: by itself before `deadline`, with status `status`, and with standard error `error`
/// where that is not empty: a program may write what it likes there otherwise, as a learner's
/// debugging lines, which are not the exercise's output.
Verdict judged_end(Conversation& program, std::chrono::steady_clock::time_point deadline,
                   std::size_t exchanges, std::string_view error, int status);

}  // namespace checker
