// For any text, a number the scanners report is one that the standard library's formatted
// reading takes too, with the same value and length; and a number read comes back from the
// default notation within its six significant digits (an integer, exactly).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

#include "console/number_text.hpp"
#include "fuzz_check.hpp"

namespace {

using console::ReadStatus;
using fuzz::require;

template <typename T>
std::size_t taken_by_formatted_reading(const std::string& text, T& value) {
  std::istringstream stream(text);
  stream.imbue(std::locale::classic());
  stream >> std::noskipws >> value;
  require(!stream.fail(), "a number reported is one formatted reading takes");
  return stream.eof() ? text.size() : static_cast<std::size_t>(stream.tellg());
}

template <typename T>
void require_well_formed(const console::Scan<T>& scan, const std::string& text) {
  if (scan.result.status == ReadStatus::number) {
    require(scan.length > 0 && scan.length <= text.size(), "a number lies within the text");
  } else {
    require(scan.length == 0, "refused text is not consumed");
  }
}

void check_double(const std::string& text) {
  const auto scan = console::scan_double(text);
  require_well_formed(scan, text);
  if (scan.result.status != ReadStatus::number) {
    return;
  }
  const double value = scan.result.value;
  double expected = 0;
  require(taken_by_formatted_reading(text, expected) == scan.length, "same length as the library");
  require(std::signbit(expected) == std::signbit(value) && expected == value,
          "same value as the library");

  const std::string shown = console::format_general(value, 3);
  const auto back = console::scan_double(shown);
  require(back.result.status == ReadStatus::number && back.length == shown.size(),
          "the notation reads back whole");
  const double tolerance =
      std::abs(value) * 5e-6 + std::numeric_limits<double>::denorm_min();  // six digits
  require(std::abs(back.result.value - value) <= tolerance, "six significant digits survive");
}

void check_int32(const std::string& text) {
  const auto scan = console::scan_int32(text);
  require_well_formed(scan, text);
  if (scan.result.status != ReadStatus::number) {
    return;
  }
  std::int32_t expected = 0;
  require(taken_by_formatted_reading(text, expected) == scan.length, "same length as the library");
  require(expected == scan.result.value, "same value as the library");
  const std::string shown = std::to_string(scan.result.value);
  require(console::scan_int32(shown).result.value == scan.result.value, "integers read back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  check_double(text);
  check_int32(text);
  return 0;
}
