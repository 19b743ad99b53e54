#pragma once

// Sessions written for the graders that schools use, so that a teacher need not write expected
// output by hand: Moodle VPL's vpl_evaluate.cases, GitHub Classroom's workflow of input and
// output tests, and the dialogues' own JSON (sessions.hpp); or GitHub Classroom's workflow that
// runs this checker itself on GitHub's runner. Each grader compares in its own way,
// which the README says; what a grader cannot hold is left out.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "checker/process.hpp"
#include "checker/sessions.hpp"
#include "checker/words.hpp"

namespace checker {

enum class Export { sessions, vpl, classroom, classroom_check };

/// The formats by the names that the command line gives them.
inline const std::map<std::string, Export> export_names = {
    {"sessions", Export::sessions},
    {"vpl", Export::vpl},
    {"classroom", Export::classroom},
    {"classroom-check", Export::classroom_check}};

/// Those of `recorded` that `format` can hold: VPL gives a case no environment, and Classroom's
/// grader reads its output as UTF-8.
std::vector<sessions::Recorded> exportable(Export format, std::vector<sessions::Recorded> recorded);

/// Why `format` leaves a session out, said after "each session": "", for one that leaves none out.
Words why_left_out(Export format);

/// `command` as one line for a POSIX shell, each word that the shell would change quoted.
std::string shell_line(const Command& command);

/// `recorded`, the sessions of `program`, as `format` holds them; `run` is the shell command that
/// starts the program checked, which GitHub Classroom's workflows name.
std::string exported(Export format, const std::string& program,
                     const std::vector<sessions::Recorded>& recorded, const std::string& run);

}  // namespace checker
