/*
 * Builds random lines of numbers for the programs it knows by name, and shrinks lines that show
 * something to shorter ones that still show it. Both look the program up in one table of how many
 * numbers it reads and of which kind. Each random choice is a draw from the caller's Random, so a
 * draw added or moved changes what the same state gives. Shrinking draws nothing: it tries changed
 * lines on the caller's predicate.
 */
#include "checker/random.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <limits>
#include <numeric>
#include <sstream>

#include "fast_float/fast_float.h"

namespace checker {

namespace {

constexpr std::int64_t int32_low = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t int32_high = std::numeric_limits<std::int32_t>::max();

// How many numbers `program` reads, and whether they are integers.
struct Reads {
  std::size_t count = 0;
  bool integers = true;
};

Reads reads_of(std::string_view program) {
  if (program == "birthyear") {
    return {1, true};
  }
  if (program == "swapper") {
    return {2, true};
  }
  if (program == "minmax") {
    return {10, true};  // NOLINT(*-magic-numbers): minmax reads ten numbers
  }
  if (program == "twopoints") {
    return {4, false};
  }
  // An unknown name counts no numbers: reads_numbers is then false and random_lines gives no
  // lines.
  return {};
}

// An integer as a user might type it: small, near a bound of 32 bits, or anywhere between.
std::string random_integer(Random& random) {
  switch (random.between(0, 2)) {
    case 0:
      return std::to_string(random.between(-150, 150));
    case 1:
      // Within three of a bound, so -2147483648 to -2147483645 or 2147483644 to 2147483647; the
      // sums are in 64 bits and cannot overflow.
      return std::to_string(random.between(0, 1) == 0 ? int32_low + random.between(0, 3)
                                                      : int32_high - random.between(0, 3));
    default:
      return std::to_string(random.between(int32_low, int32_high));
  }
}

// A coordinate: an integer, a decimal, or a number with an exponent, within a range whose squares
// a double holds.
std::string random_coordinate(Random& random) {
  const std::int64_t digits = random.between(-99999, 99999);
  switch (random.between(0, 2)) {
    case 0:
      return std::to_string(digits);
    case 1: {
      // Not padded with zeros: 7 gives ".7", not ".007".
      const std::string fraction = std::to_string(random.between(0, 999));
      return std::to_string(digits) + "." + fraction;
    }
    default:
      return std::to_string(digits) + "e" + std::to_string(random.between(-20, 20));
  }
}

// Whether `token` still reads as one number of the kind `integers` says.
bool is_number(const std::string& token, bool integers) {
  const char* end = token.data() + token.size();
  if (integers) {
    std::int64_t value = 0;
    const auto [stop, error] = std::from_chars(token.data(), end, value);
    // Parsed in 64 bits, then held to 32. The test of `stop` refuses a token read only in part,
    // such as "12x".
    return error == std::errc{} && stop == end && value >= int32_low && value <= int32_high;
  }
  double value = 0;  // fast_float: libc++ 14 has no floating-point from_chars
  const auto [stop, error] = fast_float::from_chars(token.data(), end, value);
  return error == std::errc{} && stop == end;
}

// Half of the integer `word`, whose digits a greedy shrinking could not otherwise reach.
std::string half_of(const std::string& word) {
  std::int64_t value = 0;
  std::from_chars(word.data(), word.data() + word.size(), value);
  // Rounds towards zero: -75 gives -37.
  return std::to_string(value / 2);
}

using Words = std::vector<std::vector<std::string>>;  // each line's words

Words words_of(const std::vector<std::string>& lines) {
  Words words;
  for (const std::string& line : lines) {
    std::istringstream stream(line);
    words.emplace_back();
    for (std::string word; stream >> word;) {
      words.back().push_back(word);
    }
  }
  return words;
}

std::vector<std::string> lines_of(const Words& words) {
  std::vector<std::string> lines;
  for (const std::vector<std::string>& line : words) {
    lines.emplace_back();
    for (const std::string& word : line) {
      lines.back() += (lines.back().empty() ? "" : " ") + word;
    }
  }
  return lines;
}

std::size_t length_of(const std::vector<std::string>& lines) {
  return std::accumulate(
      lines.begin(), lines.end(), std::size_t{0},
      [](std::size_t sum, const std::string& line) { return sum + line.size() + 1; });
}

// The inputs one change away from `lines`: all on one line, or one number made simpler.
std::vector<std::vector<std::string>> simpler(const std::vector<std::string>& lines,
                                              bool integers) {
  std::vector<std::vector<std::string>> candidates;
  const Words words = words_of(lines);
  if (lines.size() > 1) {
    std::vector<std::string> all;
    for (const std::vector<std::string>& line : words) {
      all.insert(all.end(), line.begin(), line.end());
    }
    candidates.push_back(lines_of({all}));
  }
  for (std::size_t line = 0; line < words.size(); ++line) {
    for (std::size_t at = 0; at < words[line].size(); ++at) {
      const std::string& word = words[line][at];
      // For "-150" these are 0, 1, -15, 150 and -75. An entry equal to `word` means no change and
      // is passed over below. A word read from a stream is never empty, so size() - 1 cannot wrap.
      const std::array<std::string, 5> replacements = {
          "0", "1", word.substr(0, word.size() - 1), word.starts_with('-') ? word.substr(1) : word,
          integers ? half_of(word) : word};
      for (const std::string& replacement : replacements) {
        // Cutting the last character can leave "", "-" or "5e", which are no numbers.
        if (replacement != word && is_number(replacement, integers)) {
          Words changed = words;
          changed[line][at] = replacement;
          candidates.push_back(lines_of(changed));
        }
      }
    }
  }
  return candidates;
}

}  // namespace

std::uint64_t Random::next() {
  // SplitMix64's constants.
  state_ += 0x9E3779B97F4A7C15U;
  // The mixing works on a copy: a call moves the state by the constant alone.
  std::uint64_t mixed = state_;
  mixed = (mixed ^ (mixed >> 30U)) * 0xBF58476D1CE4E5B9U;
  mixed = (mixed ^ (mixed >> 27U)) * 0x94D049BB133111EBU;
  return mixed ^ (mixed >> 31U);
}

// Both bounds can come up: -150 to 150 spans 301 values. `low` must not exceed `high`, and their
// difference must fit in a signed 64-bit integer.
std::int64_t Random::between(std::int64_t low, std::int64_t high) {
  const auto span = static_cast<std::uint64_t>(high - low) + 1U;
  return low + static_cast<std::int64_t>(next() % span);
}

bool reads_numbers(std::string_view program) { return reads_of(program).count > 0; }

std::vector<std::string> random_lines(std::string_view program, Random& random) {
  const Reads reads = reads_of(program);
  std::vector<std::string> lines;
  // Drawn once, before the numbers: they share one line or get a line each.
  const bool one_line = random.between(0, 1) == 0;
  for (std::size_t i = 0; i < reads.count; ++i) {
    const std::string number = reads.integers ? random_integer(random) : random_coordinate(random);
    if (one_line && !lines.empty()) {
      lines.back() += " " + number;
    } else {
      lines.push_back(number);
    }
  }
  return lines;
}

// Takes the first shorter candidate that shows, then starts again from it, until none does. If
// `shows` holds for negative numbers, "-150" becomes "-15", then "-1", and stays there. The lines
// given are not tested themselves: they come back unchanged when no candidate shows.
std::vector<std::string> shrunk(std::string_view program, std::vector<std::string> lines,
                                const std::function<bool(const std::vector<std::string>&)>& shows) {
  const bool integers = reads_of(program).integers;
  for (bool changed = true; changed;) {
    changed = false;
    for (const std::vector<std::string>& candidate : simpler(lines, integers)) {
      // Strictly shorter, so that the loop must end; tested first, which spares calls of `shows`.
      if (length_of(candidate) < length_of(lines) && shows(candidate)) {
        lines = candidate;
        changed = true;
        break;
      }
    }
  }
  return lines;
}

}  // namespace checker
