#pragma once

#include <optional>
#include <string>

namespace testing_support {

/// Sets environment variable `name` to `value`, or removes it when `value` is empty, for as long
/// as it lives; then puts back what the variable held before, so that a test that depends on a
/// setting leaves the caller's environment as it found it.
class ScopedSetting {
 public:
  ScopedSetting(std::string name, const std::optional<std::string>& value);
  ScopedSetting(const ScopedSetting&) = delete;
  ScopedSetting& operator=(const ScopedSetting&) = delete;
  ~ScopedSetting();

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

}  // namespace testing_support
