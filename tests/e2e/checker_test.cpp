// The checker: its player against a learner's program with one fault each (faulty_program.cpp),
// its words, and ./check's own command line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "checker/guessing.hpp"
#include "checker/play.hpp"
#include "checker/process.hpp"
#include "checker/words.hpp"
#include "dialogues.hpp"
#include "expected_texts.hpp"
#include "programs.hpp"

namespace {

using namespace std::chrono_literals;
using checker::Departure;

const checker::Limits limits{.answer = 2s};

// The faulty program, with `fault`.
checker::Command faulty(const std::string& fault) {
  checker::Command command = programs::built_with_the_tests(FAULTY_PROGRAM_PATH);
  command.push_back(fault);
  return command;
}

// `expected` and `written` from where they first differ, as a verdict holds them.
std::pair<std::string, std::string> from_first_difference(std::string_view expected,
                                                          std::string_view written) {
  std::size_t same = 0;
  while (same < expected.size() && same < written.size() && expected[same] == written[same]) {
    ++same;
  }
  return {std::string(expected.substr(same)), std::string(written.substr(same))};
}

// Each fault, played against the dialogue of the program it imitates, and the verdict it must
// get: where it departs, and the bytes expected and written from there.
TEST(Checker, NamesTheFirstDepartureOfEachFault) {
  const sessions::Dialogue birthyear = programs::sample_dialogue("birthyear");
  const sessions::Dialogue swapper = programs::sample_dialogue("swapper");
  const sessions::Dialogue minmax = programs::sample_dialogue("minmax");
  const sessions::Learnt far_apart = sessions::learn(
      std::vector<std::string>{expected::twopoints_far_apart}, programs::reference("twopoints"));
  ASSERT_EQ(far_apart.difference, "");
  const std::string answer = expected::birthyear_answer(1997);
  struct Row {
    const char* fault;
    const sessions::Dialogue& dialogue;
    checker::Verdict verdict;
  };
  const auto verdict = [](Departure departure, std::size_t exchange, std::string expected,
                          std::string written, std::size_t line, std::size_t column,
                          int status = 0) {
    return checker::Verdict{.departure = departure,
                            .exchange = exchange,
                            .expected = std::move(expected),
                            .written = std::move(written),
                            .line = line,
                            .column = column,
                            .status = status};
  };
  // `verdict`, with what the program wrote on standard error.
  const auto with_error = [](checker::Verdict failed, std::string error) {
    failed.error_output = std::move(error);
    return failed;
  };
  // A verdict on texts written whole, where the program's differs.
  const auto after_shared = [&verdict](Departure departure, std::size_t exchange,
                                       std::string_view expected, std::string_view written,
                                       std::size_t line, std::size_t column) {
    auto [expected_tail, written_tail] = from_first_difference(expected, written);
    return verdict(departure, exchange, expected_tail, written_tail, line, column);
  };
  const Row rows[] = {
      {"none", birthyear, {}},
      {"missing-flush", birthyear,
       verdict(Departure::late, 0, expected::birthyear_prompt, "", 1, 1)},
      {"trailing-space", birthyear, verdict(Departure::differs, 0, "\n", " \n", 1, 21)},
      {"crlf", birthyear, verdict(Departure::differs, 0, "\n", "\r\n", 1, 21)},
      {"early", birthyear,
       verdict(Departure::early, 0, "", expected::birthyear_answer_label, 2, 1)},
      {"hang", birthyear, verdict(Departure::silent, 1, answer, "", 2, 1)},
      {"reads-twice", birthyear, verdict(Departure::waits, 1, answer, "", 2, 1)},
      {"crash", birthyear, verdict(Departure::signal, 1, answer, "", 2, 1, SIGABRT)},
      {"status", birthyear, verdict(Departure::status, 1, "", "", 1, 1, 3)},
      {"debug-line", birthyear, {}},
      {"error-flood", birthyear, {}},
      {"exits-with-a-message", birthyear,
       with_error(verdict(Departure::ended_early, 1, answer, "", 2, 1, 1),
                  "Traceback\nValueError: 20\n")},
      {"does-not-end", birthyear, verdict(Departure::does_not_end, 1, "", "", 1, 1)},
      {"closes-and-hangs", birthyear, verdict(Departure::does_not_end, 1, "", "", 1, 1)},
      {"utf8", swapper,
       after_shared(Departure::differs, 0, expected::swapper_prompt,
                    expected::swapper_prompt_in_utf8, 1, 20)},
      {"minmax", minmax, {}},
      {"minmax-missing-flush", minmax,
       verdict(Departure::late, 0, expected::minmax_prompt(0), "", 1, 1)},
      {"minmax-prompt-on-stderr", minmax,
       with_error(verdict(Departure::on_error, 0, expected::minmax_prompt(0), "", 1, 1),
                  expected::minmax_prompt(0))},
      {"minmax-reads-to-end", minmax,
       verdict(Departure::reads_to_end, 1, expected::minmax_prompt(1), "", 2, 1)},
      {"two-exponent-digits", far_apart.dialogue,
       verdict(Departure::differs, 1, "010", "10", 3, 4)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fault);
    checker::Verdict got = checker::play(faulty(row.fault), row.dialogue, {}, limits);
    // Under an emulator, the program's read may not show in /proc: then it is only silent.
    if (programs::emulated() && row.verdict.departure == Departure::waits &&
        got.departure == Departure::silent) {
      got.departure = Departure::waits;
    }
    const auto fields = [](const checker::Verdict& v) {
      return std::tuple(v.departure, v.exchange, v.expected, v.written, v.line, v.column, v.status);
    };
    EXPECT_EQ(fields(got), fields(row.verdict))
        << checker::departure_text(got, row.dialogue, limits, checker::Language::english);
    // What the program wrote on standard error, where the row says: an emulator may add its own
    // words about a signal to any other.
    if (!row.verdict.error_output.empty()) {
      EXPECT_EQ(got.error_output, row.verdict.error_output);
    }
  }
}

// guessing is played from what the program answers, whatever its secret: the exercise as it
// stands passes, a secret drawn again after each answer shows answers that contradict each other,
// and a count that takes in the refused entries differs on the success line.
TEST(Checker, PlaysGuessingWhateverItsSecret) {
  if (!programs::secret_can_be_chosen()) {
    GTEST_SKIP() << "this project's guessing cannot be given a secret here";
  }
  const auto reference = [](int secret) {
    return sessions::Reference{programs::command("guessing"), programs::playing_against(secret)};
  };
  struct Row {
    const char* fault;
    Departure departure;
    std::string expected;
    std::string written;
  };
  const Row rows[] = {
      {"guessing", Departure::none, "", ""},
      {"guessing-redraws", Departure::inconsistent, expected::too_big, expected::too_small},
      {"guessing-counts-refusals", Departure::wrong_count, expected::success(8),
       expected::success(9)},
      {"guessing-does-not-end", Departure::does_not_end, "", ""},
      // 150 refused after "Trop petit !" fits only the secrets below the number that was too
      // small: those that two too-big answers would leave.
      {"guessing-refuses-150-after-too-small", Departure::inconsistent, expected::too_big,
       expected::refusal},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fault);
    const checker::GuessingGame game =
        checker::play_guessing(faulty(row.fault), {}, limits, reference);
    const auto [expected_tail, written_tail] = from_first_difference(row.expected, row.written);
    EXPECT_EQ(std::tuple(game.verdict.departure, game.verdict.expected, game.verdict.written),
              std::tuple(row.departure, expected_tail, written_tail))
        << checker::departure_text(game.verdict, game.dialogue, limits, checker::Language::english);
  }
}

// A program that writes without end is stopped once it has written a little more than the
// ending, so that the checker's memory stays bounded.
// A program waits for input while it sleeps in a read of its standard input with nothing left
// there, and only then: the checker then types the next line at once, where it would otherwise
// wait for the output to go quiet.
TEST(Checker, SeesAProgramWaitForInputOnlyWhileItSleepsInARead) {
  const auto seen_waiting = [](const checker::Conversation& program) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!program.waits_for_input() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(1ms);
    }
    return program.waits_for_input();
  };
  checker::Conversation reader({"/bin/cat"});
  EXPECT_TRUE(seen_waiting(reader));
  reader.send("line\n");
  EXPECT_EQ(reader.read_exactly("line\n"), "line\n");
  EXPECT_TRUE(seen_waiting(reader));
  reader.end_input();
  EXPECT_FALSE(reader.waits_for_input());

  // Neither a program that sleeps elsewhere nor one whose input waits unread for it.
  checker::Conversation sleeper({"/bin/sleep", "10"});
  const std::string stat = "/proc/" + std::to_string(sleeper.id()) + "/stat";
  const auto asleep = [&stat] {
    std::ifstream file(stat);
    const std::string line{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return line.find("(sleep) S ") != std::string::npos;  // its name, then its state
  };
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!asleep() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(asleep());
  EXPECT_FALSE(sleeper.waits_for_input());
  sleeper.send("unread\n");
  EXPECT_FALSE(sleeper.waits_for_input());
}

TEST(Checker, StopsAFloodOfOutput) {
  const sessions::Dialogue birthyear = programs::sample_dialogue("birthyear");
  const checker::Verdict got = checker::play(faulty("flood"), birthyear, {}, limits);
  EXPECT_EQ(got.departure, Departure::after_end);
  EXPECT_NE(got.written, "");
  EXPECT_EQ(got.written.find_first_not_of('x'), std::string::npos);
  EXPECT_LE(got.written.size(), limits.most_output + 65536);
}

// An interrupt (Ctrl-C) stops the checker and the program it runs, even one that ignores it.
TEST(Checker, AnInterruptStopsTheProgramItRuns) {
  if (programs::emulated()) {
    GTEST_SKIP() << "the checker runs this build's own programs, which an emulator runs";
  }
  const std::filesystem::path pid_file =
      std::filesystem::temp_directory_path() / ("checker_interrupt_" + std::to_string(::getpid()));
  // Unconfined, as the program tells its process id through a file of the temporary folder.
  checker::Conversation check({CHECK_PATH, "--no-confine", "--timeout", "60000", "birthyear",
                               FAULTY_PROGRAM_PATH, "ignores-interrupts", pid_file.string()},
                              {"PATH=/usr/bin:/bin"});
  // Until the program has started, and ignores the interrupt.
  const auto until = [](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(10ms);
    }
    return done();
  };
  ASSERT_TRUE(until([&] { return std::filesystem::exists(pid_file); }));
  pid_t program = 0;
  std::ifstream(pid_file) >> program;
  std::filesystem::remove(pid_file);
  ASSERT_GT(program, 0);
  ::kill(static_cast<pid_t>(check.id()), SIGINT);
  EXPECT_EQ(check.wait(10s).signal, SIGINT);
  // Gone, or a zombie that its new parent has still to reap.
  const auto running = [program] {
    std::ifstream stat("/proc/" + std::to_string(program) + "/stat");
    std::string pid_text;
    std::string name;
    char state = 'X';
    stat >> pid_text >> name >> state;
    return stat && state != 'Z' && state != 'X';
  };
  EXPECT_TRUE(until([&] { return !running(); })) << "the program still runs";
  if (running()) {
    ::kill(program, SIGKILL);
  }
}

// A verdict names a README session by the line where its output begins, below its command: the
// places that the README's samples show are such lines.
TEST(Checker, TheReadmesSamplesNameTheLinesOfItsSessions) {
  std::ifstream readme(README_PATH);
  std::vector<std::string> lines;
  for (std::string line; std::getline(readme, line);) {
    lines.push_back(line);
  }
  const std::regex place(R"(README\.md:(\d+))");
  std::size_t cited = 0;
  for (const std::string& line : lines) {
    for (std::sregex_iterator found(line.begin(), line.end(), place), end; found != end; ++found) {
      const std::size_t number = std::stoul((*found)[1]);
      ++cited;
      ASSERT_TRUE(number >= 2 && number <= lines.size()) << found->str();
      EXPECT_TRUE(lines[number - 2].starts_with("$ ./run "))
          << found->str() << " stands below \"" << lines[number - 2] << "\"";
    }
  }
  EXPECT_GT(cited, 0U);
}

// The README's samples of ./check: the C program it shows, compiled, gets from the checker the
// very lines that the README shows below it, but for the README's line numbers; and so does the
// faulty program whose difference it shows.
TEST(Checker, WritesWhatTheReadmeShows) {
  if (programs::emulated()) {
    GTEST_SKIP() << "the checker runs this build's own programs, which an emulator runs";
  }
  std::ifstream readme(README_PATH);
  const std::string text{std::istreambuf_iterator<char>(readme), std::istreambuf_iterator<char>()};
  const auto block_after = [&text](const std::string& opening) {
    const std::size_t start = text.find(opening);
    const std::size_t body = start == std::string::npos ? start : start + opening.size();
    return body == std::string::npos ? std::string()
                                     : text.substr(body, text.find("```", body) - body);
  };
  const std::string source = block_after("```c\n");
  const std::string shown = block_after("```\n$ ./check birthyear ./a.out\n");
  ASSERT_NE(source, "");
  ASSERT_NE(shown, "");
  const std::filesystem::path program =
      std::filesystem::temp_directory_path() / ("readme_sample_" + std::to_string(::getpid()));
  checker::RunOptions compile;
  compile.input = source;
  compile.environment = {"PATH=/usr/bin:/bin"};
  compile.timeout = 60s;
  const auto compiled =
      checker::run_program({C_COMPILER_PATH, "-x", "c", "-o", program.string(), "-"}, compile);
  ASSERT_EQ(compiled.status, 0) << compiled.err;
  checker::RunOptions options;
  options.environment = {"PATH=/usr/bin:/bin"};
  options.timeout = 60s;
  const auto checked = checker::run_program({CHECK_PATH, "birthyear", program.string()}, options);
  std::filesystem::remove(program);
  // The README's sessions are named by the line they stand at, which moves as the README grows.
  const auto any_line = [](const std::string& verdicts) {
    return std::regex_replace(verdicts, std::regex(R"(README\.md:\d+)"), "README.md:N");
  };
  EXPECT_EQ(any_line(checked.out), any_line(shown));
  EXPECT_EQ(checked.status, 1);

  // The README's sample of a difference: the first verdict on a trailing space.
  const std::string difference = block_after("```\nFAILED  README.md:");
  ASSERT_NE(difference, "");
  const auto trailing_space = checker::run_program(
      {CHECK_PATH, "birthyear", FAULTY_PROGRAM_PATH, "trailing-space"}, options);
  const std::string first_verdict =
      trailing_space.out.substr(0, trailing_space.out.find("FAILED", 1));
  EXPECT_EQ(any_line(first_verdict), any_line("FAILED  README.md:" + difference));
}

// ./check's command line, through the checker itself: its status, its words in both languages.
TEST(Checker, AnswersItsCommandLineWithItsStatus) {
  if (programs::emulated()) {
    GTEST_SKIP() << "the checker runs this build's own programs, which an emulator runs";
  }
  const auto check_with = [](std::vector<std::string> arguments, const std::string& language = "") {
    arguments.insert(arguments.begin(), CHECK_PATH);
    checker::RunOptions options;
    options.environment = {"PATH=/usr/bin:/bin"};
    if (!language.empty()) {
      options.environment.push_back("LANG=" + language);
    }
    options.timeout = 120s;
    return checker::run_program(arguments, options);
  };
  const std::string reference = programs::command("birthyear").back();
  const auto passed = check_with({"birthyear", reference});
  EXPECT_EQ(passed.status, 0) << passed.out << passed.err;
  EXPECT_TRUE(passed.out.ends_with(" sessions passed\n")) << passed.out;
  EXPECT_EQ(passed.out.find("FAILED"), std::string::npos) << passed.out;

  const auto failed = check_with({"birthyear", FAULTY_PROGRAM_PATH, "trailing-space"});
  EXPECT_EQ(failed.status, 1);
  EXPECT_TRUE(failed.out.starts_with("FAILED  README.md:")) << failed.out;
  EXPECT_NE(failed.out.find("\n  expected \"\\n\"\n  written  \" \\n\"\n"), std::string::npos)
      << failed.out;

  const auto junit = check_with({"--format", "junit", "birthyear", FAULTY_PROGRAM_PATH, "crlf"});
  EXPECT_EQ(junit.status, 1);
  EXPECT_TRUE(junit.out.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuite "))
      << junit.out;
  EXPECT_NE(
      junit.out.find(
          R"(<failure message="before &quot;20\n&quot; is typed (exchange 1): the output differs">)"),
      std::string::npos)
      << junit.out;

  // Random input finds what no fixed session shows (only the first is described), and shrinks it
  // to the shortest input that still shows it: an age of four digits, above 1000.
  const std::vector<std::string> random = {
      "--random", "100", "--seed", "7", "birthyear", FAULTY_PROGRAM_PATH, "wrong-above-1000"};
  const auto found = check_with(random);
  EXPECT_EQ(found.status, 1);
  const std::size_t at = found.out.find("shortest: typed \"");
  ASSERT_NE(at, std::string::npos) << found.out;
  const std::string age = found.out.substr(at + 17, found.out.find('"', at + 17) - at - 17);
  EXPECT_EQ(age.size(), 4U) << found.out;
  EXPECT_GT(std::stoi(age), 1000) << found.out;
  EXPECT_EQ(check_with(random).out, found.out) << "the same seed, another run";
  const auto all_passed = check_with({"--random", "20", "--seed", "7", "birthyear", reference});
  EXPECT_EQ(all_passed.status, 0);
  EXPECT_NE(all_passed.out.find("passed  20 random dialogues (seed 7)\n"), std::string::npos)
      << all_passed.out;

  // The sessions exported as the dialogues' JSON play back from their file: the program they were
  // learnt from passes them, a faulty one does not.
  const std::string swapper = programs::command("swapper").back();
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("checker_test_" + std::to_string(::getpid()));
  std::ofstream(file) << check_with({"--export", "sessions", "swapper"}).out;
  EXPECT_EQ(check_with({"--sessions", file.string(), swapper}).status, 0);
  const auto utf8 = check_with({"--sessions", file.string(), FAULTY_PROGRAM_PATH, "utf8"});
  EXPECT_EQ(utf8.status, 1);
  EXPECT_NE(utf8.out.find("wrote \xC3\xA0 as UTF-8 (C3 A0)"), std::string::npos) << utf8.out;
  // A game of guessing was won against its own secret: a file of none but those plays nothing,
  // which is said, never passed.
  std::ofstream(file) << R"({"sessions": [{"program": "guessing", "source": "page",
      "environment": {}, "steps": [], "ending": "", "error": "", "status": 0}]})";
  const auto nothing = check_with({"--sessions", file.string(), swapper});
  EXPECT_EQ(nothing.status, 2);
  EXPECT_NE(nothing.err.find("holds no session to play"), std::string::npos) << nothing.err;
  std::filesystem::remove(file);

  // guessing is played game after game until one sees each answer: a secret that the first try
  // finds shows none, and the next game tries elsewhere first.
  if (programs::secret_can_be_chosen()) {
    const auto at_50 = check_with({"guessing", FAULTY_PROGRAM_PATH, "guessing-at-50"});
    EXPECT_EQ(at_50.status, 0) << at_50.out;
    EXPECT_NE(at_50.out.find("passed  game 1 against the program's own secret, 50, typed \"150\" "
                             "\"50\"\npassed  game 2 against the program's own secret, 50, typed "
                             "\"150\" \"25\" \"150\""),
              std::string::npos)
        << at_50.out;
    const auto misspelt = check_with({"guessing", FAULTY_PROGRAM_PATH, "guessing-misspelt-at-50"});
    EXPECT_EQ(misspelt.status, 1) << misspelt.out;
    EXPECT_NE(misspelt.out.find("FAILED  game 2 against the program's own secret, typed \"150\" "
                                "\"25\" \"150\"\n"),
              std::string::npos)
        << misspelt.out;
  }

  // A case that the exercise's C++ passes, and other idioms may not, says so when it fails.
  const auto whole_line = check_with({"birthyear", FAULTY_PROGRAM_PATH, "whole-line"});
  EXPECT_NE(whole_line.out.find("FAILED  typed \"12abc\"\n"), std::string::npos) << whole_line.out;
  EXPECT_NE(whole_line.out.find("  | ValueError: invalid literal for int()\n  this case types "
                                "letters after the number: the exercise's C++ (cin >>) reads "
                                "the number and leaves them"),
            std::string::npos)
      << whole_line.out;

  // What keeps a check from being played is said in French too, random sessions' names as well.
  const auto not_found = check_with({"birthyear", "/no/such/program"}, "fr_FR.UTF-8");
  EXPECT_EQ(not_found.err, "check : /no/such/program : introuvable\n");
  const auto random_in_french =
      check_with({"--random", "3", "--seed", "7", "birthyear", reference}, "fr_FR.UTF-8");
  EXPECT_NE(random_in_french.out.find("r\xC3\xA9ussie  saisi \"0\"\n"), std::string::npos)
      << random_in_french.out;
  EXPECT_NE(random_in_french.out.find("3 dialogues al\xC3\xA9"
                                      "atoires (graine 7)\n"),
            std::string::npos)
      << random_in_french.out;

  const auto in_french = check_with({"birthyear", reference}, "fr_FR.UTF-8");
  EXPECT_TRUE(in_french.out.starts_with("r\xC3\xA9ussie  README.md:")) << in_french.out;
  const auto failed_in_french =
      check_with({"birthyear", FAULTY_PROGRAM_PATH, "trailing-space"}, "fr_FR.UTF-8");
  EXPECT_NE(failed_in_french.out.find("avant la saisie de \"20\\n\" (\xC3\xA9"
                                      "change 1) : la sortie diff\xC3\xA8re\n"),
            std::string::npos)
      << failed_in_french.out;

  const auto help = check_with({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Plays every session")) << help.out;
  EXPECT_NE(help.out.find("<program> is one of: customers fractions circle twopoints swapper "
                          "birthyear guessing minmax\n"),
            std::string::npos)
      << help.out;
  EXPECT_EQ(help.err, "");
}

// Each misuse of the command line is named in one line, with status 2, and nothing is played.
TEST(Checker, NamesEachMisuseOfItsCommandLine) {
  if (programs::emulated()) {
    GTEST_SKIP() << "the checker runs this build's own programs, which an emulator runs";
  }
  const std::string reference = programs::command("birthyear").back();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("checker_misuse_" + std::to_string(::getpid()));
  std::filesystem::create_directory(folder);
  const std::string folder_name = folder.string();
  const std::string deep = (folder / "deep.json").string();
  std::ofstream(deep) << std::string(100000, '[');
  const std::string spaces = (folder / "spaces.json").string();
  std::ofstream(spaces) << std::string(std::size_t{30} << 20U, ' ');
  const std::string typed = (folder / "typed.json").string();
  std::ofstream(typed) << R"({"sessions": [{"program": "swapper", "source": "s",
      "environment": {}, "steps": [], "ending": "", "error": "", "status": "0"}]})";
  const std::string preloads = (folder / "preloads.json").string();
  std::ofstream(preloads) << R"({"sessions": [{"program": "swapper", "source": "s",
      "environment": {"LD_PRELOAD": "/tmp/x.so"}, "steps": [], "ending": "", "error": "",
      "status": 0}]})";
  // Learners' programs that the system cannot run, each made executable.
  const auto executable = [&folder](const std::string& name, std::string_view text) {
    const std::filesystem::path file = folder / name;
    std::ofstream(file) << text;
    std::filesystem::permissions(file, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    return file.string();
  };
  const std::string python = executable("swap.py", "print('no #! line')\n");
  const std::string windows = executable("swap.exe", std::string_view("MZ\x90\0", 4));
  const std::string c_source = (folder / "swap.c").string();
  std::ofstream(c_source) << "int main(void) { return 0; }\n";
  struct Row {
    std::vector<std::string> arguments;
    std::string said;
  };
  const Row rows[] = {
      {{"birthyear", python},
       python + ": cannot be run: a Python source: check it as python3 " + python},
      {{"birthyear", c_source},
       c_source + ": cannot be run: a C source: compile it first (cc " + c_source +
           " -o swap), then check ./swap"},
      {{"birthyear", windows},
       windows + ": cannot be run: a Windows program: build it here from its source"},
      {{},
       "the program is missing: one of customers fractions circle twopoints swapper "
       "birthyear guessing minmax"},
      {{"birthyear"}, "the command to check is missing, after birthyear"},
      {{"nothing", reference},
       "nothing is none of the programs: customers fractions circle "
       "twopoints swapper birthyear guessing minmax"},
      {{"--fast", "birthyear", reference}, "The following argument was not expected: --fast"},
      {{"--format", "xml", "birthyear", reference},
       "--format: xml not in {classroom,json,junit,text,vpl}"},
      {{"--timeout", "0", "birthyear", reference}, "--timeout: Value 0 not in range 1 to 3600000"},
      {{"--timeout", "soon", "birthyear", reference}, "--timeout: Failed parsing soon as a INT"},
      {{"--random", "0", "birthyear", reference}, "--random: Value 0 not in range 1 to 1000000"},
      {{"--seed", "7", "birthyear", reference}, "--seed requires --random"},
      {{"--random", "5", "customers", reference},
       "--random: customers reads no numbers that could be drawn"},
      {{"--strict", "guessing", reference},
       "--strict: guessing is played in games against the program's own secret, which "
       "--strict does not change"},
      {{"--random", "3", "guessing", reference},
       "--random: guessing is played in games against the program's own secret, which "
       "--random does not change"},
      {{"--strict", "--sessions", typed, reference}, "--strict excludes --sessions"},
      {{"--export", "vpl", "--timeout", "5", "birthyear"}, "--timeout excludes --export"},
      {{"--export", "pdf", "birthyear"},
       "--export: pdf not in {classroom,classroom-check,sessions,vpl}"},
      {{"--export", "vpl", "guessing"},
       "--export: guessing's sessions follow what the program answers: a grader cannot play "
       "them"},
      {{"--export", "classroom", "swapper"},
       "swapper has nothing to export for this grader: each session writes bytes beyond ASCII, "
       "and Classroom's grader reads the output as UTF-8"},
      {{"--sessions", typed}, "the command to check is missing, after --sessions " + typed},
      {{"birthyear", "/no/such/program"}, "/no/such/program: not found"},
      {{"birthyear", "no-such-command"}, "no-such-command: not found"},
      {{"--sessions", folder_name, reference}, folder_name + ": is a folder, not a sessions file"},
      {{"--sessions", deep, reference},
       deep + ": values nested deeper than 8: this is no sessions file"},
      {{"--sessions", spaces, reference},
       spaces + ": is larger than 16 MiB, far more than any sessions file"},
      {{"--sessions", typed, reference},
       typed + ": sessions[0].status should be 0, as the session has no error line"},
      {{"--sessions", preloads, reference},
       preloads + ": sessions[0].environment.LD_PRELOAD is not a setting that the programs read "
                  "(only PRINTF_EXPONENT_DIGITS is)"},
  };
  // Each row's first line on standard error, with the locale `language` ("" for none).
  const auto said = [](const Row& row, const std::string& language) {
    SCOPED_TRACE(testing::PrintToString(row.arguments));
    checker::RunOptions options;
    options.environment = {"PATH=/usr/bin:/bin"};
    if (!language.empty()) {
      options.environment.push_back("LANG=" + language);
    }
    checker::Command command = {CHECK_PATH};
    command.insert(command.end(), row.arguments.begin(), row.arguments.end());
    const auto result = checker::run_program(command, options);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    return result.err.substr(0, result.err.find('\n'));
  };
  for (const Row& row : rows) {
    EXPECT_EQ(said(row, ""), "check: " + row.said);
  }
  // Under a French locale, in French: the checker's own words, CLI11's and a sessions file's.
  const Row in_french[] = {
      {{"--fast", "birthyear", reference}, "cet argument n'\xC3\xA9tait pas attendu : --fast"},
      {{"--timeout", "0", "birthyear", reference},
       "--timeout : la valeur 0 n'est pas entre 1 et 3600000"},
      {{"--seed", "7", "birthyear", reference}, "--seed demande --random"},
      {{"birthyear"}, "la commande \xC3\xA0 v\xC3\xA9rifier manque, apr\xC3\xA8s birthyear"},
      {{"--sessions", folder_name, reference},
       folder_name + " : est un dossier, pas un fichier de sessions"},
      {{"--sessions", typed, reference},
       typed + " : sessions[0].status devrait \xC3\xAAtre 0, car la session n'a pas de ligne "
               "d'erreur"},
  };
  for (const Row& row : in_french) {
    EXPECT_EQ(said(row, "fr_FR.UTF-8"), "check : " + row.said);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
