// Prints, as one JSON object, the texts that the browser test (web/test/browser_test.mjs) expects,
// taken from their one home, expected_texts.hpp.
#include <iostream>
#include <string>
#include <vector>

#include "expected_texts.hpp"
#include "json.hpp"

int main() {
  using namespace expected;
  constexpr int most_tries = 8;  // halving 0 to 100 wins in 7 at most
  // A word entered as a phone's keyboard enters it, é and an emoji, and its UTF-8 bytes as an
  // error line shows them.
  const std::string typed_word = "\xC3\xA9\xF0\x9F\x98\x80";
  const std::string typed_word_shown = R"(\xC3\xA9\xF0\x9F\x98\x80)";
  std::string wins;
  for (int tries = 1; tries <= most_tries; ++tries) {
    wins += (tries > 1 ? ", " : "") + json::quoted(success(tries));
  }
  std::cout << "{\n  \"tooSmall\": " << json::quoted(too_small)
            << ",\n  \"tooBig\": " << json::quoted(too_big) << ",\n  \"wins\": [" << wins
            << "],\n  \"birthyearEndOfInput\": "
            << json::quoted(unreadable_line("birthyear", integer_label, end_of_input))
            << ",\n  \"birthyearRefusesVingt\": "
            << json::quoted(unreadable_line("birthyear", integer_label, quoted("vingt")))
            << ",\n  \"birthyearRefusesTyped\": "
            << json::quoted(unreadable_line("birthyear", integer_label, quoted(typed_word_shown)))
            << ",\n  \"typedWord\": " << json::quoted(typed_word)
            << ",\n  \"refusal\": " << json::quoted(refusal) << "\n}\n";
}
