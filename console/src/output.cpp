#include "console/output.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "console/failure.hpp"
#include "console/number_text.hpp"

namespace console {

Output::Output(int fd) noexcept : fd_(fd) {}

Output::~Output() { flush(); }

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
  std::size_t written = 0;
  while (written < pending_.size()) {
    const ssize_t count = ::write(fd_, pending_.data() + written, pending_.size() - written);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      const int cause = count < 0 ? errno : EIO;
      fail(std::string("ecriture impossible sur la sortie standard : ") + std::strerror(cause));
    }
    written += static_cast<std::size_t>(count);
  }
  pending_.clear();
}

Output& out() {
  static Output standard_output(STDOUT_FILENO);
  return standard_output;
}

}  // namespace console
