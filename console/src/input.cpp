#include "console/input.hpp"

#include <unistd.h>

#include <cerrno>

namespace console {

namespace {

constexpr std::size_t chunk_size = std::size_t{64} * 1024;

// The white space of formatted reading, as isspace has it in the C locale.
bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

Input::Input(int fd, Output& tied) noexcept : fd_(fd), tied_(&tied) {}

ReadResult<std::int32_t> Input::read_int32() { return read(&scan_int32); }

ReadResult<double> Input::read_double() { return read(&scan_double); }

std::string_view Input::peek_word() { return skip_space() ? buffered_word() : std::string_view{}; }

void Input::skip_word() {
  if (!skip_space()) {
    return;
  }
  do {
    while (position_ < buffer_.size() && !is_space(buffer_[position_])) {
      ++position_;
    }
  } while (position_ == buffer_.size() && fill());
}

template <typename T>
ReadResult<T> Input::read(Scan<T> (*scan)(std::string_view)) {
  if (!skip_space()) {
    return {ReadStatus::end_of_input, {}};
  }
  const std::string_view word = buffered_word();
  const Scan<T> found = scan(word);
  if (word.size() == max_word_length && found.length == word.size()) {
    return {ReadStatus::out_of_range, {}};  // the number may go on past what is buffered
  }
  position_ += found.length;
  return found.result;
}

bool Input::skip_space() {
  do {
    while (position_ < buffer_.size() && is_space(buffer_[position_])) {
      ++position_;
    }
  } while (position_ == buffer_.size() && fill());
  return position_ < buffer_.size();
}

// Buffers the word at the read position up to its end, the end of input or max_word_length.
std::string_view Input::buffered_word() {
  std::size_t length = 0;
  do {
    while (position_ + length < buffer_.size() && length < max_word_length &&
           !is_space(buffer_[position_ + length])) {
      ++length;
    }
  } while (position_ + length == buffer_.size() && length < max_word_length && fill());
  return std::string_view(buffer_).substr(position_, length);
}

// Reads what is available, keeping the unread part; false once input has ended.
bool Input::fill() {
  if (ended_) {
    return false;
  }
  buffer_.erase(0, position_);
  position_ = 0;
  tied_->flush();
  const std::size_t kept = buffer_.size();
  buffer_.resize(kept + chunk_size);
  ssize_t count = 0;
  do {
    count = ::read(fd_, buffer_.data() + kept, chunk_size);
  } while (count < 0 && errno == EINTR);
  // An input that cannot be read is treated as ended: nothing more will come from it.
  ended_ = count <= 0;
  buffer_.resize(kept + (ended_ ? 0 : static_cast<std::size_t>(count)));
  return !ended_;
}

Input& in() {
  static Input standard_input(STDIN_FILENO, out());
  return standard_input;
}

}  // namespace console
