#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/number_reading.hpp"
#include "console/output.hpp"

namespace console {

/// Formatted reading from a file descriptor. Each read skips white space, takes the longest
/// number there and leaves the rest for the next read. Input already received is used without
/// waiting; `tied` is flushed before any wait for more, so that a prompt is seen first. Memory
/// stays bounded however long a line or a number is. A read that fails (other than by the end
/// of input) ends the process through `fail`: no number is ever made of the part before it.
class Input {
 public:
  Input(int fd, Output& tied);

  /// The next number as `NumberScanner` takes it, or why there is none: the end of input, or
  /// a word that is no number, or a number out of range. A word is refused as soon as a character
  /// shows that it is no number, without waiting for the rest, and the next read drops the rest
  /// up to white space first. A number out of range ends where its text does, like any number,
  /// and leaves what follows for the next read. The result's `word` shows the refused text's
  /// first characters, as far as they had arrived: `shown_word_length` of them and one more when
  /// the text was longer.
  ReadResult<std::int32_t> read_int32();
  ReadResult<double> read_double();

  /// Input is read from the descriptor in blocks of this size.
  static constexpr std::size_t block_size = std::size_t{64} * 1024;

 private:
  template <typename T>
  ReadResult<T> read(NumberScanner::Kind kind, ReadResult<T> (NumberScanner::*convert)() const);
  enum class Wait { yes, no };

  bool has_next();
  bool integer_goes_on_as_decimal();
  void take_next();
  void show_what_has_arrived();
  void drop_rest_of_word();
  bool fill(Wait wait);

  int fd_;
  Output* tied_;
  std::array<char, block_size> block_{};
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
  bool inside_refused_word_ = false;
  std::string refused_word_;
};

/// The process's standard input, tied to `out()`.
Input& in();

}  // namespace console
