// The verdicts' writers over the same verdicts: text as the sessions are played, one JSON
// document, JUnit's XML with what XML cannot hold escaped.
#include "checker/verdicts.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

checker::Verdicts two_failed() {
  return {"birthyear",
          true,
          {{"README.md:9", true, true, ""},
           {R"(typed "\x01" <&>)", false, false, "at the end: \"it\"\n  below\n"},
           {R"(typed "0")", false, false, "before \"0\\n\": the output differs\n"}}};
}

TEST(Verdicts, TextShowsWhereOnlyBelowTheFirstFailure) {
  const checker::Verdicts all = two_failed();
  checker::Verdicts played = all;  // as the sessions are played, one outcome after another
  played.outcomes.clear();
  std::string text;
  for (const checker::Outcome& outcome : all.outcomes) {
    played.outcomes.push_back(outcome);
    text += checker::text_line(played, checker::Language::english);
  }
  text += checker::text_summary(played, checker::Language::english);
  EXPECT_EQ(text,
            "passed  README.md:9  (this project's choice, not the exercise's)\n"
            "FAILED  typed \"\\x01\" <&>\n"
            "at the end: \"it\"\n"
            "  below\n"
            "FAILED  typed \"0\"\n"
            "1 of 3 sessions passed\n");
}

TEST(Verdicts, JsonHoldsEachSessionAndTheCount) {
  EXPECT_EQ(checker::json_document(two_failed()), R"({
  "program": "birthyear",
  "strict": true,
  "windowsLineEnds": false,
  "sessions": [
    {
      "name": "README.md:9",
      "passed": true,
      "projectsChoice": true
    },
    {
      "name": "typed \"\\x01\" <&>",
      "passed": false,
      "projectsChoice": false,
      "departure": "at the end: \"it\"\n  below\n"
    },
    {
      "name": "typed \"0\"",
      "passed": false,
      "projectsChoice": false,
      "departure": "before \"0\\n\": the output differs\n"
    }
  ],
  "passed": 1,
  "count": 3
}
)");
}

// A control character, which XML 1.0 cannot hold, is written as the checker shows it; a line end
// in an attribute as a character reference, which no parser folds into a space.
TEST(Verdicts, JunitEscapesWhatXmlCannotHold) {
  checker::Verdicts verdicts = {
      "a\x01<b>", false, {{"one\ttwo\x1F", false, false, "x\n\ty\x02\n"}}};
  EXPECT_EQ(checker::junit_document(verdicts),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<testsuite name=\"check a\\x01&lt;b&gt;\" tests=\"1\" failures=\"1\">\n"
            "  <testcase classname=\"a\\x01&lt;b&gt;\" name=\"one&#9;two\\x1F\">\n"
            "    <failure message=\"x\">x\n\ty\\x02\n</failure>\n"
            "  </testcase>\n"
            "</testsuite>\n");
}

// A value put in a text is never read again: one that holds "{}" leaves the next its own place.
TEST(Words, FilledPutsEachValueInItsOwnPlace) {
  EXPECT_EQ(checker::filled("before {} is typed (exchange {})", {"\"{}\"", "1"}),
            "before \"{}\" is typed (exchange 1)");
  EXPECT_EQ(checker::filled("{} and nothing more", {"one", "two"}), "one and nothing more");
}

}  // namespace
