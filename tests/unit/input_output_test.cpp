/*
 * Checks the buffered writer and the number reader on real descriptors: temporary files, a pipe, a
 * full device and invalid numbers. The writer holds text back until a flush, and the reader
 * flushes the writer tied to it before it waits. Read and write errors end the process with status
 * 1 and a message on standard error, so those cases run as death tests in a child process. Words
 * that are not valid numbers come back as a status with the word, and reading goes on after them.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "capture.hpp"
#include "console/input.hpp"
#include "console/output.hpp"
#include "expected_texts.hpp"

namespace {

using console::Input;
using console::Output;
using console::ReadStatus;

// A death test's pattern for the one error line that ends a program, whatever its name.
std::string any_program_says(const std::string& reason) { return "^[^\n]+: " + reason + "\n$"; }
using testing_support::read_whole_file;
using testing_support::TemporaryInput;

TEST(Output, HoldsTextUntilALineEndOrFlush) {
  const TemporaryInput file("");
  Output output(file.fd());
  output << "x = " << -12 << ' ' << 2.5 << '/' << 0.25F;
  EXPECT_EQ(read_whole_file(file.fd()), "");
  output << '\n';
  EXPECT_EQ(read_whole_file(file.fd()), "") << "a bare newline does not flush";
  // line_end adds a line break of its own and flushes, hence the two line breaks in the file.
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
              any_program_says(expected::write_failure("No space left on device")));
}

TEST(OutputDeathTest, PendingTextIsWrittenAtTheEndOrTheFailureReported) {
  const auto end_with_pending_text = [] {
    // No descriptor has the number -1, so the text is accepted into the buffer and the write fails
    // only when the object is destroyed.
    Output output(-1);
    output << "6/5";
  };
  EXPECT_EXIT(end_with_pending_text(), testing::ExitedWithCode(1), "Bad file descriptor\n$");
}

TEST(OutputDeathTest, AFailedCloseIsReportedLikeAFailedWrite) {
  const auto close_at_end = [] {
    // Duplicating and closing at once yields a descriptor number that was valid but is no longer
    // open.
    const int fd = ::dup(STDERR_FILENO);
    ::close(fd);  // nothing to write, so only the close can fail
    const Output output(fd, Output::AtEnd::close);
  };
  EXPECT_EXIT(close_at_end(), testing::ExitedWithCode(1),
              any_program_says(expected::write_failure("Bad file descriptor")));
}

template <typename T>
void expect_refused(const console::ReadResult<T>& result, ReadStatus status,
                    const std::string& word) {
  EXPECT_EQ(result.status, status);
  EXPECT_EQ(result.word, word);
}

class InputTest : public testing::Test {
 protected:
  explicit InputTest() : tied_(tied_file_.fd()) {}

  std::unique_ptr<Input> input_over(int fd) { return std::make_unique<Input>(fd, tied_); }

  // Declared before tied_, which is built on its descriptor: members are destroyed in reverse
  // order, so the file is still there when the output ends.
  TemporaryInput tied_file_{""};
  Output tied_;
};

TEST_F(InputTest, ReadsNumbersInTurnAndDropsTheWordsItRefuses) {
  // The reads below take this text strictly from left to right, so adding or removing a word
  // shifts all the expectations after it.
  const TemporaryInput file("  12\n\t-3  4.5abc 2147483648 ,5 7eur 1e 3.5 8");
  const auto input = input_over(file.fd());
  EXPECT_EQ(input->read_int32().value, 12);
  EXPECT_EQ(input->read_int32().value, -3);
  EXPECT_EQ(input->read_double().value, 4.5);

  // What follows a number is a word of its own.
  expect_refused(input->read_int32(), ReadStatus::not_a_number, "abc");
  expect_refused(input->read_int32(), ReadStatus::out_of_range, "2147483648");
  expect_refused(input->read_double(), ReadStatus::not_a_number, ",5");

  // An exponent mark without digits ends an integer; a period or a full exponent does not.
  EXPECT_EQ(input->read_int32().value, 7);
  expect_refused(input->read_int32(), ReadStatus::not_a_number, "eur");
  EXPECT_EQ(input->read_int32().value, 1);
  expect_refused(input->read_int32(), ReadStatus::not_a_number, "e");
  expect_refused(input->read_int32(), ReadStatus::not_a_number, "3.5");

  EXPECT_EQ(input->read_int32().value, 8);
  expect_refused(input->read_double(), ReadStatus::end_of_input, "");
}

TEST_F(InputTest, FlushesTheTiedOutputBeforeWaitingForInput) {
  const TemporaryInput file("7 8");
  const auto input = input_over(file.fd());
  // No line end or flush follows, so the text can reach the file only through the read.
  tied_ << "prompt";
  EXPECT_EQ(input->read_int32().value, 7);
  EXPECT_EQ(read_whole_file(tied_file_.fd()), "prompt");
}

TEST_F(InputTest, ANumberCutByTheEndOfABlockIsReadWhole) {
  // A regular file fills every block, so each text below straddles the first block's end.
  const std::string padding(Input::block_size - 1, ' ');
  struct Row {
    std::string text;
    ReadStatus status;
    std::int32_t value;
  };
  // The padding is one space short of a block, so in the first row 1 is the block's last byte and
  // 2 opens the next block. The second row starts its number exactly on the boundary. Rows with a
  // shortened padding move the cut to after a sign and digit, or to an exponent mark, where the
  // reader must look into the next block to decide.
  const Row rows[] = {
      {padding + "12 34", ReadStatus::number, 12},
      {padding + " 12 34", ReadStatus::number, 12},
      {padding.substr(1) + "-12 34", ReadStatus::number, -12},
      {padding + "3.5 34", ReadStatus::not_a_number, 0},
      {padding.substr(1) + "3e5 34", ReadStatus::not_a_number, 0},
      {padding.substr(2) + "35e+ 34", ReadStatus::number, 35},  // "e+" is a word of its own
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text.substr(padding.size() - 2));
    const TemporaryInput file(row.text);
    const auto input = input_over(file.fd());
    const auto first = input->read_int32();
    EXPECT_EQ(first.status, row.status);
    EXPECT_EQ(first.value, row.value);
    auto next = input->read_int32();
    // Skips leftovers such as "e+" to reach 34, which shows that nothing after the cut was lost.
    // End of input stops the loop as well.
    while (next.status == ReadStatus::not_a_number) {
      next = input->read_int32();
    }
    EXPECT_EQ(next.value, 34);
  }
}

TEST_F(InputTest, LongWordsAreReadByTheirValue) {
  const std::string zeros(200000, '0');
  // Digit counts and exponents cancel out here: 1 with 200000 zeros and e-200000 is 1, and so is a
  // 1 in the 400th decimal place with e400. Neither length nor exponent alone may decide that a
  // number is out of range.
  const TemporaryInput file(zeros + "7 0.5" + zeros + " -" + zeros + "2147483648 1" + zeros +
                            "e-200000 0." + zeros.substr(0, 399) + "1e400 1" + zeros + " " +
                            std::string(200000, 'x') + " 5");
  const auto input = input_over(file.fd());
  EXPECT_EQ(input->read_int32().value, 7);
  EXPECT_EQ(input->read_double().value, 0.5);
  // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
  // would give a wider type.
  EXPECT_EQ(input->read_int32().value, -2147483647 - 1);
  EXPECT_EQ(input->read_double().value, 1.0);
  EXPECT_EQ(input->read_double().value, 1.0);
  // The word's start is shown, with one more character as a sign that there was more.
  expect_refused(input->read_int32(), ReadStatus::out_of_range, "1" + zeros.substr(0, 40));
  expect_refused(input->read_double(), ReadStatus::not_a_number, std::string(41, 'x'));
  EXPECT_EQ(input->read_int32().value, 5);
}

TEST_F(InputTest, WaitsOnANonBlockingDescriptorForTheRestOfANumber) {
  std::array<int, 2> ends{};
  // With O_NONBLOCK, reading the empty pipe fails at once instead of waiting, and the reader has
  // to wait by itself.
  ASSERT_EQ(::pipe2(ends.data(), O_NONBLOCK), 0);
  // The pause falls inside the number 123. A reader that took the empty pipe for the end would
  // return 12.
  std::thread slow_writer([write_end = ends[1]] {
    EXPECT_EQ(::write(write_end, "12", 2), 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(::write(write_end, "3 4", 3), 3);
    ::close(write_end);
  });
  const auto input = input_over(ends[0]);
  EXPECT_EQ(input->read_int32().value, 123);
  EXPECT_EQ(input->read_int32().value, 4);
  EXPECT_EQ(input->read_int32().status, ReadStatus::end_of_input);
  // A thread must be joined before its object is destroyed, or the program is terminated.
  slow_writer.join();
  ::close(ends[0]);
}

TEST_F(InputTest, AFailedReadEndsTheProcessRatherThanEndTheInput) {
  // A directory can be opened for reading, so the failure comes from the read itself and not from
  // the open.
  const auto read_from = [this](const char* path) {
    const auto input = input_over(::open(path, O_RDONLY | O_CLOEXEC));
    input->read_int32();
  };
  const auto read_closed = [this] { input_over(-1)->read_int32(); };
  EXPECT_EXIT(read_from("/"), testing::ExitedWithCode(1),
              any_program_says(expected::read_failure("Is a directory")));
  EXPECT_EXIT(read_closed(), testing::ExitedWithCode(1),
              any_program_says(expected::read_failure("Bad file descriptor")));
}

}  // namespace
