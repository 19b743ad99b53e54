/*
 * Gathers text in memory and passes it to the system at a line end, on an explicit flush or at
 * destruction. The operators append to one shared buffer, which is emptied only after a successful
 * write; failed writes and closes end in fail.
 */
#include "console/output.hpp"

#include <array>
#include <cerrno>
#include <charconv>

#include "console/failure.hpp"
#include "console/notation.hpp"
#include "system.hpp"

namespace console {

Output::Output(int fd, AtEnd at_end, Encoding encoding) noexcept
    : fd_(fd), at_end_(at_end), encoding_(encoding) {}

Output::~Output() {
  // Flushing comes first, since nothing can be written once the descriptor is closed.
  flush();
  if (at_end_ == AtEnd::close && system::close(fd_) != 0) {
    fail(write_failure_reason(errno));
  }
}

Output& Output::operator<<(std::string_view text) {
  pending_.append(text);
  return *this;
}

Output& Output::operator<<(char c) {
  pending_.push_back(c);
  return *this;
}

Output& Output::operator<<(std::int32_t value) {
  // The longest value, "-2147483648", takes 11 characters, so the conversion always fits.
  std::array<char, 12> digits{};
  const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  pending_.append(digits.data(), end);
  return *this;
}

Output& Output::operator<<(double value) { return *this << std::string_view(to_text(value)); }

Output& Output::operator<<(float value) { return *this << static_cast<double>(value); }

Output& Output::operator<<(LineEnd /*end*/) {
  pending_.push_back('\n');
  flush();
  return *this;
}

void Output::flush() {
  if (!system::write_text(fd_, pending_, encoding_)) {
    fail(write_failure_reason(errno));
  }
  pending_.clear();
}

Output& out() {
  static Output standard_output = [] {
    system::prepare_standard_stream(system::standard_output);
    // Built directly in the static object: a destroyed temporary would close standard output.
    return Output(system::standard_output, Output::AtEnd::close,
                  system::encoding_of(system::standard_output));
  }();
  return standard_output;
}

}  // namespace console
