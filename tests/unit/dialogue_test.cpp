/*
 * Checks the French message built for input that could not be read, from the expected kind of
 * value, the read status and the offending word. A word that starts with a decimal comma adds a
 * hint about the point, bytes that are not printable ASCII appear as hexadecimal escapes, and a
 * word of 50 letters is cut and ends in three dots.
 */
#include "console/dialogue.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using console::ReadStatus;

TEST(DescribeUnreadable, SaysWhatWasExpectedAndWhatWasFound) {
  struct Row {
    const char* expected;
    ReadStatus status;
    std::string word;
    const char* reason;
  };
  const Row rows[] = {
      {"entier", ReadStatus::end_of_input, "", "entier attendu, trouve la fin de la saisie"},
      {"nombre", ReadStatus::not_a_number, "abc", "nombre attendu, trouve \"abc\""},
      {"nombre", ReadStatus::not_a_number, ",0,3,4",
       "nombre attendu, trouve \",0,3,4\" (le separateur decimal est le point)"},
      {"entier", ReadStatus::out_of_range, "2147483648",
       "entier attendu, trouve \"2147483648\" (hors limites)"},
      {"entier", ReadStatus::not_a_number, "\x01\xE9\x7F",
       R"(entier attendu, trouve "\x01\xE9\x7F")"},
      {"entier", ReadStatus::not_a_number, std::string(50, 'z'),
       "entier attendu, trouve \"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz...\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    EXPECT_EQ(console::describe_unreadable(row.expected, row.status, row.word), row.reason);
  }
}

}  // namespace
