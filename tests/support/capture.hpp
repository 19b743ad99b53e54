#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace testing_support {

/// Runs `action` with file descriptor 1 sent to a temporary file and returns what reached it,
/// console::out() flushed before and after.
std::string capture_standard_output(const std::function<void()>& action);

/// A readable file descriptor over a temporary file that holds `content`, closed on destruction.
class TemporaryInput {
 public:
  explicit TemporaryInput(const std::string& content);
  TemporaryInput(const TemporaryInput&) = delete;
  TemporaryInput& operator=(const TemporaryInput&) = delete;
  ~TemporaryInput();

  [[nodiscard]] int fd() const;

 private:
  std::FILE* file_;
};

/// Everything in the file behind `fd`, from its start.
std::string read_whole_file(int fd);

}  // namespace testing_support
