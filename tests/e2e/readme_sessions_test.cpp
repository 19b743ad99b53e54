// The README's sample sessions are what the programs do: each is played against its program, and
// every line the program writes must be the README's.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "each_program.hpp"
#include "session_play.hpp"

namespace {

class ReadmeSession : public programs::EachProgram {};

// Each of the program's sessions: learnt from the program, which compares every line, then played
// as a user would, each line typed once the program waits for it.
TEST_P(ReadmeSession, PlaysAsTheReadmeShowsIt) {
  const std::string& program = GetParam();
  for (const sessions::Session& session : sessions::readme_sessions()) {
    if (session.program != program) {
      continue;
    }
    SCOPED_TRACE("the session at README.md:" + std::to_string(session.first_line));
    const sessions::Learnt learnt = sessions::learn(session, programs::reference(session.program));
    ASSERT_TRUE(learnt.difference.empty()) << learnt.difference;
    sessions::play(program, learnt.dialogue, programs::environment_of(program));
  }
}

INSTANTIATE_TEST_SUITE_P(Readme, ReadmeSession, testing::ValuesIn(programs::all()),
                         programs::named_after_program);

// The README shows a session of each program that the build makes and of no other, and its title
// counts them.
TEST(Readme, ShowsEveryProgramTheBuildMakes) {
  std::set<std::string> shown;
  const std::vector<sessions::Session> all = sessions::readme_sessions();
  ASSERT_FALSE(all.empty()) << "no session in " << README_PATH;
  for (const sessions::Session& session : all) {
    shown.insert(session.program);
  }
  const std::vector<std::string> built = programs::all();
  EXPECT_EQ(shown, std::set<std::string>(built.begin(), built.end()));

  constexpr std::array<const char*, 13> counts = {"No",   "One",    "Two",   "Three", "Four",
                                                  "Five", "Six",    "Seven", "Eight", "Nine",
                                                  "Ten",  "Eleven", "Twelve"};
  ASSERT_LT(built.size(), counts.size());
  std::ifstream readme(README_PATH);
  std::string title;
  std::getline(readme, title);
  EXPECT_TRUE(title.starts_with(std::string("# ") + counts.at(built.size()) + " "))
      << "the title does not count " << built.size() << " programs: " << title;
}

// The dialogues' JSON, written out by hand for three small sessions: one that shows a letter above
// ASCII, one of guessing, with its secret, that ends on an error line, and one with a setting
// whose input ends.
TEST(DialoguesJson, HoldsEachStepAndEndingAsText) {
  const std::vector<sessions::Recorded> recorded = {
      {"swapper", "README.md:12", {}, {{{"\xE0 \xE9\n", "3 7\n"}}, "7\n3\n", ""}},
      {"guessing", "README.md:30", {}, {{}, "", "guessing: \"x\"\tfin\n"}},
      {"twopoints",
       "typed \"0 0 3\"",
       {"PRINTF_EXPONENT_DIGITS=2"},
       {{{"Entrez\n", "0 0 3\n"}}, "", "twopoints: fin\n", true}},
  };
  EXPECT_EQ(sessions::dialogues_json(recorded), R"({
  "encodings": {"shown": "windows-1252", "typed": "utf-8"},
  "sessions": [
    {
      "program": "swapper",
      "source": "README.md:12",
      "environment": {},
      "steps": [
        {"shown": "à é\n", "typed": "3 7\n"}
      ],
      "ending": "7\n3\n",
      "error": "",
      "status": 0
    },
    {
      "program": "guessing",
      "source": "README.md:30",
      "secret": 42,
      "environment": {},
      "steps": [],
      "ending": "",
      "error": "guessing: \"x\"\tfin\n",
      "status": 1
    },
    {
      "program": "twopoints",
      "source": "typed \"0 0 3\"",
      "environment": {"PRINTF_EXPONENT_DIGITS": "2"},
      "steps": [
        {"shown": "Entrez\n", "typed": "0 0 3\n"}
      ],
      "inputEnds": true,
      "ending": "",
      "error": "twopoints: fin\n",
      "status": 1
    }
  ]
}
)");
}

}  // namespace
