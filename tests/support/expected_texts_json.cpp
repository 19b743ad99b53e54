// Prints, as one JSON object, the texts that the browser test (web/browser_test.mjs) expects,
// taken from their one home, expected_texts.hpp.
#include <iostream>
#include <string>
#include <vector>

#include "expected_texts.hpp"

namespace {

std::string json(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '\n') {
      quoted += "\\n";
    } else {
      if (c == '"' || c == '\\') {
        quoted += '\\';
      }
      quoted += c;
    }
  }
  return quoted + "\"";
}

}  // namespace

int main() {
  using namespace expected;
  constexpr int most_tries = 8;  // halving 0 to 100 wins in 7 at most
  std::string wins;
  for (int tries = 1; tries <= most_tries; ++tries) {
    wins += (tries > 1 ? ", " : "") + json(success(tries));
  }
  std::cout << "{\n  \"tooSmall\": " << json(too_small) << ",\n  \"tooBig\": " << json(too_big)
            << ",\n  \"wins\": [" << wins << "],\n  \"birthyearEndOfInput\": "
            << json(unreadable_line("birthyear", integer_label, end_of_input))
            << ",\n  \"birthyearRefusesVingt\": "
            << json(unreadable_line("birthyear", integer_label, quoted("vingt"))) << "\n}\n";
}
