#pragma once

// guessing played against a program whatever its secret: a learner's version draws it in its own
// way. The entries are chosen from what the program answers: a number outside the range first,
// then the game's first try, then a search that halves the secrets still possible, 150 at once
// after the first too-small text (the exercise compares it with the secret in the same turn), and 0
// or 100 only where the exercise lets them win. After each answer, the secrets still possible are
// those for which this project's guessing, given the same entries, writes every byte the program
// has written so far.

#include <functional>
#include <optional>

#include "checker/play.hpp"
#include "checker/process.hpp"
#include "checker/sessions.hpp"

namespace checker {

/// The game as played: its dialogue, as this project's guessing holds it for the secret found
/// (or, when none fits, for the secret that fits longest), and the verdict.
struct GuessingGame {
  sessions::Dialogue dialogue;
  Verdict verdict;
  std::optional<int> secret;  // the secret that the program's answers show
};

/// Whether `game` saw each kind of answer to a number accepted: too small, then 150 at once
/// (which the exercise compares with the secret in the same turn), and too big. Every game
/// begins with a number refused.
bool saw_every_answer(const GuessingGame& game);

/// Plays game `number` (counted from 1, each trying a number of its own first) of guessing with
/// `command`, started with `environment`, within `limits`; `reference` is this project's guessing
/// as it draws `secret`.
GuessingGame play_guessing(const Command& command, const Environment& environment,
                           const Limits& limits,
                           const std::function<sessions::Reference(int secret)>& reference,
                           int number = 1);

}  // namespace checker
