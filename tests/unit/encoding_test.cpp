#include "console/encoding.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Windows1252ToUtf8, ConvertsEveryByteToItsLetter) {
  struct Row {
    std::string windows_1252;
    std::string utf8;
  };
  const Row rows[] = {
      {"", ""},
      {"plain ASCII, 0-9 ~\n", "plain ASCII, 0-9 ~\n"},
      {"\xE0 \xE9", "\xC3\xA0 \xC3\xA9"},    // the letters of swapper's prompt
      {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},      // the Latin-1 half, both ends
      {"\x80\x9F", "\xE2\x82\xAC\xC5\xB8"},  // the euro sign and Y with diaeresis
      {"\x81\x8D\x8F\x90\x9D",
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // undefined bytes
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.windows_1252));
    EXPECT_EQ(console::windows_1252_to_utf8(row.windows_1252), row.utf8);
  }
}

TEST(Windows1252ToUtf16, GivesEachByteItsOneUnit) {
  EXPECT_EQ(console::windows_1252_to_utf16("a \xE0\xE9\x80\x9F\x81\xFF"),
            u"a \u00E0\u00E9\u20AC\u0178\uFFFD\u00FF");
}

}  // namespace
