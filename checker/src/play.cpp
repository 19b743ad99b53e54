#include "checker/play.hpp"

#include <algorithm>
#include <string_view>

namespace checker {

Verdict departed(Departure departure, std::size_t exchange, std::string_view before,
                 std::string_view expected, std::string_view written) {
  const std::size_t same = static_cast<std::size_t>(
      std::mismatch(expected.begin(), expected.end(), written.begin(), written.end()).first -
      expected.begin());
  Verdict verdict{.departure = departure,
                  .exchange = exchange,
                  .expected = std::string(expected.substr(same)),
                  .written = std::string(written.substr(same))};
  const std::string all = std::string(before) + std::string(written.substr(0, same));
  const std::size_t last_line_end = all.rfind('\n');
  verdict.line = 1 + static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n'));
  verdict.line_before = all.substr(last_line_end == std::string::npos ? 0 : last_line_end + 1);
  verdict.column = 1 + verdict.line_before.size();
  return verdict;
}

std::vector<Turn> played_turns(const Verdict& verdict, const sessions::Dialogue& dialogue) {
  if (verdict.passed()) {
    return {};
  }
  const std::size_t count = dialogue.exchanges.size();
  std::vector<Turn> turns;
  std::string shown;  // all that the session shows up to the turn where the program departed
  for (std::size_t turn = 0; turn <= std::min(verdict.exchange, count); ++turn) {
    const bool typed = turn < verdict.exchange && turn < count;
    const std::string& expected = turn < count ? dialogue.exchanges[turn].shown : dialogue.ending;
    turns.push_back({expected, expected, typed ? dialogue.exchanges[turn].typed : ""});
    shown += expected;
  }
  // The verdict's bytes are the output's from where the program first differs; on standard error,
  // where it differs there, the output was the session's.
  if (verdict.departure == Departure::error_differs || !shown.ends_with(verdict.expected)) {
    return turns;
  }
  std::size_t same = shown.size() - verdict.expected.size();  // bytes written as expected
  std::size_t turn = 0;
  for (; same >= turns[turn].expected.size() && turn + 1 < turns.size(); ++turn) {
    same -= turns[turn].expected.size();
  }
  turns.resize(turn + 1);
  turns[turn].written = turns[turn].expected.substr(0, same) + verdict.written;
  turns[turn].typed.clear();
  return turns;
}

namespace {

// The time left until `deadline`, none once it has passed.
std::chrono::milliseconds time_left(std::chrono::steady_clock::time_point deadline) {
  return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(
                      deadline - std::chrono::steady_clock::now()),
                  std::chrono::milliseconds{0});
}

// The verdict on a program that has ended, or left its output, where `expected` was still to
// come after `written`.
Verdict ended(Conversation& program, const Limits& limits, std::size_t exchange,
              std::string_view before, std::string_view expected, std::string_view written) {
  const RunResult result = program.wait(limits.answer);
  Verdict verdict = departed(Departure::ended_early, exchange, before, expected, written);
  verdict.departure = result.signal != 0 ? Departure::signal : Departure::ended_early;
  verdict.status = result.signal != 0 ? result.signal : result.status;
  return verdict;
}

// What the dialogue shows from `exchange` on: its text, each later one's, and the ending.
std::string shown_from(const sessions::Dialogue& dialogue, std::size_t exchange) {
  std::string shown;
  for (std::size_t later = exchange; later < dialogue.exchanges.size(); ++later) {
    shown += dialogue.exchanges[later].shown;
  }
  return shown + dialogue.ending;
}

// What `exchange` shows did not come whole: the program stopped short after `got`. Finds out
// why, as far as can be seen from outside, trying in turn what would bring the rest:
// - it is on standard error: the prompt was written there;
// - it comes once the exchange's line is typed, or once all the session's lines are: the
//   program held it unflushed while it read (or wrote it only after reading);
// - it comes once the input ends: the program reads its input to the end before answering;
// - nothing brings it: the program waits for input that the session does not type (where it is
//   seen asleep in a read), or it hangs.
Verdict stopped_short(Conversation& program, const Limits& limits,
                      const sessions::Dialogue& dialogue, std::size_t exchange,
                      std::string_view before, std::string_view got) {
  const std::size_t count = dialogue.exchanges.size();
  const std::string& shown =
      exchange == count ? dialogue.ending : dialogue.exchanges[exchange].shown;
  if (program.output_ended()) {
    return ended(program, limits, exchange, before, shown, got);
  }
  const auto because = [&](Departure departure) {
    return departed(departure, exchange, before, shown, got);
  };
  const std::string rest = shown.substr(got.size());
  if (program.error_output().find(rest) != std::string::npos) {
    return because(Departure::on_error);
  }
  const std::string all_rest = shown_from(dialogue, exchange).substr(got.size());
  std::string came;  // what comes from now on
  const auto rest_comes = [&] {
    if (all_rest.starts_with(came)) {
      came += program.read_exactly(all_rest.substr(came.size()), limits.answer,
                                   Conversation::Until::enough_or_waiting);
    }
    return came.starts_with(rest);
  };
  for (std::size_t typed = exchange; typed < count; ++typed) {
    program.send(dialogue.exchanges[typed].typed);
    if (rest_comes()) {
      return because(Departure::late);
    }
  }
  const bool waiting = program.waits_for_input();
  const bool nothing_came = came.empty();
  if (!dialogue.input_ends) {
    program.end_input();
    if (rest_comes() || (nothing_came && !came.empty())) {  // it answered, rightly or not
      return because(Departure::reads_to_end);
    }
  }
  return because(waiting ? Departure::waits : Departure::silent);
}

}  // namespace

Verdict judged_end(Conversation& program, std::chrono::steady_clock::time_point deadline,
                   std::size_t exchanges, std::string_view error, int status) {
  const RunResult result = program.wait(time_left(deadline));
  if (result.timed_out) {
    return {.departure = Departure::does_not_end, .exchange = exchanges};
  }
  if (result.signal != 0) {
    return {.departure = Departure::signal, .exchange = exchanges, .status = result.signal};
  }
  if (!error.empty() && result.err != error) {
    return departed(Departure::error_differs, exchanges, "", error, result.err);
  }
  if (result.status != status) {
    return {.departure = Departure::status, .exchange = exchanges, .status = result.status};
  }
  return {};
}

namespace {

// The verdict on `program`, which `dialogue` is played with.
Verdict played(Conversation& program, const sessions::Dialogue& dialogue, const Limits& limits) {
  std::string output;  // all that the program wrote as the dialogue has it
  const std::size_t count = dialogue.exchanges.size();
  for (std::size_t exchange = 0; exchange <= count; ++exchange) {
    if (exchange == count && dialogue.input_ends) {
      program.end_input();
    }
    const std::string& shown =
        exchange < count ? dialogue.exchanges[exchange].shown : dialogue.ending;
    const std::string got =
        program.read_exactly(shown, limits.answer, Conversation::Until::enough_or_waiting);
    if (!got.starts_with(shown)) {
      return shown.starts_with(got)
                 ? stopped_short(program, limits, dialogue, exchange, output, got)
                 : departed(Departure::differs, exchange, output, shown, got);
    }
    output += shown;
    // What came with it, or comes before the line is typed, or after the ending: from there, the
    // program has the time limit once, both to write nothing more and to end.
    const auto end_by = std::chrono::steady_clock::now() + limits.answer;
    std::string more = got.substr(shown.size());
    if (more.empty()) {
      more = exchange < count ? program.read_until_waiting(limits.quiet, limits.most_output)
                              : program.read_for(limits.answer, limits.most_output);
    }
    if (!more.empty()) {
      return departed(exchange < count ? Departure::early : Departure::after_end, exchange, output,
                      "", more);
    }
    if (exchange < count) {
      program.send(dialogue.exchanges[exchange].typed);
    } else {
      return judged_end(program, end_by, count, dialogue.error, dialogue.status());
    }
  }
  return {};  // not reached: the ending ends the loop
}

}  // namespace

Verdict play(const Command& command, const sessions::Dialogue& dialogue,
             const Environment& environment, const Limits& limits) {
  Conversation program(command, environment, limits.confinement);
  if (limits.windows_line_ends) {
    program.read_windows_line_ends();
  }
  Verdict verdict = played(program, dialogue, limits);
  if (!verdict.passed()) {
    verdict.error_output = program.error_output();
  }
  verdict.windows_line_ends = program.wrote_windows_line_ends();
  return verdict;
}

}  // namespace checker
