#pragma once

// JSON's text for the tools that hand the tests' facts to the browser test.

#include <string>

namespace json {

/// `text` as a JSON string: its quotes, backslashes and line ends escaped, its other bytes as
/// they are (UTF-8 stays UTF-8).
inline std::string quoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '\n') {
      quoted += "\\n";
    } else {
      if (c == '"' || c == '\\') {
        quoted += '\\';
      }
      quoted += c;
    }
  }
  return quoted + "\"";
}

}  // namespace json
