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

namespace {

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

// What `exchange` shows did not come whole within the limit: the program stopped short after
// `got`. Types the exchange's line anyway: if the rest then comes, the program had kept it
// unflushed while it waited for the line.
Verdict stopped_short(Conversation& program, const Limits& limits,
                      const sessions::Dialogue& dialogue, std::size_t exchange,
                      std::string_view before, std::string_view got) {
  const bool ending = exchange == dialogue.exchanges.size();
  const std::string& shown = ending ? dialogue.ending : dialogue.exchanges[exchange].shown;
  if (program.output_ended()) {
    return ended(program, limits, exchange, before, shown, got);
  }
  if (!ending) {
    program.send(dialogue.exchanges[exchange].typed);
    const std::string rest = shown.substr(got.size());
    if (program.read_exactly(rest, limits.answer, Conversation::Until::enough_or_waiting)
            .starts_with(rest)) {
      return departed(Departure::late, exchange, before, shown, got);
    }
  }
  return departed(Departure::silent, exchange, before, shown, got);
}

}  // namespace

Verdict judged_end(Conversation& program, const Limits& limits, std::size_t exchanges,
                   std::string_view error, int status) {
  const RunResult result = program.wait(limits.answer);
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
    // What came with it, or comes before the line is typed, or after the ending.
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
    }
  }
  return judged_end(program, limits, count, dialogue.error, dialogue.status());
}

}  // namespace

Verdict play(const Command& command, const sessions::Dialogue& dialogue,
             const Environment& environment, const Limits& limits) {
  Conversation program(command, environment);
  Verdict verdict = played(program, dialogue, limits);
  if (!verdict.passed()) {
    verdict.error_output = program.error_output();
  }
  return verdict;
}

}  // namespace checker
