#include "checker/json.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each row's JSON text is written by hand, as RFC 8259 spells it.
TEST(JsonQuoted, EscapesWhatJsonForbidsAndKeepsTheRest) {
  struct Row {
    std::string text;
    std::string json;
  };
  const Row rows[] = {
      {"", R"("")"},
      {"plain ASCII ~", R"("plain ASCII ~")"},
      {R"("quoted" \ back)", R"("\"quoted\" \\ back")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string("\0\x01\x1b\x1f", 4), R"("\u0000\u0001\u001b\u001f")"},
      {" \x7f", "\" \x7f\""},  // DEL is no control character to JSON
      {"\xC3\xA0 \xF0\x9F\x98\x80", "\"\xC3\xA0 \xF0\x9F\x98\x80\""},  // UTF-8 stays as it is
  };
  for (const Row& row : rows) {
    EXPECT_EQ(json::quoted(row.text), row.json);
  }
}

}  // namespace
