// What a difference is, beyond its bytes: the notes that name what no escape shows, and the whole
// lines with a caret under the column where they part.
#include "checker/difference.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using checker::Departure;
using checker::Language;

// The verdict on a program that wrote `written` where `expected` was due.
checker::Verdict differing(std::string_view expected, std::string_view written) {
  return checker::departed(Departure::differs, 0, "", expected, written);
}

TEST(Difference, NamesWhatNoEscapeShows) {
  EXPECT_EQ(checker::visible("a b\t\r\n\"\\\xE0\x01"), R"("a b\t\r\n\"\\\xE0\x01")");
  struct Row {
    const char* expected;
    const char* written;
    const char* note;
  };
  const Row rows[] = {
      {"\xE0 x\n", "\xC3\xA0 x\n",
       "wrote \xC3\xA0 as UTF-8 (C3 A0) where the program writes Windows-1252 E0"},
      {"Entrez\n", "Entrez\r\n",
       "a \\r before the line end: the program ends its lines with \\n alone"},
      {"Fin\n", "Fin", "the line end is missing"},
      {"Entrez\n", "Entrez \n", "a space at the end of the line, where the program writes none"},
      {"Fin", "Fin\t", "a tab at the end of the line, where the program writes none"},
      {"a b\n", "ab\n", "a space is missing here"},
      {"a\tb\n", "a b\n", "a space where the program writes a tab"},
      {"x : 3.5\n", "x : 3,5\n", "a decimal comma where the program writes a decimal point"},
      {"Perimetre : 31.4159\n", "Perimetre : 31.41593\n",
       "the program writes 6 significant digits (31.4159), as C++'s cout and printf's %g do"},
      {"Aire : 1.23457e+010", "Aire : 1.23457e+10",
       "the same number, but the program writes 3 digits in an exponent (1.23457e+010)"},
      {"Tu es nee en :5", "Tu es nee en :05", "the same number, but the program writes it 5"},
      {"Tu es nee en :1997", "Tu es nee en :1998", ""},  // a wrong number is only that
      {"Quel est ton age", "Quel age", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.written);
    EXPECT_EQ(checker::difference_note(differing(row.expected, row.written), Language::english),
              row.note);
  }
  EXPECT_EQ(checker::difference_note(differing("x : 3.5\n", "x : 3,5\n"), Language::french),
            "une virgule d\xC3\xA9"
            "cimale l\xC3\xA0 o\xC3\xB9 le programme \xC3\xA9"
            "crit un point");
}

// The caret stands under the first byte that differs, as the line is shown: after escapes, and
// after a label that takes as many columns in French as in English.
TEST(Difference, ShowsBothLinesWithACaretWhereTheyPart) {
  const checker::Verdict verdict =
      checker::departed(Departure::differs, 1, "Entrez\n", "a\tbX\nrest", "a\tbY\nrest");
  EXPECT_EQ(checker::difference_lines(verdict, Language::english),
            "  expected line \"a\\tbX\\n\"\n"
            "  written line  \"a\\tbY\\n\"\n"
            "                     ^\n");
  EXPECT_EQ(checker::difference_lines(verdict, Language::french),
            "  ligne attendue \"a\\tbX\\n\"\n"
            "  ligne \xC3\xA9"
            "crite   \"a\\tbY\\n\"\n"
            "                      ^\n");
}

// A flood is cut where it is shown, its size said.
TEST(Difference, CutsAFloodWithItsSize) {
  EXPECT_EQ(checker::shown_bytes(std::string(10, 'x'), Language::english), "\"xxxxxxxxxx\"");
  EXPECT_EQ(checker::shown_bytes(std::string(70000, 'x'), Language::english),
            "\"" + std::string(160, 'x') + "\" ... (70000 bytes in all)");
}

}  // namespace
