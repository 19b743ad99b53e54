#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace console {

/// Writing it ends the line: a newline, then a flush.
struct LineEnd {};
inline constexpr LineEnd line_end{};

/// Buffered writer to a file descriptor. Text is held until a line end, an explicit flush, a
/// read that must wait for input, or the writer's end. A write that fails ends the process
/// through `fail`: output that was lost never goes unnoticed.
class Output {
 public:
  explicit Output(int fd) noexcept;
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  ~Output();  // flushes what is pending

  Output& operator<<(std::string_view text);
  Output& operator<<(char c);
  Output& operator<<(std::int32_t value);  // decimal
  Output& operator<<(double value);        // default floating-point notation
  Output& operator<<(float value);         // widened to double first
  Output& operator<<(LineEnd /*end*/);

  void flush();

 private:
  int fd_;
  std::string pending_;
};

/// The process's standard output; flushed when the process exits normally.
Output& out();

}  // namespace console
