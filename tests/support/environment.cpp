/*
 * Changes an environment variable for the length of a scope, then restores it through the same
 * helper. An empty optional stands for an unset variable, both in what is asked for and in what is
 * remembered.
 */
#include "environment.hpp"

#include <cstdlib>
#include <utility>

namespace testing_support {

namespace {

// Windows removes a variable that is set to "".
void set(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
  _putenv_s(name.c_str(), value.value_or("").c_str());
#else
  if (value) {
    ::setenv(name.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
#endif
}

// Copies the value, because a later change to the environment may overwrite what getenv points to.
std::optional<std::string> current(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

// Members are initialised in declaration order, so name_ is ready when current reads it; `name`
// has been moved from by then.
ScopedSetting::ScopedSetting(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)), previous_(current(name_)) {
  set(name_, value);
}

// Nested settings of one variable must end in reverse order, since each restores what it found.
ScopedSetting::~ScopedSetting() { set(name_, previous_); }

}  // namespace testing_support
