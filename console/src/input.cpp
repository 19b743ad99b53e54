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
  if (inside_refused_word_) {
    drop_rest_of_word();
  }
  refused_word_.clear();
  while (has_next() && is_space(block_[position_])) {
    ++position_;
  }
  if (!has_next()) {
    return {ReadStatus::end_of_input, {}, {}};
  }
  NumberScanner scanner(kind);
  while (has_next() && scanner.take(block_[position_])) {
    take_next();
  }
  ReadResult<T> result = (scanner.*convert)();
  // Without digits there is no integer to tell from a decimal number: "e" is refused at once.
  if (kind == NumberScanner::Kind::integer && result.status != ReadStatus::not_a_number &&
      integer_goes_on_as_decimal()) {
    result = {ReadStatus::not_a_number, {}, {}};
  }
  if (result.status == ReadStatus::not_a_number) {
    show_what_has_arrived();
  }
  // An out-of-range number is shown as its own text: what follows it is the next read's.
  if (result.status != ReadStatus::number) {
    result.word = refused_word_;
  }
  return result;
}

// Whether a character stands at the read position, reading more input when none is buffered.
bool Input::has_next() { return position_ < end_ || fill(Wait::yes); }

// Whether the text after an integer's digits makes a decimal number of it. Reads ahead only as
// far as that takes, so that an integer that ends its line never waits for the next one.
bool Input::integer_goes_on_as_decimal() {
  for (std::size_t wanted = 1;; ++wanted) {
    while (end_ - position_ < wanted && fill(Wait::yes)) {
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

// A refusal is reported at once: the word shows what of it has arrived, and the next read drops
// the rest, waiting for it if it must, so that a word is refused once however it arrives.
void Input::show_what_has_arrived() {
  inside_refused_word_ = true;
  while (refused_word_.size() < kept_word_length && (position_ < end_ || fill(Wait::no)) &&
         !is_space(block_[position_])) {
    take_next();
  }
}

void Input::drop_rest_of_word() {
  while (has_next() && !is_space(block_[position_])) {
    ++position_;
  }
  inside_refused_word_ = false;
}

// Reads more input after what is still unread (at most a few characters), moved to the front;
// false once input has ended, or with `Wait::no` when none has arrived.
bool Input::fill(Wait wait) {
  if (ended_ || (wait == Wait::no && !system::input_arrived(fd_))) {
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
