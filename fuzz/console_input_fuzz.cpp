// For any input and any mix of reads: a refused read leaves the input where it was, a number
// read consumes exactly its text, and reading on, dropping refused words, uses the input up in
// a bounded number of steps: the position only moves forward.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/input.hpp"
#include "console/output.hpp"
#include "fuzz_check.hpp"

namespace {

using console::ReadStatus;
using fuzz::require;

constexpr std::size_t operation_bytes = 8;

// A readable descriptor over `text`.
int file_holding(const std::uint8_t* text, std::size_t size) {
  const int fd = ::memfd_create("fuzz-input", 0);
  require(fd >= 0 && ::write(fd, text, size) == static_cast<ssize_t>(size) &&
              ::lseek(fd, 0, SEEK_SET) == 0,
          "the input can be prepared");
  return fd;
}

template <typename T>
void check_read(console::Input& input, console::ReadResult<T> (console::Input::*read)(),
                console::Scan<T> (*scan)(std::string_view)) {
  const std::string before(input.peek_word());
  const auto result = (input.*read)();
  if (result.status != ReadStatus::number) {
    require(input.peek_word() == before, "a refused read consumes nothing");
    input.skip_word();
    return;
  }
  const std::size_t length = scan(before).length;
  require(length > 0, "a number read is a number scanned");
  if (length < before.size()) {
    // A long word is seen through a window of max_word_length, which moves with the position.
    require(input.peek_word().starts_with(before.substr(length)),
            "a read consumes just the number");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < operation_bytes) {
    return 0;
  }
  const int fd = file_holding(data + operation_bytes, size - operation_bytes);
  static const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  console::Output tied(nowhere);
  console::Input input(fd, tied);
  const std::size_t bound = size + 1;  // every step consumes at least one byte
  std::size_t step = 0;
  for (; step < bound && !input.peek_word().empty(); ++step) {
    switch (data[step % operation_bytes] % 3) {
      case 0:
        check_read(input, &console::Input::read_int32, &console::scan_int32);
        break;
      case 1:
        check_read(input, &console::Input::read_double, &console::scan_double);
        break;
      default:
        input.skip_word();
    }
  }
  require(step < bound, "the input is used up in a bounded number of steps");
  ::close(fd);
  return 0;
}
