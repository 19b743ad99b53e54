#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "capture.hpp"
#include "console/input.hpp"
#include "console/output.hpp"

namespace {

using console::Input;
using console::Output;
using console::ReadStatus;
using testing_support::read_whole_file;
using testing_support::TemporaryInput;

TEST(Output, HoldsTextUntilALineEndOrFlush) {
  const TemporaryInput file("");
  Output output(file.fd());
  output << "x = " << -12 << ' ' << 2.5 << '/' << 0.25F;
  EXPECT_EQ(read_whole_file(file.fd()), "");
  output << '\n';
  EXPECT_EQ(read_whole_file(file.fd()), "") << "a bare newline does not flush";
  output << console::line_end;
  EXPECT_EQ(read_whole_file(file.fd()), "x = -12 2.5/0.25\n\n");
  output << "tail";
  output.flush();
  EXPECT_EQ(read_whole_file(file.fd()), "x = -12 2.5/0.25\n\ntail");
}

TEST(OutputDeathTest, AFailedWriteEndsTheProcessWithOneLine) {
  const auto write_to_full_device = [] {
    Output output(::open("/dev/full", O_WRONLY));
    output << "lost" << console::line_end;
  };
  EXPECT_EXIT(write_to_full_device(), testing::ExitedWithCode(1),
              "^[^\n]+: ecriture impossible sur la sortie standard : No space left on device\n$");
}

TEST(OutputDeathTest, PendingTextIsWrittenAtTheEndOrTheFailureReported) {
  const auto end_with_pending_text = [] {
    Output output(-1);
    output << "6/5";
  };
  EXPECT_EXIT(end_with_pending_text(), testing::ExitedWithCode(1), "Bad file descriptor\n$");
}

class InputTest : public testing::Test {
 protected:
  explicit InputTest() : tied_(tied_file_.fd()) {}

  Input input_over(const TemporaryInput& file) { return {file.fd(), tied_}; }

  TemporaryInput tied_file_{""};
  Output tied_;
};

TEST_F(InputTest, ReadsNumbersInTurnAndLeavesWhatIsNotANumber) {
  const TemporaryInput file("  12\n\t-3  4.5abc 2147483648 ,5");
  Input input = input_over(file);
  EXPECT_EQ(input.read_int32().value, 12);
  EXPECT_EQ(input.read_int32().value, -3);
  EXPECT_EQ(input.read_double().value, 4.5);

  EXPECT_EQ(input.read_int32().status, ReadStatus::not_a_number);
  EXPECT_EQ(input.peek_word(), "abc") << "refused text stays for the next read";
  input.skip_word();

  EXPECT_EQ(input.read_int32().status, ReadStatus::out_of_range);
  EXPECT_EQ(input.peek_word(), "2147483648");
  input.skip_word();

  EXPECT_EQ(input.read_double().status, ReadStatus::not_a_number);
  input.skip_word();
  EXPECT_EQ(input.read_double().status, ReadStatus::end_of_input);
  EXPECT_EQ(input.peek_word(), "");
}

TEST_F(InputTest, FlushesTheTiedOutputBeforeWaitingForInput) {
  const TemporaryInput file("7 8");
  Input input = input_over(file);
  tied_ << "prompt";
  EXPECT_EQ(input.read_int32().value, 7);
  EXPECT_EQ(read_whole_file(tied_file_.fd()), "prompt");
}

TEST_F(InputTest, WordsLongerThanTheBufferLimitAreBeyondRangeAndCanBeSkipped) {
  const std::string digits(Input::max_word_length + 10, '1');
  const std::string letters(200000, 'x');
  const TemporaryInput file(digits + " " + letters + " 5");
  Input input = input_over(file);
  EXPECT_EQ(input.read_double().status, ReadStatus::out_of_range);
  input.skip_word();
  EXPECT_EQ(input.read_int32().status, ReadStatus::not_a_number);
  input.skip_word();
  EXPECT_EQ(input.read_int32().value, 5);
}

}  // namespace
