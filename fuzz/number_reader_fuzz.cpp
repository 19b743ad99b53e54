// For any text read through `Input`, the programs' own reader: a number it reports is the one
// that libstdc++'s formatted reading takes from the same text, with the same value, and the read
// after it finds what a read of the text that formatted reading left finds; and a number read
// comes back from the default notation within its six significant digits (an integer, exactly).
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <locale>
#include <memory>
#include <sstream>
#include <string>

#include "console/input.hpp"
#include "console/notation.hpp"
#include "console/output.hpp"
#include "fuzz_check.hpp"

namespace {

using console::ReadResult;
using console::ReadStatus;
using fuzz::require;

// `Input` over a descriptor that holds `text`.
class Reader {
 public:
  explicit Reader(const std::string& text) : fd_(::memfd_create("fuzz-number", 0)) {
    require(fd_ >= 0 &&
                ::write(fd_, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                ::lseek(fd_, 0, SEEK_SET) == 0,
            "the text can be prepared");
    static const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    static console::Output tied(nowhere);
    input_ = std::make_unique<console::Input>(fd_, tied);
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  ~Reader() { ::close(fd_); }

  console::Input& input() { return *input_; }

 private:
  int fd_;
  std::unique_ptr<console::Input> input_;
};

// The outcome of a read, its word copied out of the reader.
struct Outcome {
  ReadStatus status;
  double value;
  std::string word;

  bool operator==(const Outcome& other) const {
    return status == other.status && value == other.value &&
           std::signbit(value) == std::signbit(other.value) && word == other.word;
  }
};

template <typename T>
Outcome outcome(const ReadResult<T>& result) {
  return {result.status, static_cast<double>(result.value), std::string(result.word)};
}

// How much of `text` formatted reading takes for a `T`, and the value it gives.
template <typename T>
std::size_t taken_by_formatted_reading(const std::string& text, T& value) {
  std::istringstream stream(text);
  stream.imbue(std::locale::classic());
  stream >> value;
  require(!stream.fail(), "a number reported is one formatted reading takes");
  return stream.eof() ? text.size() : static_cast<std::size_t>(stream.tellg());
}

// Reads a `T` from `text` with `read`, and checks it and the read after it against formatted
// reading; the value read, when there is one.
template <typename T>
bool check(const std::string& text, ReadResult<T> (console::Input::*read)(), T& value) {
  Reader reader(text);
  const ReadResult<T> result = (reader.input().*read)();
  if (result.status != ReadStatus::number) {
    return false;
  }
  value = result.value;
  T expected{};
  const std::size_t length = taken_by_formatted_reading(text, expected);
  require(std::signbit(static_cast<double>(expected)) == std::signbit(static_cast<double>(value)) &&
              expected == value,
          "same value as the library");
  Reader rest(text.substr(length));
  require(outcome((reader.input().*read)()) == outcome((rest.input().*read)()),
          "the next read starts where formatted reading stopped");
  return true;
}

void check_double(const std::string& text) {
  double value = 0;
  if (!check(text, &console::Input::read_double, value)) {
    return;
  }
  Reader shown(console::format_general(value, 3));
  const auto back = shown.input().read_double();
  require(back.status == ReadStatus::number &&
              shown.input().read_double().status == ReadStatus::end_of_input,
          "the notation reads back whole");
  const double tolerance =
      std::abs(value) * 5e-6 + std::numeric_limits<double>::denorm_min();  // six digits
  require(std::abs(back.value - value) <= tolerance, "six significant digits survive");
}

void check_int32(const std::string& text) {
  std::int32_t value = 0;
  if (!check(text, &console::Input::read_int32, value)) {
    return;
  }
  Reader shown(std::to_string(value));
  require(shown.input().read_int32().value == value, "integers read back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  check_double(text);
  check_int32(text);
  return 0;
}
