#pragma once

// A class's learners, each an entry of one folder (a folder of sources, or a single file), and
// what each hands in made into a command to check: sources built by their language with what the
// machine has, a program or a script run as it is.

#include <filesystem>
#include <string>
#include <vector>

#include "checker/process.hpp"
#include "checker/words.hpp"

namespace checker {

/// One learner: the entry of the class's folder that holds their work, and its name.
struct Learner {
  std::string name;
  std::filesystem::path entry;
};

/// The learners of `folder`, by name; an entry whose name begins with a dot is none.
std::vector<Learner> learners_in(const std::filesystem::path& folder);

/// `text` with every path that begins in `folder` named from there on: a learner's files as the
/// teacher knows them.
std::string without_folder(std::string text, const std::filesystem::path& folder);

/// What a learner handed in, made ready to check: the command that runs it, or, in a line, why
/// there is none (nothing to run, more than one thing, no compiler, a build that failed with its
/// compiler's first error).
struct Built {
  Command command;
  std::string failure;
  std::string compiler_output = {};  // its first lines, when the build failed
};

/// Builds `learner`'s sources into `scratch`, a folder of its own, or finds the program or the
/// script to run: C with the C compiler (CC, or cc), C++ as C++17 with the C++ compiler (CXX, or
/// c++), Java with javac, run by java; Python run by python3; an executable file or a #! script
/// run as it is. `environment` is what the compilers run with. The files are named from the
/// folder that holds `learner.entry` on.
Built build(const Learner& learner, const std::filesystem::path& scratch,
            const Environment& environment, Language language);

}  // namespace checker
