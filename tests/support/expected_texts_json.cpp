// Prints, as one JSON object, the texts that the browser test (web/test/browser_test.mjs) expects
// beyond the README's sessions, taken from their one home, expected_texts.hpp.
#include <iostream>
#include <string>

#include "checker/json.hpp"
#include "expected_texts.hpp"

int main() {
  using namespace expected;
  // A word entered as a phone's keyboard enters it, é and an emoji, and its UTF-8 bytes as an
  // error line shows them.
  const std::string typed_word = "\xC3\xA9\xF0\x9F\x98\x80";
  const std::string typed_word_shown = R"(\xC3\xA9\xF0\x9F\x98\x80)";
  std::cout << "{\n  \"birthyearEndOfInput\": "
            << json::quoted(unreadable_line("birthyear", integer_label, end_of_input))
            << ",\n  \"birthyearRefusesVingt\": "
            << json::quoted(unreadable_line("birthyear", integer_label, quoted("vingt")))
            << ",\n  \"birthyearRefusesTyped\": "
            << json::quoted(unreadable_line("birthyear", integer_label, quoted(typed_word_shown)))
            << ",\n  \"typedWord\": " << json::quoted(typed_word)
            << ",\n  \"birthyearAnswerToTwo\": " << json::quoted(birthyear_answer(2015))
            << ",\n  \"refusal\": " << json::quoted(refusal)
            << ",\n  \"twopointsFarApart\": " << json::quoted(twopoints_far_apart)
            << ",\n  \"twopointsFarDistance\": " << json::quoted(twopoints_far_distance)
            << ",\n  \"twopointsFarDistanceTwoDigits\": "
            << json::quoted(twopoints_far_distance_two_digits) << "\n}\n";
}
