#pragma once

// The sessions' dialogues in the tests, learnt from this build's programs or played with them
// through the checker's player, each difference a test failure.

#include <string>
#include <vector>

#include "checker/sessions.hpp"

namespace sessions {

/// The dialogue of the first README session of `program`, its sample; a test failure when the
/// README shows none, or when the program does not hold it.
Dialogue dialogue_of(const std::string& program);

/// Plays `dialogue` with `program` over pipes, as a user would: each line is typed only once all
/// that comes before it has arrived, and nothing more may arrive until it is typed; the program
/// must then end of its own accord, standard input still open, as the dialogue does.
void play(const std::string& program, const Dialogue& dialogue,
          const std::vector<std::string>& environment);

}  // namespace sessions
