// The sessions' dialogues in the tests: learnt, or played, with each difference a test failure.
#include <gtest/gtest.h>

#include <chrono>

#include "process.hpp"
#include "programs.hpp"
#include "sessions.hpp"

namespace sessions {

Dialogue dialogue_of(const std::string& program) {
  for (const Session& session : readme_sessions()) {
    if (session.program == program) {
      Learnt learnt = learn(session);
      if (!learnt.difference.empty()) {
        ADD_FAILURE() << learnt.difference;
      }
      return learnt.dialogue;
    }
  }
  ADD_FAILURE() << program << " has no sample session in the README";
  return {};
}

void play(const std::string& program, const Dialogue& dialogue,
          const std::vector<std::string>& environment) {
  using namespace std::chrono_literals;
  testing_support::LaunchOptions options;
  options.environment = environment;
  testing_support::Conversation conversation(programs::command(program), options);
  for (const Exchange& exchange : dialogue.exchanges) {
    SCOPED_TRACE("before typing " + testing::PrintToString(exchange.typed));
    EXPECT_EQ(conversation.read_exactly(exchange.shown), exchange.shown);
    EXPECT_EQ(conversation.read_for(50ms), "") << "written before the input it answers";
    conversation.send(exchange.typed);
  }
  EXPECT_EQ(conversation.read_exactly(dialogue.ending), dialogue.ending);
  const auto result = conversation.wait(5s);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, dialogue.error);
  EXPECT_EQ(result.status, dialogue.status());
}

}  // namespace sessions
