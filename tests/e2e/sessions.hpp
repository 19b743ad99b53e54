#pragma once

// The README's sample sessions (readme.hpp), read from README.md and learnt from the programs as
// dialogues: the lines the program does not write are the ones the user typed, each at the moment
// the program waits for input. A dialogue is also what the browser test plays, as JSON.

#include <optional>
#include <string>
#include <vector>

#include "readme.hpp"

namespace sessions {

using Session = readme::Session;

/// Every session in the README, in order; none when the README cannot be read.
std::vector<Session> readme_sessions();

/// What the program writes before it waits for input, then the line the user types.
struct Exchange {
  std::string shown;  // the program's own bytes
  std::string typed;  // with the line end that Enter adds
};

/// A session as the program holds it: its exchanges, then what it writes after the last line
/// typed before it ends: with status 0, or with status 1 and a line on standard error.
struct Dialogue {
  std::vector<Exchange> exchanges;
  std::string ending;
  std::string error = {};  // standard error, "" for a session that ends with status 0

  [[nodiscard]] std::string input() const;
  [[nodiscard]] std::string output() const;
  [[nodiscard]] int status() const { return error.empty() ? 0 : 1; }
};

/// The secret that `program`'s sessions are won against: guessing's README secret; none for the
/// programs that draw none.
std::optional<int> secret_of(const std::string& program);

/// The environment each session of `program` runs in, in which it draws its secret.
std::vector<std::string> environment_of(const std::string& program);

/// A dialogue learnt from its program, and where it first differs from the README, "" when it
/// does nowhere.
struct Learnt {
  Dialogue dialogue;
  std::string difference;
};

/// The dialogue of `session`, learnt from its program: each run is given the lines typed so far,
/// then the end of input, and what it writes until it asks for more (standard error too, when
/// it stops on an error) must be the README's next lines. At the first difference, the README's
/// line beside the program's, the dialogue is incomplete.
Learnt learn(const Session& session);

/// The sessions and their dialogues as one JSON document, for people and for the browser test.
/// Its strings are text in UTF-8: what a program shows, decoded from Windows-1252, and what is
/// typed, sent to the program as it stands.
std::string dialogues_json(const std::vector<Session>& sessions,
                           const std::vector<Dialogue>& dialogues);

// ---- For the tests: a difference is a test failure ----

/// The dialogue of the first README session of `program`, its sample; a test failure when the
/// README shows none, or when the program does not hold it.
Dialogue dialogue_of(const std::string& program);

/// Plays `dialogue` with `program` over pipes, as a user would: each line is typed only once all
/// that comes before it has arrived, and nothing more may arrive until it is typed; the program
/// must then end of its own accord, standard input still open, as the dialogue does.
void play(const std::string& program, const Dialogue& dialogue,
          const std::vector<std::string>& environment);

}  // namespace sessions
