#include "console/failure.hpp"

#include <unistd.h>

#include <cerrno>  // program_invocation_short_name
#include <cstdlib>
#include <string>

namespace console {

void fail(std::string_view reason) {
  std::string line = program_invocation_short_name;
  line.append(": ").append(reason).push_back('\n');
  // One write keeps the line whole; if standard error fails too, the exit status still tells.
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
  std::_Exit(EXIT_FAILURE);
}

}  // namespace console
