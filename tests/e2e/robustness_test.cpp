// Feeds each dialogue program a few hundred random and adversarial inputs from a fixed seed and
// compares every run with what a model of the program predicts: the complete dialogue with
// status 0, or what was written before the first unreadable entry, one line on standard error
// and status 1. No run may hang.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "capture.hpp"
#include "console/dialogue.hpp"
#include "console/input.hpp"
#include "console/number_text.hpp"
#include "expected_texts.hpp"
#include "process.hpp"

namespace {

using console::ReadStatus;
using testing_support::run_program;
using testing_support::RunOptions;

struct Outcome {
  std::string out;
  std::string err;
};

// The outcome of a program that stops at an unreadable entry.
Outcome stopped(const char* program, std::string out, const char* expected, ReadStatus status,
                console::Input& input) {
  return {std::move(out), std::string(program) + ": " +
                              console::describe_unreadable(expected, status, input.peek_word()) +
                              "\n"};
}

Outcome twopoints_model(console::Input& input) {
  std::string out = expected::twopoints_prompt;
  std::vector<double> coordinates;
  while (coordinates.size() < 4) {
    const auto entry = input.read_double();
    if (entry.status != ReadStatus::number) {
      return stopped("twopoints", out, "nombre", entry.status, input);
    }
    coordinates.push_back(entry.value);
  }
  const double distance =
      std::hypot(coordinates[2] - coordinates[0], coordinates[3] - coordinates[1]);
  return {out + console::format_general(distance, 3), ""};
}

// Reads `count` integers, or gives the outcome of the entry that could not be read.
std::optional<Outcome> read_integers(const char* program, console::Input& input, std::string& out,
                                     std::vector<std::int32_t>& numbers, std::size_t count,
                                     const std::function<std::string(std::size_t)>& prompt) {
  while (numbers.size() < count) {
    out += prompt(numbers.size());
    const auto entry = input.read_int32();
    if (entry.status != ReadStatus::number) {
      return stopped(program, out, "entier", entry.status, input);
    }
    numbers.push_back(entry.value);
  }
  return std::nullopt;
}

Outcome swapper_model(console::Input& input) {
  std::string out;
  std::vector<std::int32_t> n;
  const auto prompt = [](std::size_t i) {
    return i == 0 ? expected::swapper_prompt : std::string();
  };
  if (auto failure = read_integers("swapper", input, out, n, 2, prompt)) {
    return *failure;
  }
  const std::string a = std::to_string(n[0]);
  const std::string b = std::to_string(n[1]);
  return {out + b + "\n" + a + "\n" + a + "\n" + b + "\n", ""};
}

Outcome birthyear_model(console::Input& input) {
  std::string out;
  std::vector<std::int32_t> age;
  const auto prompt = [](std::size_t) { return expected::birthyear_prompt; };
  if (auto failure = read_integers("birthyear", input, out, age, 1, prompt)) {
    return *failure;
  }
  const std::int64_t year = std::int64_t{2017} - age[0];
  const auto wrapped = static_cast<std::int32_t>(static_cast<std::uint32_t>(year));
  return {out + "Tu es nee en :" + std::to_string(wrapped), ""};
}

Outcome minmax_model(console::Input& input) {
  std::string out;
  std::vector<std::int32_t> tab;
  const auto prompt = [](std::size_t i) { return expected::minmax_prompt(static_cast<int>(i)); };
  if (auto failure = read_integers("minmax", input, out, tab, 10, prompt)) {
    return *failure;
  }
  const auto [low, high] = std::minmax_element(tab.begin(), tab.end());
  return {out + "Max :" + std::to_string(*high) + "\nMin :" + std::to_string(*low) + "\n", ""};
}

constexpr int secret = 42;

Outcome guessing_model(console::Input& input) {
  Outcome outcome{expected::opening, ""};
  bool ended = false;
  const auto next_entry = [&]() -> std::int32_t {
    for (;;) {
      const auto entry = input.read_int32();
      if (entry.status == ReadStatus::number) {
        return entry.value;
      }
      if (entry.status == ReadStatus::end_of_input) {
        ended = true;
        return secret;
      }
      outcome.out += expected::refusal;
      input.skip_word();
    }
  };
  int tries = 1;
  std::int32_t entry = next_entry();
  while (!ended && entry != secret) {
    while (!ended && (entry < 0 || entry > 100)) {
      outcome.out += expected::refusal;
      entry = next_entry();
    }
    if (!ended && entry < secret) {
      outcome.out += expected::too_small;
      entry = next_entry();
      ++tries;
    }
    if (!ended && entry > secret) {
      outcome.out += expected::too_big;
      entry = next_entry();
      ++tries;
    }
  }
  if (ended) {
    outcome.err = "guessing: entier attendu, trouve la fin de la saisie\n";
  } else {
    outcome.out += expected::success(tries);
  }
  return outcome;
}

std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) {
    all += text;
  }
  return all;
}

// Random bytes, random mixes of edge tokens, and every cut of a valid session.
std::vector<std::string> adversarial_inputs(const std::string& valid_session) {
  std::mt19937 generator(20261215);
  const std::vector<std::string> tokens = {
      "0",
      "42",
      "-7",
      "100",
      "150",
      "2147483647",
      "-2147483648",
      "2147483648",
      "-2147483649",
      "3.5",
      "1e",
      "1e200",
      "1e999",
      "1e-999",
      ".5",
      "5.",
      "+",
      "-",
      ",",
      "0,0",
      "0x10",
      "nan",
      "inf",
      "abc",
      "\xE9",
      "\x01",
      repeated("9", 5000),
      "0." + repeated("0", 400) + "1",
  };
  const std::vector<std::string> separators = {" ", "\t", "\n", "\v", "\f", "\r", "  \n", ""};
  std::vector<std::string> inputs;
  for (int i = 0; i < 60; ++i) {
    std::string bytes(std::uniform_int_distribution<std::size_t>(0, 40)(generator), '\0');
    for (char& byte : bytes) {
      byte = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(generator));
    }
    inputs.push_back(bytes);
  }
  std::uniform_int_distribution<std::size_t> pick_token(0, tokens.size() - 1);
  std::uniform_int_distribution<std::size_t> pick_separator(0, separators.size() - 1);
  for (int i = 0; i < 120; ++i) {
    std::string mix;
    const auto count = std::uniform_int_distribution<int>(1, 14)(generator);
    for (int t = 0; t < count; ++t) {
      mix += tokens[pick_token(generator)] + separators[pick_separator(generator)];
    }
    inputs.push_back(mix);
  }
  for (std::size_t cut = 0; cut <= valid_session.size(); ++cut) {
    inputs.push_back(valid_session.substr(0, cut));
  }
  inputs.push_back(repeated("50 150 20 ", 30000) + "42");  // endless typed-ahead entries
  return inputs;
}

struct Program {
  const char* name;
  const char* path;
  std::string valid_session;
  std::function<Outcome(console::Input&)> model;
  std::vector<std::string> environment = {};
};

TEST(Robustness, DialogueProgramsAnswerAnyInputAsTheirModelPredicts) {
  const std::vector<Program> programs = {
      {"twopoints", TWOPOINTS_PATH, "0 0 3 4\n", twopoints_model},
      {"swapper", SWAPPER_PATH, "3 7\n", swapper_model},
      {"birthyear", BIRTHYEAR_PATH, "-2147483648\n", birthyear_model},
      {"minmax", MINMAX_PATH, "5 -3 12 0 7 7 100 -50 8 1\n", minmax_model},
      {"guessing", GUESSING_PATH, "50 150 20 42\n", guessing_model,
       expected::playing_against(secret)},
  };
  console::Output nowhere(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  for (const Program& program : programs) {
    for (const std::string& input : adversarial_inputs(program.valid_session)) {
      SCOPED_TRACE(std::string(program.name) + " given " +
                   testing::PrintToString(input.substr(0, 80)));
      RunOptions options;
      options.input = input;
      options.environment = program.environment;
      const auto result = run_program(program.path, options);
      // The model reads the same input through the library's own formatted reading.
      const testing_support::TemporaryInput file(input);
      console::Input model_input(file.fd(), nowhere);
      const Outcome expected = program.model(model_input);
      ASSERT_FALSE(result.timed_out);
      ASSERT_EQ(result.out, expected.out);
      ASSERT_EQ(result.err, expected.err);
      ASSERT_EQ(result.status, expected.err.empty() ? 0 : 1);
    }
  }
}

}  // namespace
