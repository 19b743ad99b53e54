#include "checker/guessing.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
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

// This project's guessing given the same entries whatever its secret. The game compares its
// secret with the entries and does nothing else with it, so secrets that stand alike against
// every entry write the same bytes: one run answers for all of them.
class ReferenceRuns {
 public:
  ReferenceRuns(const std::function<sessions::Reference(int secret)>& reference,
                const std::vector<std::string>& entries)
      : reference_(reference), entries_(entries) {}

  const RunResult& operator()(int secret) {
    std::vector<int> standing;  // -1, 0 or 1 against each entry
    standing.reserve(entries_.size());
    for (const std::string& entry : entries_) {
      const int number = std::stoi(entry);
      standing.push_back(static_cast<int>(secret > number) - static_cast<int>(secret < number));
    }
    auto [run, unseen] = runs_.try_emplace(std::move(standing));
    if (unseen) {
      run->second = reference_run(reference_(secret), entries_);
    }
    return run->second;
  }

 private:
  const std::function<sessions::Reference(int secret)>& reference_;
  const std::vector<std::string>& entries_;
  std::map<std::vector<int>, RunResult> runs_;
};

// The first number tried in each game, after the refused one: a game whose secret it is ends at
// once, and the next tries elsewhere.
constexpr std::array first_tries{50, 25, 75, 12};

// The next entry: a number outside the range first, then the game's first try, 150 at once after
// the first too-small text, then the middle of the secrets still possible; 0 only after 1 was
// too big, 100 only after 99 was too small, where the exercise lets them win.
std::string next_entry(const std::vector<int>& possible, const std::vector<std::string>& entries,
                       int game, bool& beyond_after_too_small) {
  if (entries.empty()) {
    return beyond;
  }
  if (entries.size() == 1) {
    return std::to_string(first_tries.at(static_cast<std::size_t>(game - 1) % first_tries.size()));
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

// Whether `expected` and `written`, from where they part, differ only in the number that
// stands there: the count of tries, the only number that guessing writes.
bool only_the_count_differs(std::string_view expected, std::string_view written) {
  constexpr std::string_view digits = "0123456789";
  const auto after_number = [digits](std::string_view text) {
    return text.substr(std::min(text.find_first_not_of(digits), text.size()));
  };
  return !expected.empty() && !written.empty() &&
         digits.find(expected.front()) != std::string_view::npos &&
         digits.find(written.front()) != std::string_view::npos &&
         after_number(expected) == after_number(written);
}

}  // namespace

bool saw_every_answer(const GuessingGame& game) {
  if (!game.secret) {
    return false;
  }
  bool too_small = false;
  bool too_big = false;
  for (const sessions::Exchange& exchange : game.dialogue.exchanges) {
    const int entry = std::stoi(exchange.typed);
    const bool accepted = entry >= lowest_accepted && entry <= highest_accepted;
    too_small = too_small || (accepted && entry < *game.secret);
    too_big = too_big || (accepted && entry > *game.secret);
  }
  return too_small && too_big;
}

GuessingGame play_guessing(const Command& command, const Environment& environment,
                           const Limits& limits,
                           const std::function<sessions::Reference(int secret)>& reference,
                           int number) {
  Conversation program(command, environment, limits.confinement);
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
    // The secrets for which this project's guessing writes the same, and goes on where the
    // program goes on. Where it ends, the program's own end is judged after: a program slow to
    // end (under a sanitizer, on a busy machine) has the time limit for it.
    ReferenceRuns reference_runs(reference, entries);
    std::vector<int> fitting;
    int closest = possible.front();  // the secret whose output fits longest, should none fit
    std::size_t closest_length = 0;
    for (const int secret : possible) {
      const RunResult& run = reference_runs(secret);
      if (run.out == written && (!sessions::asks_for_more(run) || !ended)) {
        fitting.push_back(secret);
      } else if (common_length(run.out, written) > closest_length) {
        closest = secret;
        closest_length = common_length(run.out, written);
      }
    }
    if (fitting.empty()) {
      const std::string expected = reference_runs(closest).out;
      if (expected == written) {  // the same bytes, but the program ended where the game goes on
        return game(closest, {.departure = Departure::ended_early, .exchange = entries.size()});
      }
      Verdict difference = departed(Departure::differs, entries.size(), "", expected, written);
      if (only_the_count_differs(difference.expected, difference.written)) {
        difference.departure = Departure::wrong_count;
        return game(closest, difference);
      }
      // The latest answer is one that the game gives, but for a secret already ruled out.
      bool fits_a_secret_ruled_out = false;
      for (int secret = lowest_secret; secret <= highest_secret && !latest.empty(); ++secret) {
        fits_a_secret_ruled_out =
            fits_a_secret_ruled_out || reference_runs(secret).out.ends_with(latest);
      }
      const bool short_of_it = expected.starts_with(written) && !ended;
      const Departure waited = program.waits_for_input() ? Departure::waits : Departure::silent;
      const Departure departure = fits_a_secret_ruled_out ? Departure::inconsistent
                                  : short_of_it           ? waited
                                                          : Departure::differs;
      return game(closest, departed(departure, entries.size(), "", expected, written));
    }
    possible = fitting;
    if (ended || !sessions::asks_for_more(reference_runs(possible.front()))) {
      break;
    }
    if (entries.size() == most_entries) {
      return game(possible.front(),
                  {.departure = Departure::does_not_end, .exchange = entries.size()});
    }
    entries.push_back(next_entry(possible, entries, number, beyond_after_too_small));
    program.send(entries.back() + "\n");
  }
  return game(
      possible.front(),
      judged_end(program, std::chrono::steady_clock::now() + limits.answer, entries.size(), "", 0));
}

}  // namespace checker
