// The README's sample sessions are what the programs do: each is played against its program, and
// every line the program writes must be the README's.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "dialogues.hpp"
#include "each_program.hpp"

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
    programs::expect_holds(program, learnt.dialogue, programs::environment_of(program));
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

}  // namespace
