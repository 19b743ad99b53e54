#include "checker/guessing.hpp"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace checker {

namespace {

constexpr int lowest_secret = 0;
constexpr int highest_secret = 100;
constexpr int lowest_accepted = 1;  // the exercise's validation accepts 1 to 99
constexpr int highest_accepted = 99;
constexpr std::size_t most_entries = 40;  // far more than a halving search takes
const std::string beyond = "150";         // above every secret: refused, or too big at once

// What this project's guessing writes for `entries`, typed in turn, then the end of input.
RunResult reference_run(const sessions::Reference& reference,
                        const std::vector<std::string>& entries) {
  RunOptions options;
  for (const std::string& entry : entries) {
    options.input += entry + "\n";
  }
  options.environment = reference.environment;
  return run_program(reference.command, options);
}

// The next entry: a number outside the range first, 150 at once after the first too-small text,
// then the middle of the secrets still possible; 0 only after 1 was too big, 100 only after 99
// was too small, where the exercise lets them win.
std::string next_entry(const std::vector<int>& possible, const std::vector<std::string>& entries,
                       bool& beyond_after_too_small) {
  if (entries.empty()) {
    return beyond;
  }
  const std::string& last = entries.back();
  if (possible.size() == 1) {
    const int secret = possible.front();
    if (secret == lowest_secret) {
      return last == "1" ? "0" : "1";
    }
    if (secret == highest_secret) {
      return last == "99" ? "100" : "99";
    }
    return std::to_string(secret);
  }
  const bool answered_too_small = last != beyond && possible.front() > std::stoi(last);
  if (answered_too_small && !beyond_after_too_small) {
    beyond_after_too_small = true;
    return beyond;
  }
  const int middle = possible[possible.size() / 2];
  return std::to_string(std::clamp(middle, lowest_accepted, highest_accepted));
}

// The common length of `a` and `b`'s beginnings.
std::size_t common_length(std::string_view a, std::string_view b) {
  return static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first -
                                  a.begin());
}

}  // namespace

GuessingGame play_guessing(const Command& command, const Environment& environment,
                           const Limits& limits,
                           const std::function<sessions::Reference(int secret)>& reference) {
  Conversation program(command, environment);
  std::vector<int> possible(highest_secret - lowest_secret + 1);
  std::iota(possible.begin(), possible.end(), lowest_secret);
  std::vector<std::string> entries;
  std::string written;  // all that the program wrote
  bool beyond_after_too_small = false;
  const auto game = [&](int secret, Verdict verdict) {
    return GuessingGame{sessions::learn(entries, reference(secret)).dialogue, std::move(verdict),
                        secret};
  };
  for (;;) {
    const std::string latest =
        program.read_until_quiet(limits.answer, limits.quiet, limits.most_output);
    written += latest;
    const bool ended = program.output_ended();
    // The secrets for which this project's guessing writes the same, and waits or ends alike.
    std::vector<int> fitting;
    int closest = possible.front();  // the secret whose output fits longest, should none fit
    std::size_t closest_length = 0;
    for (const int secret : possible) {
      const RunResult run = reference_run(reference(secret), entries);
      if (run.out == written && sessions::asks_for_more(run) != ended) {
        fitting.push_back(secret);
      } else if (common_length(run.out, written) > closest_length) {
        closest = secret;
        closest_length = common_length(run.out, written);
      }
    }
    if (fitting.empty()) {
      const std::string expected = reference_run(reference(closest), entries).out;
      if (expected == written) {  // the same bytes, but one of the two ended and not the other
        return game(closest, {.departure = ended ? Departure::ended_early : Departure::does_not_end,
                              .exchange = entries.size()});
      }
      // The latest answer is one that the game gives, but for a secret already ruled out.
      bool fits_a_secret_ruled_out = false;
      for (int secret = lowest_secret; secret <= highest_secret && !latest.empty(); ++secret) {
        fits_a_secret_ruled_out = fits_a_secret_ruled_out ||
                                  reference_run(reference(secret), entries).out.ends_with(latest);
      }
      const bool short_of_it = expected.starts_with(written) && !ended;
      const Departure waited = program.waits_for_input() ? Departure::waits : Departure::silent;
      const Departure departure = fits_a_secret_ruled_out ? Departure::inconsistent
                                  : short_of_it           ? waited
                                                          : Departure::differs;
      return game(closest, departed(departure, entries.size(), "", expected, written));
    }
    possible = fitting;
    if (ended) {
      break;
    }
    if (entries.size() == most_entries) {
      return game(possible.front(),
                  {.departure = Departure::does_not_end, .exchange = entries.size()});
    }
    entries.push_back(next_entry(possible, entries, beyond_after_too_small));
    program.send(entries.back() + "\n");
  }
  return game(
      possible.front(),
      judged_end(program, std::chrono::steady_clock::now() + limits.answer, entries.size(), "", 0));
}

}  // namespace checker
