#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/encoding.hpp"

namespace console {

/// Writing it ends the line: a newline, then a flush.
struct LineEnd {};
inline constexpr LineEnd line_end{};

/// Buffered writer to a file descriptor. Text is held until a line end, an explicit flush, a
/// read that must wait for input, or the writer's end. A write that fails ends the process
/// through `fail`: output that was lost never goes unnoticed. Text is given in Windows-1252 and
/// leaves in the descriptor's `Encoding`.
class Output {
 public:
  /// What the writer does with its descriptor once the last text is out.
  enum class AtEnd { keep_open, close };

  explicit Output(int fd, AtEnd at_end = AtEnd::keep_open,
                  Encoding encoding = Encoding::windows_1252) noexcept;
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  /// Flushes what is pending; with `AtEnd::close`, closes the descriptor and reports a failed
  /// close like a failed write (some file systems report a lost write only there).
  ~Output();

  Output& operator<<(std::string_view text);
  Output& operator<<(char c);
  Output& operator<<(std::int32_t value);  // decimal
  Output& operator<<(double value);        // default floating-point notation
  Output& operator<<(float value);         // widened to double first
  Output& operator<<(LineEnd /*end*/);

  void flush();

 private:
  int fd_;
  AtEnd at_end_;
  Encoding encoding_;
  std::string pending_;
};

/// The process's standard output, in the encoding its terminal or console shows; flushed and
/// closed when the process exits normally.
Output& out();

}  // namespace console
