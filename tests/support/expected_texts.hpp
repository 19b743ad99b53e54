#pragma once

// The programs' texts as the user sees them, each with the line end that follows it, written
// out by hand once for all the tests.

#include <cstdint>
#include <string>

namespace expected {

inline const std::string customers_listing =
    "1000\nMorvandel\n11 Route du fdp\n10\n88\n1001\nMor\n11 Route du fdp\n0\n88\n";
inline const std::string fractions_product = "6/5";
inline const std::string circle_output = "125\n31.4159\n";

inline const std::string twopoints_prompt = "Entrez xa, ya, xb, yb\n\n";
inline const std::string swapper_prompt =
    "Entrez deux nombre \xE0 \xE9"
    "changer\n";
inline const std::string birthyear_prompt = "Quel est ton age bro\n";

/// birthyear's answer, which no line end follows.
inline std::string birthyear_answer(std::int64_t year) {
  return "Tu es nee en :" + std::to_string(year);
}

inline std::string minmax_prompt(int i) { return "Entrez le nombre :" + std::to_string(i) + "\n"; }

/// The first `count` prompts of minmax.
inline std::string minmax_prompts(int count) {
  std::string prompts;
  for (int i = 0; i < count; ++i) {
    prompts += minmax_prompt(i);
  }
  return prompts;
}

inline const std::string opening = "donner un nombre entre 0 & 100\n\n";
inline const std::string refusal = "Ceci n'est pas un nombre entre 0 et 100 ! Re-essayer\n\n";
inline const std::string too_small = "Trop petit ! Re-essayer : \n\n";
inline const std::string too_big = "Trop grand ! Re-essayer : \n\n";

inline std::string success(int tries) {
  return "YOUPI, tavik va te sucer pour ta win en " + std::to_string(tries) + " coups\n";
}

/// `text` written `times` times over.
inline std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) {
    all += text;
  }
  return all;
}

}  // namespace expected
