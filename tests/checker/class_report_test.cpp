// The class's report, read as markup: what a learner's name or a program's bytes can do to it, and
// which rows of an exchange are marked as differing.
#include "checker/class_report.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using checker::Language;

// How many times `part` stands in `text`.
std::size_t count(std::string_view text, std::string_view part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size())) {
    ++found;
  }
  return found;
}

// A learner who failed the session whose turns are `turns`.
checker::Graded failing(std::string name, std::vector<checker::Turn> turns) {
  checker::Outcome failed{"README.md:1", false, false, "the output differs\n", std::move(turns)};
  return {std::move(name), 0, 1, "README.md:1: the output differs", failed};
}

TEST(ClassReport, MarksOnlyTheRowsThatDiffer) {
  struct Row {
    const char* what;
    std::vector<checker::Turn> turns;
    std::size_t differing;
  };
  const Row rows[] = {
      {"a line written otherwise", {{"Age ?\n", "Age ?\n", "20\n"}, {"Fin\n", "End\n", ""}}, 1},
      {"nothing written where a prompt was due", {{"Age ?\n", "", ""}}, 1},
      {"an ending that is empty, written as it is (standard error differed)",
       {{"Age ?\n", "Age ?\n", "abc\n"}, {"", "", ""}},
       0},
      {"more lines written than expected", {{"Fin\n", "Fin\nmore\nand more\n", ""}}, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string html =
        checker::html_report({failing("ada", row.turns)}, "birthyear", Language::english);
    EXPECT_EQ(count(html, "<tr class=\"differs\">"), row.differing);
  }
}

TEST(ClassReport, NamesAndBytesStayText) {
  const std::string html = checker::html_report(
      {failing("<script>alert(1)</script> & \"co\"", {{"Age ?\n", "<img src=x>\x01\n", ""}})},
      "birthyear", Language::french);
  EXPECT_EQ(count(html, "<script"), 0U);
  EXPECT_EQ(count(html, "<img"), 0U);
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;co&quot;"),
            std::string::npos);
  EXPECT_NE(html.find("&quot;&lt;img src=x&gt;\\x01\\n&quot;"), std::string::npos);
  EXPECT_NE(html.find("<html lang=\"fr\">"), std::string::npos);
}

}  // namespace
