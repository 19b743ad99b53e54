/*
 * Checks the texts that explain a failed program: why a word was refused, and why a read or write
 * failed. Expected texts are put together by helpers in the expected namespace, so the wording is
 * kept apart from the code under test. System errors are passed in as errno values, without making
 * a real read or write fail.
 */
#include "console/failure.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "expected_texts.hpp"

namespace {

using console::ReadStatus;

TEST(UnreadableReason, SaysWhatWasExpectedAndWhatWasFound) {
  using namespace expected;
  struct Row {
    std::string_view label;
    ReadStatus status;
    std::string word;
    std::string reason;
  };
  // The labels qualified with console are passed to the function, while the unqualified ones come
  // from expected and build the text to compare with. The last two rows fix the limit: 40
  // characters are shown whole, 41 become the first 40 and three dots.
  const Row rows[] = {
      {console::integer_label, ReadStatus::end_of_input, "",
       unreadable(integer_label, end_of_input)},
      {console::number_label, ReadStatus::not_a_number, "abc",
       unreadable(number_label, quoted("abc"))},
      {console::number_label, ReadStatus::not_a_number, ",0,3,4",
       unreadable(number_label, decimal_comma(",0,3,4"))},
      {console::integer_label, ReadStatus::out_of_range, "2147483648",
       unreadable(integer_label, out_of_range("2147483648"))},
      {console::integer_label, ReadStatus::not_a_number, "\x01\xE9\x7F",
       unreadable(integer_label, quoted(R"(\x01\xE9\x7F)"))},
      // The quote and the backslash are escaped too: "\x41 and "A must not read the same.
      {console::integer_label, ReadStatus::not_a_number, R"("\x41)",
       unreadable(integer_label, quoted(R"(\x22\x5Cx41)"))},
      {console::integer_label, ReadStatus::not_a_number, R"("A)",
       unreadable(integer_label, quoted(R"(\x22A)"))},
      {console::integer_label, ReadStatus::not_a_number, std::string(40, 'z'),
       unreadable(integer_label, quoted(std::string(40, 'z')))},
      {console::integer_label, ReadStatus::not_a_number, std::string(41, 'z'),
       unreadable(integer_label, quoted(std::string(40, 'z') + "..."))},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    EXPECT_EQ(console::unreadable_reason(row.label, row.status, row.word), row.reason);
  }
}

// The cause is the C library's own description of the error number, so the expected words for EIO
// depend on the platform.
TEST(FailureReason, NamesTheStreamAndTheSystemsCause) {
#if defined(__wasi__)
  const char* input_output_error = "I/O error";  // musl's word for it
#else
  const char* input_output_error = "Input/output error";
#endif
  EXPECT_EQ(console::read_failure_reason(EIO), expected::read_failure(input_output_error));
  EXPECT_EQ(console::write_failure_reason(ENOSPC),
            expected::write_failure("No space left on device"));
}

}  // namespace
