// Prints, as one JSON object, the texts that the browser test (web/test/browser_test.mjs) expects,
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
  // A word entered as a phone's keyboard enters it, é and an emoji, and its UTF-8 bytes as an
  // error line shows them.
  const std::string typed_word = "\xC3\xA9\xF0\x9F\x98\x80";
  const std::string typed_word_shown = R"(\xC3\xA9\xF0\x9F\x98\x80)";
  std::string wins;
  for (int tries = 1; tries <= most_tries; ++tries) {
    wins += (tries > 1 ? ", " : "") + json(success(tries));
  }
  std::cout << "{\n  \"tooSmall\": " << json(too_small) << ",\n  \"tooBig\": " << json(too_big)
            << ",\n  \"wins\": [" << wins << "],\n  \"birthyearEndOfInput\": "
            << json(unreadable_line("birthyear", integer_label, end_of_input))
            << ",\n  \"birthyearRefusesVingt\": "
            << json(unreadable_line("birthyear", integer_label, quoted("vingt")))
            << ",\n  \"birthyearRefusesTyped\": "
            << json(unreadable_line("birthyear", integer_label, quoted(typed_word_shown)))
            << ",\n  \"typedWord\": " << json(typed_word) << ",\n  \"refusal\": " << json(refusal)
            << "\n}\n";
}
