#pragma once

// The sessions that a program is checked against beyond its README's: the cases the exercise
// fixes (several numbers on one line, input typed ahead, its edge cases), and those where the
// outcome is this project's choice: what the exercise leaves to the implementer (a word where a
// number is expected, a number beyond its type's range, input that ends early) and where the
// project mends the exercise. A learner who writes the exercise as it stands passes the first
// kind; --strict plays the second too.

#include <string>
#include <string_view>
#include <vector>

#include "checker/words.hpp"

namespace checker {

struct Case {
  std::vector<std::string> lines;             // typed in turn, each where the program waits
  std::vector<std::string> environment = {};  // NAME=VALUE settings the program runs with
  bool projects_choice = false;               // played only with --strict
  Words needs = {};  // what the exercise's C++ gives that other idioms may not, said on failure
};

/// `program`'s cases, in the order they are played.
std::vector<Case> cases_of(std::string_view program);

}  // namespace checker
