#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/number_text.hpp"
#include "console/output.hpp"

namespace console {

/// Formatted reading from a file descriptor. Each read skips white space, takes the longest
/// number there and leaves the rest for the next read. Input already received is used without
/// waiting; `tied` is flushed before any wait for more, so that a prompt is seen first.
class Input {
 public:
  Input(int fd, Output& tied) noexcept;

  /// The next number as `scan_int32` or `scan_double` takes it, or why there is none: the end
  /// of input, or text that is no number or is out of range, which stays unread.
  ReadResult<std::int32_t> read_int32();
  ReadResult<double> read_double();

  /// The word at the read position (up to the next white space), without consuming it.
  /// Empty at end of input.
  std::string_view peek_word();

  /// Drops the word at the read position, however long; leading white space goes with it.
  void skip_word();

  /// Words are seen this far at most: a number that reaches so far counts as out of range.
  static constexpr std::size_t max_word_length = 4096;

 private:
  template <typename T>
  ReadResult<T> read(Scan<T> (*scan)(std::string_view));
  bool skip_space();
  std::string_view buffered_word();
  bool fill();

  int fd_;
  Output* tied_;
  std::string buffer_;
  std::size_t position_ = 0;
  bool ended_ = false;
};

/// The process's standard input, tied to `out()`.
Input& in();

}  // namespace console
