#pragma once

// A learner's program kept from the machine it runs on. Always: limits on its memory, its
// processor time, the files it writes and its processes. Where bubblewrap is installed, on Linux,
// also: a read-only view of the system, the homes, /tmp and /run out of sight, a working folder
// of its own, no network, and a process namespace of its own, so that whatever it started ends
// with it.

#include <filesystem>
#include <optional>
#include <string>

#include "checker/process.hpp"
#include "checker/words.hpp"

namespace checker {

/// A folder of one's own under the temporary folder, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// The limits that every learner's program runs within.
ResourceLimits learner_limits();

/// Where bubblewrap (bwrap) is, when it is found on `path` (a PATH's directories).
std::optional<std::string> bubblewrap(const std::string& path);

/// A command as it runs confined, and the confinement: inside bubblewrap, the words that name
/// files or folders are made absolute, as it starts in a folder of its own.
struct Confined {
  Command command;
  Confinement confinement;
};

/// `command` confined: by `bwrap` where it is given, with `work_folder` as its working folder,
/// the only one it may write, and readable: the files and folders that its words name, and the
/// installation of its program where that lies in a hidden folder (a pyenv, a conda or a virtual
/// environment in a home); within `learner_limits` always.
Confined confined(const Command& command, const std::filesystem::path& work_folder,
                  const std::optional<std::string>& bwrap);

/// Says on standard error, once a check, that the learners' programs run without bubblewrap,
/// where they do: not `confine` (--no-confine), or bubblewrap not installed (with how to).
void say_what_is_not_confined(bool confine, Language language);

}  // namespace checker
