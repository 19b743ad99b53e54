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
/// Two points 5e10 apart, and their distance with the exponent's three digits, or with two when
/// PRINTF_EXPONENT_DIGITS asks for them.
inline const std::string twopoints_far_apart = "0 0 3e10 4e10";
inline const std::string twopoints_far_distance = "5e+010";
inline const std::string twopoints_far_distance_two_digits = "5e+10";
inline const std::string swapper_prompt =
    "Entrez deux nombre \xE0 \xE9"
    "changer\n";
/// swapper's prompt as a UTF-8 terminal shows it, and as a learner's version may write it.
inline const std::string swapper_prompt_in_utf8 =
    "Entrez deux nombre \xC3\xA0 \xC3\xA9"
    "changer\n";
inline const std::string birthyear_prompt = "Quel est ton age bro\n";

/// birthyear's answer, which no line end follows.
inline const std::string birthyear_answer_label = "Tu es nee en :";
inline std::string birthyear_answer(std::int64_t year) {
  return birthyear_answer_label + std::to_string(year);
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

// ---- Error lines ----

/// What an error line calls the number a program expects.
inline const std::string integer_label = "entier";
inline const std::string number_label = "nombre";

/// What a read found instead: the end of input, or a word shown between quotes, as it is or
/// with a note on a number out of range or a decimal comma.
inline const std::string end_of_input = "la fin de la saisie";
inline std::string quoted(const std::string& word) { return "\"" + word + "\""; }
inline std::string out_of_range(const std::string& text) {
  return quoted(text) + " (hors limites)";
}
inline std::string decimal_comma(const std::string& word) {
  return quoted(word) + " (le separateur decimal est le point)";
}

/// Why a program stops: a read that found no `label` but `found`, a stream that failed with
/// `cause` (the system's text for it), or memory that ran out.
inline std::string unreadable(const std::string& label, const std::string& found) {
  return label + " attendu, trouve " + found;
}
inline std::string read_failure(const std::string& cause) {
  return "lecture impossible sur l'entree standard : " + cause;
}
inline std::string write_failure(const std::string& cause) {
  return "ecriture impossible sur la sortie standard : " + cause;
}
inline const std::string memory_exhausted = "memoire epuisee";

/// The one line on standard error with which `program` stops for `reason`.
inline std::string error_line(const std::string& program, const std::string& reason) {
  return program + ": " + reason + "\n";
}

/// The error line of `program` when a read of a `label` found `found`.
inline std::string unreadable_line(const std::string& program, const std::string& label,
                                   const std::string& found) {
  return error_line(program, unreadable(label, found));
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
