// A learner's version of birthyear, swapper, twopoints, minmax or guessing, written with the C
// library's stdio as a learner would, with the one fault that its argument names, for the checker's
// tests:
//   faulty_program <fault>
//   faulty_program ignores-interrupts <file that gets its process id>
#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "expected_texts.hpp"

namespace {

constexpr int birth_year_base = 2017;

void write(const std::string& text) {
  static_cast<void>(std::fputs(text.c_str(), stdout));
  static_cast<void>(std::fflush(stdout));
}

int read_integer() {
  int value = 0;
  // NOLINTNEXTLINE(cert-err34-c): a learner's scanf, as the checker meets it
  if (std::scanf("%d", &value) != 1) {
    std::exit(1);
  }
  return value;
}

// A line read whole as an integer, as Python's int(input()) reads it: anything after its digits
// but the line end ends the program.
int read_whole_line_as_integer() {
  std::array<char, 64> line{};  // NOLINT(*-magic-numbers)
  if (std::fgets(line.data(), line.size(), stdin) == nullptr) {
    std::exit(1);
  }
  char* end = nullptr;
  const long value = std::strtol(line.data(), &end, 10);  // NOLINT(*-magic-numbers)
  if (end == line.data() || (*end != '\n' && *end != '\0')) {
    static_cast<void>(std::fputs("ValueError: invalid literal for int()\n", stderr));
    std::exit(1);
  }
  return static_cast<int>(value);
}

// guessing as the exercise has it, against the secret 30 (50 where `fault` ends with "at-50"), or
// with `fault`: "guessing-redraws" draws another secret after each answer,
// "guessing-counts-refusals" counts refused entries, "guessing-does-not-end" closes its output
// once won, as if it ended, but goes on, "guessing-refuses-150-after-too-small" checks each entry
// before comparing it, where the exercise compares the one typed after "Trop petit !" at once,
// and "guessing-misspelt-at-50" writes "Trop grand!" without its space.
int guessing(std::string_view fault) {
  int secret = fault.ends_with("at-50") ? 50 : 30;  // NOLINT(*-magic-numbers)
  const auto redraw = [&secret, fault] {
    if (fault == "guessing-redraws") {
      secret = (secret * 37 + 11) % 101;  // NOLINT(*-magic-numbers)
    }
  };
  write(expected::opening);
  int entry = read_integer();
  int count = 1;
  while (entry != secret) {
    while (entry <= 0 || entry > 99) {  // NOLINT(*-magic-numbers)
      write(expected::refusal);
      entry = read_integer();
      count += fault == "guessing-counts-refusals" ? 1 : 0;
    }
    if (entry < secret) {
      write(expected::too_small);
      entry = read_integer();
      ++count;
      redraw();
      if (fault == "guessing-refuses-150-after-too-small") {
        continue;
      }
    }
    if (entry > secret) {
      write(fault == "guessing-misspelt-at-50" ? "Trop grand! Re-essayer : \n\n"
                                               : expected::too_big);
      entry = read_integer();
      ++count;
      redraw();
    }
  }
  write(expected::success(count));
  if (fault == "guessing-does-not-end") {
    static_cast<void>(std::fclose(stdout));
    ::pause();
  }
  return 0;
}

// birthyear with `fault`, one of those below; any other name gives birthyear as it should be.
int birthyear(std::string_view fault) {
  const std::string prompt = expected::birthyear_prompt;
  if (fault == "missing-flush") {
    // Left in stdio's buffer, which a pipe does not flush.
    static_cast<void>(std::fputs(prompt.c_str(), stdout));
  } else if (fault == "trailing-space") {
    write(prompt.substr(0, prompt.size() - 1) + " \n");
  } else if (fault == "crlf") {
    write(prompt.substr(0, prompt.size() - 1) + "\r\n");
  } else if (fault == "early") {
    write(prompt + expected::birthyear_answer_label);
  } else {
    write(prompt);
  }
  if (fault == "hang") {
    ::pause();
  }
  if (fault == "debug-line") {  // a learner's debugging, on standard error
    static_cast<void>(std::fputs("debug: reading the age\n", stderr));
  }
  if (fault == "error-flood") {  // more than a pipe holds, which must be read for it to go on
    const std::string line(1023, 'e');
    for (int kib = 0; kib < 1024; ++kib) {  // NOLINT(*-magic-numbers)
      static_cast<void>(std::fprintf(stderr, "%s\n", line.c_str()));
    }
  }
  const int age = fault == "whole-line" ? read_whole_line_as_integer() : read_integer();
  if (fault == "reads-twice") {  // a line more than the exercise types
    read_integer();
  }
  if (fault == "crash") {
    std::abort();
  }
  if (fault == "exits-with-a-message") {  // as an interpreter's error does
    static_cast<void>(std::fputs("Traceback\nValueError: 20\n", stderr));
    return 1;
  }
  const int off = fault == "wrong-above-1000" && age > 1000 ? 1 : 0;  // NOLINT(*-magic-numbers)
  write((fault == "early" ? "" : expected::birthyear_answer_label) +
        std::to_string(birth_year_base - age + off));
  if (fault == "flood") {
    for (;;) {
      write("x");
    }
  }
  if (fault == "closes-and-hangs") {  // its streams closed, as at its end, but it goes on
    static_cast<void>(std::fclose(stdout));
    static_cast<void>(std::fclose(stderr));
  }
  if (fault == "does-not-end" || fault == "closes-and-hangs") {
    ::pause();
  }
  return fault == "status" ? 3 : 0;
}

// minmax as the exercise has it, or with `fault`: "minmax-missing-flush" leaves each prompt in
// stdio's buffer, "minmax-prompt-on-stderr" writes the prompts on standard error, and
// "minmax-reads-to-end" reads its whole input before it answers the first number.
int minmax(std::string_view fault) {
  constexpr int count = 10;
  std::string input;
  if (fault == "minmax-reads-to-end") {
    write(expected::minmax_prompt(0));
    for (int c = std::getchar(); c != EOF; c = std::getchar()) {
      input += static_cast<char>(c);
    }
  }
  std::istringstream numbers(input);
  int most = 0;
  int least = 0;
  for (int i = 0; i < count; ++i) {
    const std::string prompt = expected::minmax_prompt(i);
    if (fault == "minmax-missing-flush") {
      static_cast<void>(std::fputs(prompt.c_str(), stdout));
    } else if (fault == "minmax-prompt-on-stderr") {
      static_cast<void>(std::fputs(prompt.c_str(), stderr));
    } else if (fault != "minmax-reads-to-end" || i > 0) {
      write(prompt);
    }
    int number = 0;
    if (fault == "minmax-reads-to-end") {
      numbers >> number;
    } else {
      number = read_integer();
    }
    most = i == 0 ? number : std::max(most, number);
    least = i == 0 ? number : std::min(least, number);
  }
  write("Max :" + std::to_string(most) + "\nMin :" + std::to_string(least) + "\n");
  return 0;
}

}  // namespace

// birthyear's prompt, then a wait without end that neither an interrupt nor a termination ends;
// its process id goes to the file `pid_file` once the signals are ignored.
int ignores_interrupts(const char* pid_file) {
  static_cast<void>(std::signal(SIGINT, SIG_IGN));
  static_cast<void>(std::signal(SIGTERM, SIG_IGN));
  const std::string written = std::string(pid_file) + ".new";
  std::ofstream(written) << ::getpid();
  std::filesystem::rename(written, pid_file);
  write(expected::birthyear_prompt);
  for (;;) {
    ::pause();
  }
}

int main(int argc, char** argv) {
  const std::string_view fault = argc > 1 ? argv[1] : "";
  if (fault == "ignores-interrupts" && argc > 2) {
    return ignores_interrupts(argv[2]);
  }
  if (fault == "utf8") {  // swapper's prompt, its accented letters in UTF-8
    write(expected::swapper_prompt_in_utf8);
    return 0;
  }
  if (fault == "two-exponent-digits") {  // twopoints, as the C library writes %g
    write(expected::twopoints_prompt);
    double xa = 0;
    double ya = 0;
    double xb = 0;
    double yb = 0;
    // NOLINTNEXTLINE(cert-err34-c): a learner's scanf, as the checker meets it
    if (std::scanf("%lf %lf %lf %lf", &xa, &ya, &xb, &yb) != 4) {
      return 1;
    }
    std::printf("%g", std::hypot(xb - xa, yb - ya));
    return 0;
  }
  if (fault.starts_with("guessing")) {
    return guessing(fault);
  }
  if (fault.starts_with("minmax")) {
    return minmax(fault);
  }
  return birthyear(fault);
}
