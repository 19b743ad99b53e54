#include "checker/confinement.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <random>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

namespace checker {

namespace {

constexpr std::uint64_t mebibyte = std::uint64_t{1} << 20U;

// Enough for a console program in any language (and an emulator's reservations), far from what
// would trouble the machine. A sanitized build checks sanitized programs, whose shadow memory
// reserves terabytes of address space: there, no memory limit.
#ifdef CHECKED_PROGRAMS_SANITIZED
constexpr std::uint64_t most_memory = std::numeric_limits<std::uint64_t>::max();
#else
constexpr std::uint64_t most_memory = 8192 * mebibyte;
#endif
constexpr std::uint64_t most_processor_seconds = 30;
constexpr std::uint64_t most_file_bytes = 64 * mebibyte;
constexpr std::uint64_t processes_beyond_the_users = 256;

// Where people keep their files, or sockets to the machine's services lie: out of sight.
constexpr std::array<std::string_view, 7> hidden_folders{"/home", "/root", "/tmp",  "/var/tmp",
                                                         "/run",  "/mnt",  "/media"};

constexpr Words no_bubblewrap_words{
    "bubblewrap (bwrap) is not installed: the learners' programs run with your rights, only "
    "within limits on memory, processor time, file size and processes (install it: sudo apt "
    "install bubblewrap)",
    "bubblewrap (bwrap) n'est pas installé : les programmes des élèves s'exécutent avec vos "
    "droits, seulement dans des limites de mémoire, de temps processeur, de taille de fichier et "
    "de processus (pour l'installer : sudo apt install bubblewrap)"};
constexpr Words not_confined_words{
    "--no-confine: the learners' programs run with your rights, only within limits on memory, "
    "processor time, file size and processes",
    "--no-confine : les programmes des élèves s'exécutent avec vos droits, seulement dans des "
    "limites de mémoire, de temps processeur, de taille de fichier et de processus"};

#ifdef _WIN32
constexpr Words windows_words{
    "on Windows, the learners' programs run with your rights, only within a job's limits on "
    "memory, processor time and processes",
    "sous Windows, les programmes des élèves s'exécutent avec vos droits, seulement dans les "
    "limites d'un job : mémoire, temps processeur et processus"};

// A job counts its own processes, not the user's.
std::uint64_t processes_of_this_user() { return 0; }
#else
// How many processes this process's user runs now, as /proc shows them; 0 where it does not.
std::uint64_t processes_of_this_user() {
  std::uint64_t count = 0;
  const std::string user = std::to_string(::getuid());
  std::error_code unreadable;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", unreadable)) {
    std::ifstream status(entry.path() / "status");
    for (std::string word; status >> word;) {
      if (word == "Uid:") {
        status >> word;
        count += word == user ? 1U : 0U;
        break;
      }
    }
  }
  return count;
}
#endif

// The first `count` bytes of `file`, fewer where it is shorter or cannot be read.
std::string first_bytes(const std::string& file, std::size_t count) {
  std::string bytes(count, '\0');
  std::ifstream stream(file, std::ios::binary);
  stream.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(stream.gcount()));
  return bytes;
}

// Whether the system runs `program` by itself: a script whose #! line names an interpreter that is
// here, or a program built for this machine, as this checker is (ELF's class, byte order and
// machine). What it would refuse is left to execve, which says so; what only another loader runs
// (an emulator, Wine) runs within the limits alone.
bool runs_natively(const std::string& program) {
  constexpr std::size_t head_size = 128;
  const std::string head = first_bytes(program, head_size);
  if (head.starts_with("#!")) {
    std::istringstream line(head.substr(2, head.find('\n') - 2));
    std::string interpreter;
    line >> interpreter;
    return ::access(interpreter.c_str(), X_OK) == 0;
  }
  constexpr std::size_t class_at = 4;
  constexpr std::size_t byte_order_at = 5;
  constexpr std::size_t machine_at = 18;
  constexpr std::size_t machine_end = 20;
  const std::string ours = first_bytes("/proc/self/exe", machine_end);
  return head.starts_with(
             "\x7F"
             "ELF") &&
         head.size() >= machine_end && ours.size() == machine_end &&
         head[class_at] == ours[class_at] && head[byte_order_at] == ours[byte_order_at] &&
         head.compare(machine_at, 2, ours, machine_at, 2) == 0;
}

// Whether `inner` lies inside `folder`, and is not it.
bool lies_inside(const std::filesystem::path& inner, const std::filesystem::path& folder) {
  const std::string outer = (folder / "").string();
  return inner.string().starts_with(outer) && inner.string().size() > outer.size();
}

// Whether `path` lies inside one of the `hidden` folders.
bool lies_in_one(const std::filesystem::path& path, const std::vector<std::string>& hidden) {
  return std::any_of(hidden.begin(), hidden.end(),
                     [&](const std::string& folder) { return lies_inside(path, folder); });
}

// The installations that `program` runs from, where they lie in a `hidden` folder: a pyenv, a
// conda or a virtual environment in a home, whose interpreter needs its own files. An
// installation is the folder above the program's bin/ (or pyenv's shims/), as the program is
// named and as its links lead; never a hidden folder itself, nor a whole home.
std::vector<std::string> installations_of(const std::filesystem::path& program,
                                          const std::vector<std::string>& hidden) {
  std::vector<std::string> installations;
  std::error_code no_link;
  for (const std::filesystem::path& named :
       {program, std::filesystem::canonical(program, no_link)}) {
    const std::filesystem::path folder = named.parent_path();
    const std::filesystem::path installation = folder.parent_path();
    const bool installed = folder.filename() == "bin" || folder.filename() == "shims";
    const bool a_home = installation.parent_path() == "/home" ||
                        std::find(hidden.begin(), hidden.end(), installation) != hidden.end();
    if (installed && lies_in_one(installation, hidden) && !a_home) {
      installations.push_back(installation.string());
    }
  }
  return installations;
}

}  // namespace

ScratchFolder::ScratchFolder() {
#ifdef _WIN32
  // A name drawn until it is new: the folder is made by the one that draws it.
  std::random_device random;
  do {
    path_ = std::filesystem::temp_directory_path() / ("check-" + std::to_string(random()));
  } while (!std::filesystem::create_directory(path_));
#else
  std::string pattern = (std::filesystem::temp_directory_path() / "check-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp");
  }
  path_ = pattern;
#endif
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;  // what cannot be removed stays; the check has its verdict already
  std::filesystem::remove_all(path_, ignored);
}

ResourceLimits learner_limits() {
  // RLIMIT_NPROC counts all of the user's processes: the program may start this many more.
  static const std::uint64_t processes = processes_of_this_user() + processes_beyond_the_users;
  return {.memory_bytes = most_memory,
          .processor_seconds = most_processor_seconds,
          .file_bytes = most_file_bytes,
          .processes = processes};
}

std::optional<std::string> bubblewrap(const std::string& path) {
  Command command = {"bwrap"};
  return make_startable(command, path) == Startable::yes ? std::optional(command.front())
                                                         : std::nullopt;
}

Confined confined(const Command& command, const std::filesystem::path& work_folder,
                  const std::optional<std::string>& bwrap) {
  Confined result{command, {{}, learner_limits()}};
  if (!bwrap || !runs_natively(command.front())) {
    return result;
  }
  Command& supervisor = result.confinement.supervisor;
  supervisor = {*bwrap, "--ro-bind", "/", "/", "--dev", "/dev", "--proc", "/proc"};
  std::vector<std::string> hidden(hidden_folders.begin(), hidden_folders.end());
  if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
    hidden.emplace_back(home);
  }
  for (const std::string& folder : hidden) {
    if (std::filesystem::is_directory(folder)) {
      supervisor.insert(supervisor.end(), {"--tmpfs", folder});
    }
  }
  const std::string work = std::filesystem::absolute(work_folder).string();
  supervisor.insert(supervisor.end(), {"--bind", work, work});
  for (std::string& word : result.command) {
    std::error_code not_a_path;
    if (std::filesystem::exists(word, not_a_path)) {
      word = std::filesystem::absolute(word).string();
      // What the system's view shows already is left as it is: a link there (/usr/bin/java)
      // is no place to bind a file on.
      if (lies_in_one(word, hidden)) {
        supervisor.insert(supervisor.end(), {"--ro-bind", word, word});
      }
    }
  }
  for (const std::string& installation : installations_of(result.command.front(), hidden)) {
    supervisor.insert(supervisor.end(), {"--ro-bind", installation, installation});
  }
  supervisor.insert(supervisor.end(),
                    {"--chdir", work, "--unshare-all", "--die-with-parent", "--new-session", "--"});
  return result;
}

void say_what_is_not_confined(bool confine, Language language) {
#ifdef _WIN32
  static_cast<void>(confine);  // bubblewrap or not, a job is what Windows has
  std::cerr << error_line(windows_words.in(language), language);
#else
  const char* path = std::getenv("PATH");
  if (!confine) {
    std::cerr << error_line(not_confined_words.in(language), language);
  } else if (!bubblewrap(path != nullptr ? path : "")) {
    std::cerr << error_line(no_bubblewrap_words.in(language), language);
  }
#endif
}

}  // namespace checker
