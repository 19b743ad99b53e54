#pragma once

// Sessions read back from the dialogues' JSON (sessions.hpp writes it: ./check --export sessions,
// the dev build's readme_dialogues_json), so that ./check --sessions FILE plays them.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "checker/sessions.hpp"

namespace checker {

/// A document that is not the dialogues' JSON: what is wrong, and where.
class SessionFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The sessions of `json`, their texts back in the bytes the programs write; guessing's are left
/// out, as each was won against a secret that no other program draws.
/// Throws SessionFileError.
std::vector<sessions::Recorded> sessions_from_json(std::string_view json);

}  // namespace checker
