#include "console/input.hpp"

#include <algorithm>
#include <cerrno>

#include "console/failure.hpp"
#include "system.hpp"

namespace console {

namespace {

// The white space of formatted reading, as isspace has it in the C locale.
bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Enough of a refused word to show it, and to tell whether it went on.
constexpr std::size_t kept_word_length = shown_word_length + 1;

}  // namespace

Input::Input(int fd, Output& tied) : fd_(fd), tied_(&tied) {
  refused_word_.reserve(kept_word_length);
}

ReadResult<std::int32_t> Input::read_int32() {
  return read(NumberScanner::Kind::integer, &NumberScanner::integer);
}

ReadResult<double> Input::read_double() {
  return read(NumberScanner::Kind::real, &NumberScanner::real);
}

template <typename T>
ReadResult<T> Input::read(NumberScanner::Kind kind,
                          ReadResult<T> (NumberScanner::*convert)() const) {
  refused_word_.clear();
  while (has_next() && is_space(block_[position_])) {
    ++position_;
  }
  if (!has_next()) {
    return {ReadStatus::end_of_input, {}};
  }
  NumberScanner scanner(kind);
  while (has_next() && scanner.take(block_[position_])) {
    take_next();
  }
  ReadResult<T> result = (scanner.*convert)();
  if (kind == NumberScanner::Kind::integer && integer_goes_on_as_decimal()) {
    result = {ReadStatus::not_a_number, {}};
  }
  if (result.status == ReadStatus::number) {
    refused_word_.clear();
  } else {
    drop_rest_of_word();
  }
  return result;
}

// Whether a character stands at the read position, reading more input when none is buffered.
bool Input::has_next() { return position_ < end_ || fill(); }

// Whether the text after an integer's digits makes a decimal number of it. Reads ahead only as
// far as that takes, so that an integer that ends its line never waits for the next one.
bool Input::integer_goes_on_as_decimal() {
  for (std::size_t wanted = 1;; ++wanted) {
    while (end_ - position_ < wanted && fill()) {
    }
    const std::size_t available = std::min(wanted, end_ - position_);
    const auto answer = continues_as_decimal({block_.data() + position_, available});
    if (answer || available < wanted) {
      return answer.value_or(false);
    }
  }
}

// Moves past the character at the read position, keeping it while the word's start is shown.
void Input::take_next() {
  if (refused_word_.size() < kept_word_length) {
    refused_word_.push_back(block_[position_]);
  }
  ++position_;
}

void Input::drop_rest_of_word() {
  while (has_next() && !is_space(block_[position_])) {
    take_next();
  }
}

// Reads more input after what is still unread (at most a few characters), moved to the front;
// false once input has ended.
bool Input::fill() {
  if (ended_) {
    return false;
  }
  const std::size_t unread = end_ - position_;
  std::copy_n(block_.data() + position_, unread, block_.data());
  position_ = 0;
  end_ = unread;
  tied_->flush();
  const long count = system::read(fd_, block_.data() + end_, block_.size() - end_);
  if (count < 0) {
    fail(read_failure_reason(errno));
  }
  ended_ = count == 0;
  end_ += static_cast<std::size_t>(count);
  return !ended_;
}

Input& in() {
  static Input standard_input = [] {
    system::prepare_standard_stream(system::standard_input);
    return Input(system::standard_input, out());
  }();
  return standard_input;
}

}  // namespace console
