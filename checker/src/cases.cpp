/*
 * Supplies extra input for checking a learner's program, beyond the README sessions. Each case
 * gives the lines to type, the settings to run with, whether it is the project's own choice, and a
 * note shown when it fails. No expected output is written here: the check types the same lines
 * into the project's program and learns the dialogue from it. Cases marked true are played only
 * under --strict.
 */
#include "checker/cases.hpp"

#include "console/notation.hpp"

namespace checker {

namespace {

// What some cases need of a program, which the exercise's C++ gives: a learner who writes in
// another idiom is told why such a case fails.
constexpr Words letters_after_number{
    "this case types letters after the number: the exercise's C++ (cin >>) reads the number and "
    "leaves them, where reading the whole line as a number (Python's int(input())) fails",
    "ce cas saisit des lettres après le nombre : le C++ de l'exercice (cin >>) lit le nombre et "
    "les laisse, là où lire toute la ligne comme un nombre (int(input()) en Python) échoue"};
constexpr Words numbers_anywhere{
    "this case types the numbers on lines of its own: the exercise's C++ (cin >>) reads them one "
    "by one wherever the lines end, where reading a line for each number, or all of them from "
    "one line, fails",
    "ce cas saisit les nombres sur des lignes à lui : le C++ de l'exercice (cin >>) les lit un à "
    "un où que finissent les lignes, là où lire une ligne par nombre, ou tous sur une ligne, "
    "échoue"};
constexpr Words wraps_around{
    "this case needs 32-bit arithmetic: the exercise's C++ int wraps around, where Python's "
    "integers do not",
    "ce cas demande une arithmétique sur 32 bits : l'int du C++ de l'exercice boucle, là où les "
    "entiers de Python ne bouclent pas"};

}  // namespace

std::vector<Case> cases_of(std::string_view program) {
  // Put in a case's environment, this setting reaches both the project's program and the
  // learner's, so the two are compared under the same one.
  const std::string two_digits = std::string(console::exponent_digits_variable) + "=2";
  if (program == "birthyear") {
    // 2147483647 is the largest 32-bit int, so 2147483648 cannot be read as one. The last case
    // types no line at all: the input ends at once.
    return {{{"0"}},
            {{"-5"}},
            {{"  7"}},
            {{"12abc"}, {}, false, letters_after_number},
            {{"2147483647"}},
            {{"-2147483648"}, {}, false, wraps_around},  // 2017 + 2^31 wraps around
            {{"vingt"}, {}, true},
            {{"2147483648"}, {}, true},
            {{}, {}, true}};
  }
  if (program == "swapper") {
    return {{{"3 5"}, {}, false, numbers_anywhere},
            {{"3", "5"}, {}, false, numbers_anywhere},
            {{"-0 7"}, {}, false, numbers_anywhere},
            {{"2147483647 -2147483648"}, {}, false, numbers_anywhere},
            {{"3 x"}, {}, true},
            {{"3"}, {}, true}};
  }
  if (program == "twopoints") {
    return {{{"0 0 3 4"}, {}, false, numbers_anywhere},
            {{"0 0", "3 4"}, {}, false, numbers_anywhere},
            {{"1.5 -2 -1.5 2"}, {}, false, numbers_anywhere},
            {{"-0 0 0 0"}, {}, false, numbers_anywhere},
            {{"0 0 0 1e-5"}, {}, false, numbers_anywhere},
            {{"0 0 0 1e-5"}, {two_digits}, false, numbers_anywhere},
            {{"0 0 1234567 0"}, {}, false, numbers_anywhere},
            {{"0 0 1234567 0"}, {two_digits}, false, numbers_anywhere},
            // The squares overflow in the exercise's formula; hypot's do not.
            {{"0 0 1e200 0"}, {}, true},
            {{"0 0 3e200 4e200"}, {}, true},
            {{"0 0 3,5 4"}, {}, true},
            {{"0 0 3"}, {}, true}};
  }
  if (program == "minmax") {
    return {{{"5 -3 8 0 2 7 1 9 4 6"}, {}, false, numbers_anywhere},
            {{"1", "1", "1", "1", "1", "1", "1", "1", "1", "1"}, {}, false, numbers_anywhere},
            {{"-2147483648 2147483647 0 0 0 0 0 0 0 0"}, {}, false, numbers_anywhere},
            {{"1 2 3"}, {}, true}};
  }
  // An unknown name also ends here, with an empty list and no error.
  return {};  // customers, fractions and circle read nothing: their README sessions say all
}

}  // namespace checker
