/*
 * Learns a program's first README session as a dialogue and plays dialogues back through the
 * checker, turning a learnt difference or a failed verdict into a test failure.
 */
#include "session_play.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "checker/play.hpp"
#include "checker/report.hpp"
#include "programs.hpp"

namespace sessions {

Dialogue dialogue_of(const std::string& program) {
  for (const Session& session : readme_sessions()) {
    if (session.program == program) {
      Learnt learnt = learn(session, programs::reference(program));
      // The failure is recorded without stopping the test, so the caller still gets the dialogue,
      // incomplete from the first difference on.
      if (!learnt.difference.empty()) {
        ADD_FAILURE() << learnt.difference;
      }
      return learnt.dialogue;
    }
  }
  ADD_FAILURE() << program << " has no sample session in the README";
  // With no session found, the caller gets a dialogue without exchanges.
  return {};
}

void play(const std::string& program, const Dialogue& dialogue,
          const std::vector<std::string>& environment) {
  using namespace std::chrono_literals;
  checker::LaunchOptions options;
  options.environment = environment;
  const checker::Limits limits{.answer = 5s};  // room for the emulators that run other systems
  const checker::Verdict verdict =
      checker::play(programs::command(program), dialogue, options, limits);
  EXPECT_TRUE(verdict.passed()) << checker::departure_text(verdict, dialogue, limits,
                                                           checker::Language::english);
}

}  // namespace sessions
