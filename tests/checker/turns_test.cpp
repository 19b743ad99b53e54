// A failed session as a report shows it: turn by turn up to where the program departed, what the
// session shows beside what the program wrote, and the lines typed between.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "checker/play.hpp"
#include "checker/words.hpp"

namespace checker {

// A turn as a failure shows it: its three texts, escaped.
void PrintTo(const Turn& turn, std::ostream* out) {
  *out << "{" << visible(turn.expected) << ", " << visible(turn.written) << ", "
       << visible(turn.typed) << "}";
}

}  // namespace checker

namespace {

using checker::Departure;
using checker::Turn;

// A session of two questions, then its ending.
const sessions::Dialogue dialogue{{{"Age ?\n", "20\n"}, {"Nom ?\n", "Ada\n"}}, "Fin\n"};

TEST(Turns, ShowTheSessionUpToWhereTheProgramDeparted) {
  struct Row {
    const char* what;
    checker::Verdict verdict;
    std::vector<Turn> turns;
  };
  const Row rows[] = {
      {"a difference in the second question",
       checker::departed(Departure::differs, 1, "Age ?\n", "Nom ?\n", "Nom:\n"),
       {{"Age ?\n", "Age ?\n", "20\n"}, {"Nom ?\n", "Nom:\n", ""}}},
      {"nothing shown before the first line is typed: no flush",
       checker::departed(Departure::late, 0, "", "Age ?\n", ""),
       {{"Age ?\n", "", ""}}},
      {"more written before the line is typed",
       checker::departed(Departure::early, 0, "Age ?\n", "", "oops\n"),
       {{"Age ?\n", "Age ?\noops\n", ""}}},
      {"all written, but no end",
       {.departure = Departure::does_not_end, .exchange = 2},
       {{"Age ?\n", "Age ?\n", "20\n"}, {"Nom ?\n", "Nom ?\n", "Ada\n"}, {"Fin\n", "Fin\n", ""}}},
      {"the output all written, standard error otherwise",
       checker::departed(Departure::error_differs, 2, "", "Erreur\n", "erreur\n"),
       {{"Age ?\n", "Age ?\n", "20\n"}, {"Nom ?\n", "Nom ?\n", "Ada\n"}, {"Fin\n", "Fin\n", ""}}},
      {"a game's whole output, departing at the start of its last turn",
       checker::departed(Departure::differs, 2, "", "Age ?\nNom ?\nFin\n", "Age ?\nNom ?\nEnd\n"),
       {{"Age ?\n", "Age ?\n", "20\n"}, {"Nom ?\n", "Nom ?\n", "Ada\n"}, {"Fin\n", "End\n", ""}}},
      {"a passed session", {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(checker::played_turns(row.verdict, dialogue), row.turns);
  }
}

}  // namespace
