#pragma once

// JSON's text for the tools that hand the tests' facts to the browser test and to people.

#include <array>
#include <string>
#include <string_view>

namespace json {

/// `text`, UTF-8, as a JSON string: quotes and backslashes escaped, and every control character
/// (U+0000 to U+001F) as JSON writes it, the common ones by their short escapes (\n, \t...);
/// other bytes are kept as they are, so that UTF-8 stays UTF-8.
inline std::string quoted(std::string_view text) {
  constexpr std::array<char, 16> hex_digits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                               '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\b':
        quoted += "\\b";
        break;
      case '\f':
        quoted += "\\f";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        if (byte < 0x20U) {
          quoted += "\\u00";
          quoted += hex_digits.at(byte >> 4U);
          quoted += hex_digits.at(byte & 0xFU);
        } else {
          quoted += c;
        }
    }
  }
  return quoted + "\"";
}

}  // namespace json
