#pragma once

// Sessions written for the graders that schools use, so that a teacher need not write expected
// output by hand: Moodle VPL's vpl_evaluate.cases, GitHub Classroom's autograding tests, and the
// dialogues' own JSON (sessions.hpp).

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "checker/sessions.hpp"

namespace checker {

enum class Export { sessions, vpl, classroom };

/// The formats by the names that the command line gives them.
inline const std::map<std::string, Export> export_names = {
    {"sessions", Export::sessions}, {"vpl", Export::vpl}, {"classroom", Export::classroom}};

/// `recorded` as `format` holds them; `run` is the shell command that starts the program checked,
/// which GitHub Classroom's tests name.
std::string exported(Export format, const std::vector<sessions::Recorded>& recorded,
                     const std::string& run);

}  // namespace checker
