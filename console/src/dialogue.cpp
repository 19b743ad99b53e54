#include "console/dialogue.hpp"

#include <array>

#include "console/failure.hpp"
#include "console/input.hpp"
#include "console/output.hpp"

namespace console {

namespace {

constexpr std::size_t shown_length = 40;

// The word as it can stand in a one-line message: shortened, other bytes than printable ASCII
// written as \xHH.
std::string quoted(std::string_view word) {
  constexpr std::array<char, 17> hex{"0123456789ABCDEF"};
  std::string text = "\"";
  for (const char c : word.substr(0, shown_length)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      text.push_back(c);
    } else {
      text.append("\\x").append({hex[byte >> 4U], hex[byte & 0xFU]});
    }
  }
  text.append(word.size() > shown_length ? "...\"" : "\"");
  return text;
}

template <typename T>
T require(ReadResult<T> (Input::*read)(), std::string_view expected) {
  const ReadResult<T> result = (in().*read)();
  if (result.status != ReadStatus::number) {
    fail_unreadable(expected, result.status);
  }
  return result.value;
}

}  // namespace

std::string describe_unreadable(std::string_view expected, ReadStatus status,
                                std::string_view word) {
  std::string reason = std::string(expected) + " attendu, trouve ";
  if (status == ReadStatus::end_of_input) {
    return reason + "la fin de la saisie";
  }
  reason += quoted(word);
  if (status == ReadStatus::out_of_range) {
    reason += " (hors limites)";
  } else if (word.starts_with(',')) {
    reason += " (le separateur decimal est le point)";
  }
  return reason;
}

void fail_unreadable(std::string_view expected, ReadStatus status) {
  const std::string reason = describe_unreadable(expected, status, in().peek_word());
  out().flush();  // what was written before the error stays
  fail(reason);
}

std::int32_t require_int32() { return require(&Input::read_int32, "entier"); }

double require_double() { return require(&Input::read_double, "nombre"); }

}  // namespace console
