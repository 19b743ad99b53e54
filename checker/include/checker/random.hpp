#pragma once

// Dialogues beyond the fixed sessions: valid input drawn at random for a program (the numbers it
// reads, on one line or on several), from a seed that makes a run repeatable on every system; and
// the shrinking of an input that shows a difference to the shortest that still shows it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace checker {

/// A generator of 64-bit values, the same sequence for a seed everywhere (SplitMix64).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  /// A value from `low` to `high`, both included.
  std::int64_t between(std::int64_t low, std::int64_t high);

 private:
  std::uint64_t state_;
};

/// Whether `program` reads numbers that can be drawn.
bool reads_numbers(std::string_view program);

/// Valid input for `program`: the lines that a user types.
std::vector<std::string> random_lines(std::string_view program, Random& random);

/// `lines`, typed to `program`, shrunk while `shows` still holds of them: numbers made simpler
/// (0, 1, a digit less, no sign, half the integer), lines joined into one, each change kept when
/// the input it gives is shorter and `shows` holds of it, until no change is.
std::vector<std::string> shrunk(std::string_view program, std::vector<std::string> lines,
                                const std::function<bool(const std::vector<std::string>&)>& shows);

}  // namespace checker
