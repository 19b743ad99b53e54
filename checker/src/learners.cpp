#include "checker/learners.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

namespace checker {

namespace {

constexpr Words nothing_to_run_words{
    "nothing to run: no C, C++, Python or Java source, no program, no #! script",
    "rien à lancer : aucune source C, C++, Python ou Java, aucun programme, aucun script #!"};
constexpr Words more_than_one_words{"more than one thing to run: {}",
                                    "plus d'une chose à lancer : {}"};
constexpr Words no_tool_words{"{} cannot be built here: {} is not found",
                              "{} ne peut pas être construit ici : {} est introuvable"};
constexpr Words build_failed_words{"the build failed: {}", "la construction a échoué : {}"};

// How long a build may take.
constexpr std::chrono::minutes build_limit{1};

// How much of a failed build's output is kept: its first lines, where the first error is.
constexpr std::size_t compiler_lines_kept = 20;

// How a learner's work is run: built by its language first, or run as it is.
enum class Kind { c, cpp, java, python, program };

constexpr std::array<std::string_view, 5> kind_names{"C", "C++", "Java", "Python", "program"};

const std::map<std::string, Kind, std::less<>> kinds_by_extension = {
    {".c", Kind::c},     {".cpp", Kind::cpp},   {".cc", Kind::cpp},
    {".cxx", Kind::cpp}, {".java", Kind::java}, {".py", Kind::python}};

// One thing a learner's entry could run: the sources of a language, built together, or one
// script or program.
struct Candidate {
  Kind kind;
  std::vector<std::filesystem::path> files;
};

// Whether `file` runs as it is: executable, or a script that names its interpreter.
bool runs_as_it_is(const std::filesystem::path& file) {
  using std::filesystem::perms;
  const perms permissions = std::filesystem::status(file).permissions();
  if ((permissions & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none) {
    return true;
  }
  std::array<char, 2> first{};
  std::ifstream(file, std::ios::binary).read(first.data(), first.size());
  return first == std::array{'#', '!'};
}

std::optional<Kind> kind_of(const std::filesystem::path& file) {
  const auto known = kinds_by_extension.find(file.extension().string());
  if (known != kinds_by_extension.end()) {
    return known->second;
  }
  return runs_as_it_is(file) ? std::optional(Kind::program) : std::nullopt;
}

// What `entry` could run: the sources of each compiled language together, each script and program
// on its own.
std::vector<Candidate> candidates_in(const std::filesystem::path& entry) {
  std::vector<std::filesystem::path> files;
  if (std::filesystem::is_directory(entry)) {
    for (const auto& file : std::filesystem::directory_iterator(entry)) {
      if (file.is_regular_file()) {
        files.push_back(file.path());
      }
    }
    std::sort(files.begin(), files.end());
  } else {
    files.push_back(entry);
  }
  std::vector<Candidate> candidates;
  for (const std::filesystem::path& file : files) {
    const std::optional<Kind> kind = kind_of(file);
    if (!kind) {
      continue;  // a header, a text, some data
    }
    const bool built_together = *kind == Kind::c || *kind == Kind::cpp || *kind == Kind::java;
    const auto same = std::find_if(candidates.begin(), candidates.end(),
                                   [&](const Candidate& seen) { return seen.kind == *kind; });
    if (built_together && same != candidates.end()) {
      same->files.push_back(file);
    } else {
      candidates.push_back({*kind, {file}});
    }
  }
  return candidates;
}

// The line of a compiler's `output` that says why the build failed: its first error, or its first
// line.
std::string first_error(const std::string& output) {
  std::istringstream lines(output);
  std::string first;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("error") != std::string::npos) {
      return line;
    }
    first = first.empty() ? line : first;
  }
  return first;
}

// The first `compiler_lines_kept` lines of `output`.
std::string first_lines(const std::string& output) {
  std::size_t end = 0;  // past the lines kept so far
  for (std::size_t line = 0; line < compiler_lines_kept; ++line) {
    end = output.find('\n', end);
    if (end == std::string::npos) {
      return output;
    }
    ++end;
  }
  return output.substr(0, end);
}

// The program that a setting such as CC names, or `fallback`.
std::string tool(const char* setting, std::string fallback) {
  const char* named = std::getenv(setting);
  return named != nullptr && *named != '\0' ? named : std::move(fallback);
}

// Whether `command`'s program is found, `command` then naming the file found.
bool found(Command& command) {
  const char* path = std::getenv("PATH");
  return make_startable(command, path != nullptr ? path : "") == Startable::yes;
}

// Builds with `compile`, where there is a build, then runs with `run`.
Built ready(Command compile, Command run, const Environment& environment, Kind kind,
            Language language) {
  // The tools named without a folder are looked for; the program built is not there yet.
  for (Command* tool : {&compile, &run}) {
    const std::string name = tool->empty() ? "" : tool->front();
    if (!tool->empty() && name.find('/') == std::string::npos && !found(*tool)) {
      return {{},
              filled(no_tool_words.in(language),
                     {std::string(kind_names.at(static_cast<std::size_t>(kind))), name})};
    }
  }
  if (!compile.empty()) {
    const RunOptions options{.environment = environment, .input = "", .timeout = build_limit};
    const RunResult result = run_program(compile, options);
    if (result.status != 0) {
      const std::string output = result.err + result.out;
      return {
          {}, filled(build_failed_words.in(language), {first_error(output)}), first_lines(output)};
    }
  }
  return {std::move(run), ""};
}

// The Java class whose main method starts the program: the class declared last before the first
// main method, which may be named otherwise than its file where it is not public.
std::string main_class(const std::vector<std::filesystem::path>& sources) {
  const std::regex declared(R"(\bclass\s+([A-Za-z_$][A-Za-z0-9_$]*))");
  for (const std::filesystem::path& source : sources) {
    std::ifstream file(source);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    const std::size_t main = text.find("static void main");
    if (main == std::string::npos) {
      continue;
    }
    std::string name = source.stem().string();
    for (std::sregex_iterator
             found(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(main), declared),
         end;
         found != end; ++found) {
      name = (*found)[1];
    }
    return name;
  }
  return sources.front().stem().string();
}

// The paths of `files`, as words of a command.
std::vector<std::string> words_of(const std::vector<std::filesystem::path>& files) {
  std::vector<std::string> words;
  words.reserve(files.size());
  for (const std::filesystem::path& file : files) {
    words.push_back(std::filesystem::absolute(file).string());
  }
  return words;
}

// `candidate` made ready to check.
Built built(const Candidate& candidate, const std::filesystem::path& scratch,
            const Environment& environment, Language language) {
  const std::string program = (scratch / "program").string();
  std::vector<std::string> sources = words_of(candidate.files);
  Command compile;
  Command run = {program};
  switch (candidate.kind) {
    case Kind::program:
      return {{sources.front()}, ""};
    case Kind::python:
      run = {"python3", sources.front()};
      break;
    case Kind::c:
      compile = {tool("CC", "cc"), "-O2", "-o", program};
      break;
    case Kind::cpp:
      compile = {tool("CXX", "c++"), "-std=c++17", "-O2", "-o", program};
      break;
    case Kind::java:
      compile = {"javac", "-d", (scratch / "classes").string()};
      run = {"java", "-cp", (scratch / "classes").string(), main_class(candidate.files)};
      break;
  }
  if (!compile.empty()) {
    compile.insert(compile.end(), sources.begin(), sources.end());
  }
  if (candidate.kind == Kind::c) {
    compile.emplace_back("-lm");  // <math.h>'s functions, which C links apart
  }
  return ready(std::move(compile), std::move(run), environment, candidate.kind, language);
}

}  // namespace

std::string without_folder(std::string text, const std::filesystem::path& folder) {
  const std::string named = (folder / "").string();
  for (std::size_t at = text.find(named); at != std::string::npos; at = text.find(named, at)) {
    text.erase(at, named.size());
  }
  return text;
}

std::vector<Learner> learners_in(const std::filesystem::path& folder) {
  std::vector<Learner> learners;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (!name.starts_with(".")) {
      learners.push_back({std::move(name), entry.path()});
    }
  }
  std::sort(learners.begin(), learners.end(),
            [](const Learner& a, const Learner& b) { return a.name < b.name; });
  return learners;
}

Built build(const Learner& learner, const std::filesystem::path& scratch,
            const Environment& environment, Language language) {
  const std::vector<Candidate> candidates = candidates_in(learner.entry);
  if (candidates.empty()) {
    return {{}, nothing_to_run_words.in(language)};
  }
  if (candidates.size() > 1) {
    std::string names;
    for (const Candidate& candidate : candidates) {
      for (const std::filesystem::path& file : candidate.files) {
        names += (names.empty() ? "" : ", ") + file.filename().string();
      }
    }
    return {{}, filled(more_than_one_words.in(language), {names})};
  }
  Built result = built(candidates.front(), scratch, environment, language);
  // A compiler names the files as it was given them: from the class's folder on, as the teacher
  // knows them.
  const std::filesystem::path folder = learner.entry.parent_path();
  result.failure = without_folder(std::move(result.failure), folder);
  result.compiler_output = without_folder(std::move(result.compiler_output), folder);
  return result;
}

}  // namespace checker
