#pragma once

// The README's sample dialogues of the programs, learnt from this build's programs, and the
// checker's player holding a program to a dialogue, each difference a test failure.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "checker/play.hpp"
#include "checker/sessions.hpp"
#include "checker/words.hpp"
#include "programs.hpp"

namespace programs {

/// The dialogue of the first README session of `program`, its sample; a test failure when the
/// README shows none, or when the program does not hold it.
inline sessions::Dialogue sample_dialogue(const std::string& program) {
  for (const sessions::Session& session : sessions::readme_sessions()) {
    if (session.program == program) {
      sessions::Learnt learnt = sessions::learn(session, reference(program));
      if (!learnt.difference.empty()) {
        ADD_FAILURE() << learnt.difference;
      }
      return learnt.dialogue;
    }
  }
  ADD_FAILURE() << program << " has no sample session in the README";
  return {};
}

/// Expects `program`, started with `environment`, to hold `dialogue` as the checker plays it.
inline void expect_holds(const std::string& program, const sessions::Dialogue& dialogue,
                         const checker::Environment& environment) {
  using namespace std::chrono_literals;
  const checker::Limits limits{.answer = 5s};  // room for the emulators that run other systems
  const checker::Verdict verdict = checker::play(command(program), dialogue, environment, limits);
  EXPECT_TRUE(verdict.passed()) << checker::departure_text(verdict, dialogue, limits,
                                                           checker::Language::english);
}

}  // namespace programs
