#pragma once

// Sessions as dialogues: what a program shows before each read, and the line typed there. A
// dialogue is learnt from a reference program, from the README's sample sessions (readme.hpp) or
// from the lines a case types; it is what the checker plays (play.hpp) and what the browser test
// plays, as JSON.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checker/process.hpp"
#include "checker/readme.hpp"

namespace sessions {

using Session = readme::Session;

/// Every session in this project's README, in order, as the build found it.
std::vector<Session> readme_sessions();

/// This project's README, as the build found it.
extern const std::string_view readme_text;

/// What the program writes before it waits for input, then the line the user types.
struct Exchange {
  std::string shown;  // the program's own bytes
  std::string typed;  // with the line end that Enter adds

  bool operator==(const Exchange&) const = default;
};

/// A session as the program holds it: its exchanges, then what it writes after the last line
/// typed before it ends: with status 0, or with status 1 and a line on standard error.
struct Dialogue {
  std::vector<Exchange> exchanges;
  std::string ending;
  std::string error = {};   // standard error, "" for a session that ends with status 0
  bool input_ends = false;  // the input ends after the last line; otherwise it stays open

  [[nodiscard]] std::string input() const;
  [[nodiscard]] std::string output() const;
  [[nodiscard]] int status() const { return error.empty() ? 0 : 1; }
  bool operator==(const Dialogue&) const = default;
};

/// The secret that `program`'s README sessions are won against: guessing's; none for the programs
/// that draw none.
std::optional<int> secret_of(const std::string& program);

/// Whether a run of one of this project's programs stopped where it asked for more input than it
/// was given: the error line that says that its input ended.
bool asks_for_more(const checker::RunResult& result);

/// A program that dialogues are learnt from, and the environment it runs in.
struct Reference {
  checker::Command command;
  std::vector<std::string> environment;
};

/// A dialogue learnt from its program, and where it first differs from what it was learnt for,
/// "" when it does nowhere.
struct Learnt {
  Dialogue dialogue;
  std::string difference;
};

/// The dialogue of `session`, learnt from `reference`: each run is given the lines typed so far,
/// then the end of input, and what it writes until it asks for more (standard error too, when
/// it stops on an error) must be the README's next lines. At the first difference, the README's
/// line beside the program's, the dialogue is incomplete.
Learnt learn(const Session& session, const Reference& reference);

/// The dialogue in which `lines` are typed, each where `reference` waits for input, then the input
/// ends; a difference when it ends before the last.
Learnt learn(const std::vector<std::string>& lines, const Reference& reference);

/// A dialogue and what it is a session of: its program, where it comes from (a README line, or
/// a case), and the NAME=VALUE settings it runs with.
struct Recorded {
  std::string program;
  std::string source;
  std::vector<std::string> environment;
  Dialogue dialogue;

  bool operator==(const Recorded&) const = default;
};

/// Where `session` stands in the README: "README.md:<line>".
std::string readme_place(const Session& session);

}  // namespace sessions
