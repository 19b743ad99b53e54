#include "console/output.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>

#include "blocking_io.hpp"
#include "console/failure.hpp"
#include "console/number_text.hpp"

namespace console {

Output::Output(int fd, AtEnd at_end, Encoding encoding) noexcept
    : fd_(fd), at_end_(at_end), encoding_(encoding) {}

Output::~Output() {
  flush();
  if (at_end_ == AtEnd::close && ::close(fd_) != 0) {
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
  if (encoding_ == Encoding::utf8) {
    write_all(windows_1252_to_utf8(pending_));
  } else {
    write_all(pending_);
  }
  pending_.clear();
}

void Output::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = blocking_io::write(fd_, bytes.data(), bytes.size());
    if (count <= 0) {
      fail(write_failure_reason(count < 0 ? errno : EIO));
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

Output& out() {
  static Output standard_output(STDOUT_FILENO, Output::AtEnd::close, encoding_for(STDOUT_FILENO));
  return standard_output;
}

}  // namespace console
