#include "console/failure.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

using console::ReadStatus;

TEST(UnreadableReason, SaysWhatWasExpectedAndWhatWasFound) {
  struct Row {
    std::string_view expected;
    ReadStatus status;
    std::string word;
    const char* reason;
  };
  const Row rows[] = {
      {console::integer_label, ReadStatus::end_of_input, "",
       "entier attendu, trouve la fin de la saisie"},
      {console::number_label, ReadStatus::not_a_number, "abc", "nombre attendu, trouve \"abc\""},
      {console::number_label, ReadStatus::not_a_number, ",0,3,4",
       "nombre attendu, trouve \",0,3,4\" (le separateur decimal est le point)"},
      {console::integer_label, ReadStatus::out_of_range, "2147483648",
       "entier attendu, trouve \"2147483648\" (hors limites)"},
      {console::integer_label, ReadStatus::not_a_number, "\x01\xE9\x7F",
       R"(entier attendu, trouve "\x01\xE9\x7F")"},
      // The quote and the backslash are escaped too: "\x41 and "A must not read the same.
      {console::integer_label, ReadStatus::not_a_number, R"("\x41)",
       R"(entier attendu, trouve "\x22\x5Cx41")"},
      {console::integer_label, ReadStatus::not_a_number, R"("A)",
       R"(entier attendu, trouve "\x22A")"},
      {console::integer_label, ReadStatus::not_a_number, std::string(40, 'z'),
       "entier attendu, trouve \"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz\""},
      {console::integer_label, ReadStatus::not_a_number, std::string(41, 'z'),
       "entier attendu, trouve \"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz...\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    EXPECT_EQ(console::unreadable_reason(row.expected, row.status, row.word), row.reason);
  }
}

TEST(FailureReason, NamesTheStreamAndTheSystemsCause) {
  EXPECT_EQ(console::read_failure_reason(EIO),
            "lecture impossible sur l'entree standard : Input/output error");
  EXPECT_EQ(console::write_failure_reason(ENOSPC),
            "ecriture impossible sur la sortie standard : No space left on device");
}

}  // namespace
