#include "checker/cases.hpp"

#include "console/notation.hpp"

namespace checker {

std::vector<Case> cases_of(std::string_view program) {
  const std::string two_digits = std::string(console::exponent_digits_variable) + "=2";
  if (program == "birthyear") {
    return {{{"0"}},
            {{"-5"}},
            {{"  7"}},
            {{"12abc"}},
            {{"2147483647"}},
            {{"-2147483648"}},  // 2017 + 2^31 wraps around
            {{"vingt"}, {}, true},
            {{"2147483648"}, {}, true},
            {{}, {}, true}};
  }
  if (program == "swapper") {
    return {{{"3 5"}},           {{"3", "5"}},     {{"-0 7"}}, {{"2147483647 -2147483648"}},
            {{"3 x"}, {}, true}, {{"3"}, {}, true}};
  }
  if (program == "twopoints") {
    return {{{"0 0 3 4"}},
            {{"0 0", "3 4"}},
            {{"1.5 -2 -1.5 2"}},
            {{"-0 0 0 0"}},
            {{"0 0 0 1e-5"}},
            {{"0 0 0 1e-5"}, {two_digits}},
            {{"0 0 1234567 0"}},
            {{"0 0 1234567 0"}, {two_digits}},
            // The squares overflow in the exercise's formula; hypot's do not.
            {{"0 0 1e200 0"}, {}, true},
            {{"0 0 3e200 4e200"}, {}, true},
            {{"0 0 3,5 4"}, {}, true},
            {{"0 0 3"}, {}, true}};
  }
  if (program == "minmax") {
    return {{{"5 -3 8 0 2 7 1 9 4 6"}},
            {{"1", "1", "1", "1", "1", "1", "1", "1", "1", "1"}},
            {{"-2147483648 2147483647 0 0 0 0 0 0 0 0"}},
            {{"1 2 3"}, {}, true}};
  }
  return {};  // customers, fractions and circle read nothing: their README sessions say all
}

}  // namespace checker
