#pragma once

// The programs' texts as the user sees them, each with the line end that follows it, written
// out by hand once for all the end-to-end tests.

#include <string>
#include <vector>

namespace expected {

inline const std::string twopoints_prompt = "Entrez xa, ya, xb, yb\n\n";
inline const std::string swapper_prompt =
    "Entrez deux nombre \xE0 \xE9"
    "changer\n";
inline const std::string birthyear_prompt = "Quel est ton age bro\n";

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

/// The environment in which guessing draws `secret`, through the fixed_secret preload library.
inline std::vector<std::string> playing_against(int secret) {
  return {std::string("LD_PRELOAD=") + FIXED_SECRET_PATH,
          "GUESSING_SECRET=" + std::to_string(secret)};
}

}  // namespace expected
