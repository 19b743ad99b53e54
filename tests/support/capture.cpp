#include "capture.hpp"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <stdexcept>

#include "console/output.hpp"

namespace testing_support {

namespace {

int temporary_file() {
  std::array<char, 32> name{"/tmp/console-test-XXXXXX"};
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    throw std::runtime_error("mkstemp failed");
  }
  ::unlink(name.data());
  return fd;
}

}  // namespace

std::string read_whole_file(int fd) {
  std::string content;
  std::array<char, 4096> chunk{};
  for (off_t offset = 0;;) {
    const ssize_t count = ::pread(fd, chunk.data(), chunk.size(), offset);
    if (count <= 0) {
      return content;
    }
    content.append(chunk.data(), static_cast<std::size_t>(count));
    offset += count;
  }
}

std::string capture_standard_output(const std::function<void()>& action) {
  console::out().flush();
  const int file = temporary_file();
  const int saved = ::dup(STDOUT_FILENO);
  ::dup2(file, STDOUT_FILENO);
  action();
  console::out().flush();
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  std::string captured = read_whole_file(file);
  ::close(file);
  return captured;
}

TemporaryInput::TemporaryInput(const std::string& content) : fd_(temporary_file()) {
  if (::write(fd_, content.data(), content.size()) != static_cast<ssize_t>(content.size()) ||
      ::lseek(fd_, 0, SEEK_SET) != 0) {
    throw std::runtime_error("cannot prepare the temporary input");
  }
}

TemporaryInput::~TemporaryInput() { ::close(fd_); }

}  // namespace testing_support
