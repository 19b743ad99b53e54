// Feeds each program a few hundred random and adversarial inputs from a fixed seed, each
// sent in two parts with a pause between (so that numbers are cut between reads), and compares
// every run with a model written afresh from the README's rules: its own tokenizer, with the C
// library's strtoll, strtod and snprintf as the judges of values and notation. It shares no code
// with the programs. No run may hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "checker/process.hpp"
#include "each_program.hpp"
#include "exact_decimal.hpp"
#include "expected_texts.hpp"
#include "surroundings.hpp"

namespace {

using checker::run_program;
using checker::RunOptions;

constexpr std::string_view white_space = " \t\n\v\f\r";
constexpr std::string_view digits = "0123456789";

// One entry as the README's rules read it: a number, the end of input, or a refused word with the
// reason it was refused. The error line shows the word up to white space, or only its part before
// the input's cut when the program refused it before the rest arrived.
struct Entry {
  enum class Kind { number, end, not_a_number, out_of_range } kind = Kind::end;
  std::int64_t integer = 0;
  double real = 0;
  std::string word;
  std::string word_before_cut;
};

class ModelReader {
 public:
  ModelReader(std::string_view input, std::size_t cut) : input_(input), rest_(input), cut_(cut) {}

  Entry next_integer() {
    if (!skip_space()) {
      return {};
    }
    const std::size_t digits_start = rest_.starts_with('+') || rest_.starts_with('-') ? 1 : 0;
    const std::size_t end = span(digits, digits_start);
    const std::string_view after = rest_.substr(end);
    const bool decimal = after.starts_with('.') || exponent_length(after) > 0;
    if (end == digits_start || decimal) {
      return refuse(Entry::Kind::not_a_number);
    }
    errno = 0;
    const long long value = std::strtoll(std::string(rest_.substr(0, end)).c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
      return refuse_out_of_range(end);
    }
    rest_.remove_prefix(end);
    return {Entry::Kind::number, value, 0, "", ""};
  }

  Entry next_real() {
    if (!skip_space()) {
      return {};
    }
    const std::size_t sign = rest_.starts_with('+') || rest_.starts_with('-') ? 1 : 0;
    const std::size_t whole_end = span(digits, sign);
    const bool point = whole_end < rest_.size() && rest_[whole_end] == '.';
    const std::size_t fraction_end = point ? span(digits, whole_end + 1) : whole_end;
    if (fraction_end - sign - (point ? 1 : 0) == 0) {
      return refuse(Entry::Kind::not_a_number);
    }
    const std::string_view after = rest_.substr(fraction_end);
    const std::size_t exponent = exponent_length(after);
    if (exponent == 0 && (after.starts_with('e') || after.starts_with('E'))) {
      return refuse(Entry::Kind::not_a_number);  // "1e": an exponent promised, none given
    }
    const std::string text(rest_.substr(0, fraction_end + exponent));
    errno = 0;
    const double value = std::strtod(text.c_str(), nullptr);
    if (errno == ERANGE && (std::isinf(value) || value == 0)) {
      return refuse_out_of_range(text.size());
    }
    rest_.remove_prefix(text.size());
    return {Entry::Kind::number, 0, value, "", ""};
  }

 private:
  bool skip_space() {
    rest_.remove_prefix(std::min(rest_.find_first_not_of(white_space), rest_.size()));
    return !rest_.empty();
  }

  [[nodiscard]] std::size_t span(std::string_view set, std::size_t from) const {
    return std::min(rest_.find_first_not_of(set, from), rest_.size());
  }

  // Length of "e", an optional sign and at least one digit at the start of `text`, else 0.
  static std::size_t exponent_length(std::string_view text) {
    if (!text.starts_with('e') && !text.starts_with('E')) {
      return 0;
    }
    const std::size_t digits_start = text.size() > 1 && (text[1] == '+' || text[1] == '-') ? 2 : 1;
    const std::size_t end = std::min(text.find_first_not_of(digits, digits_start), text.size());
    return end > digits_start ? end : 0;
  }

  // A word that is no number runs to white space, and may be refused before its rest arrives.
  Entry refuse(Entry::Kind why) {
    const std::size_t end = std::min(rest_.find_first_of(white_space), rest_.size());
    const std::size_t start = input_.size() - rest_.size();
    const std::size_t before_cut = cut_ > start && cut_ < start + end ? cut_ - start : end;
    Entry refused{why, 0, 0, std::string(rest_.substr(0, end)),
                  std::string(rest_.substr(0, before_cut))};
    rest_.remove_prefix(end);
    return refused;
  }

  // A number out of range is its text alone, judged once it has all arrived.
  Entry refuse_out_of_range(std::size_t length) {
    const std::string text(rest_.substr(0, length));
    rest_.remove_prefix(length);
    return {Entry::Kind::out_of_range, 0, 0, text, text};
  }

  std::string_view input_;
  std::string_view rest_;
  std::size_t cut_;
};

// What a program writes; a refused word gives one of two error lines, as the program saw it.
struct Outcome {
  std::string out;
  std::string err;
  std::string err_when_cut = err;
};

// The error line, as the README describes it, showing `word`.
std::string error_line(const std::string& program, const std::string& label, const Entry& entry,
                       const std::string& word) {
  if (entry.kind == Entry::Kind::end) {
    return expected::unreadable_line(program, label, expected::end_of_input);
  }
  std::string shown;
  for (const char c : word.substr(0, 40)) {
    const auto byte = static_cast<unsigned char>(c);
    std::array<char, 5> escaped{};
    static_cast<void>(std::snprintf(escaped.data(), escaped.size(), "\\x%02X", byte));
    const bool plain = byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\';
    shown += plain ? std::string(1, c) : std::string(escaped.data());
  }
  shown += word.size() > 40 ? "..." : "";
  if (entry.kind == Entry::Kind::out_of_range) {
    return expected::unreadable_line(program, label, expected::out_of_range(shown));
  }
  return expected::unreadable_line(
      program, label,
      word.starts_with(',') ? expected::decimal_comma(shown) : expected::quoted(shown));
}

// The program stopped at `entry` after writing `out`.
Outcome stopped(const std::string& out, const std::string& program, const std::string& label,
                const Entry& entry) {
  return {out, error_line(program, label, entry, entry.word),
          error_line(program, label, entry, entry.word_before_cut)};
}

// %g with six digits, the exponent widened to three digits.
std::string default_notation(double value) {
  std::array<char, 64> text{};
  static_cast<void>(std::snprintf(text.data(), text.size(), "%.6g", value));
  std::string shown = text.data();
  const std::size_t mark = shown.find('e');
  if (mark != std::string::npos && shown.size() - mark - 2 < 3) {
    shown.insert(mark + 2, "0");
  }
  return shown;
}

Outcome twopoints_model(ModelReader& reader) {
  Outcome outcome{expected::twopoints_prompt, ""};
  std::vector<double> coordinates;
  while (coordinates.size() < 4) {
    const Entry entry = reader.next_real();
    if (entry.kind != Entry::Kind::number) {
      return stopped(outcome.out, "twopoints", expected::number_label, entry);
    }
    coordinates.push_back(entry.real);
  }
  outcome.out += default_notation(
      std::hypot(coordinates[2] - coordinates[0], coordinates[3] - coordinates[1]));
  return outcome;
}

// Prompts and reads `count` integers; the outcome so far when one cannot be read.
std::optional<Outcome> read_integers(const std::string& program, ModelReader& reader,
                                     Outcome& outcome, std::vector<std::int64_t>& numbers,
                                     std::size_t count,
                                     const std::function<std::string(std::size_t)>& prompt) {
  while (numbers.size() < count) {
    outcome.out += prompt(numbers.size());
    const Entry entry = reader.next_integer();
    if (entry.kind != Entry::Kind::number) {
      return stopped(outcome.out, program, expected::integer_label, entry);
    }
    numbers.push_back(entry.integer);
  }
  return std::nullopt;
}

Outcome swapper_model(ModelReader& reader) {
  Outcome outcome;
  std::vector<std::int64_t> n;
  const auto prompt = [](std::size_t i) { return i == 0 ? expected::swapper_prompt : ""; };
  if (auto stopped = read_integers("swapper", reader, outcome, n, 2, prompt)) {
    return *stopped;
  }
  const std::string a = std::to_string(n[0]);
  const std::string b = std::to_string(n[1]);
  return {outcome.out + b + "\n" + a + "\n" + a + "\n" + b + "\n", ""};
}

Outcome birthyear_model(ModelReader& reader) {
  Outcome outcome;
  std::vector<std::int64_t> age;
  const auto prompt = [](std::size_t) { return expected::birthyear_prompt; };
  if (auto stopped = read_integers("birthyear", reader, outcome, age, 1, prompt)) {
    return *stopped;
  }
  std::int64_t year = 2017 - age[0];  // then brought back into 32 bits, modulo 2^32
  year += year > INT32_MAX   ? -(std::int64_t{1} << 32)
          : year < INT32_MIN ? std::int64_t{1} << 32
                             : 0;
  return {outcome.out + expected::birthyear_answer(year), ""};
}

Outcome minmax_model(ModelReader& reader) {
  Outcome outcome;
  std::vector<std::int64_t> tab;
  const auto prompt = [](std::size_t i) { return expected::minmax_prompt(static_cast<int>(i)); };
  if (auto stopped = read_integers("minmax", reader, outcome, tab, 10, prompt)) {
    return *stopped;
  }
  const auto [low, high] = std::minmax_element(tab.begin(), tab.end());
  return {outcome.out + "Max :" + std::to_string(*high) + "\nMin :" + std::to_string(*low) + "\n",
          ""};
}

constexpr int secret = 42;

// The game as the README tells it: an entry equal to the secret wins. Otherwise an entry outside
// 0 to 100 is refused and not counted; one below the secret is too small, one above too big, and
// each of those asks for a counted entry. The answer to "too small" is compared at once, so that
// any value above the secret is too big there. A word that is no integer is refused where it
// stands and changes nothing else.
Outcome guessing_model(ModelReader& reader) {
  Outcome outcome{expected::opening, ""};
  int tries = 1;
  bool answers_too_small = false;
  for (;;) {
    const Entry entry = reader.next_integer();
    if (entry.kind == Entry::Kind::end) {
      return {outcome.out, expected::unreadable_line("guessing", expected::integer_label,
                                                     expected::end_of_input)};
    }
    if (entry.kind != Entry::Kind::number) {
      outcome.out += expected::refusal;
      continue;
    }
    const std::int64_t value = entry.integer;
    if (value == secret) {
      return {outcome.out + expected::success(tries), ""};
    }
    const bool too_big = value > secret && (answers_too_small || value <= 100);
    const bool too_small = value < secret && value >= 0;
    if (too_big || too_small) {
      outcome.out += too_big ? expected::too_big : expected::too_small;
      ++tries;
      answers_too_small = too_small;
    } else {
      outcome.out += expected::refusal;
      answers_too_small = false;
    }
  }
}

// Random bytes, random mixes of edge tokens, and every cut of a valid session.
std::vector<std::string> adversarial_inputs(const std::string& valid_session,
                                            std::mt19937& generator) {
  using expected::repeated;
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
      "3.",
      "1e",
      "1e5",
      "12eur",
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
      "\"\\x41",
      "1.2.3",
      "1..2",
      "1-2",
      "--1",
      "1e+-5",
      "1e5e5",
      "+.e",
      "e",
      "-E",
      "e+",
      "2147483648abc",
      // Ties between two doubles, settled to the even one or by a digit past them.
      testing_support::exact_decimal((std::uint64_t{1} << 53) + 1, -53),
      testing_support::exact_decimal(5, -1075),
      testing_support::exact_decimal(5, -1075) + "1",
      testing_support::exact_decimal(7, -1075),
      testing_support::exact_decimal(1, -1075),
      testing_support::exact_decimal(1, -1075) + "1",
      testing_support::exact_decimal((std::uint64_t{1} << 54) - 1, 970),
      "1.7976931348623157e308",
      repeated("9", 5000),
      "0." + repeated("0", 400) + "1",
      repeated("0", 4095) + "7",
      "0.5" + repeated("0", 5000),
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

// A program's model, with a session it completes and the environment it runs in.
struct Program {
  std::string valid_session;
  std::function<Outcome(ModelReader&)> model;
  std::vector<std::string> environment = {};
};

// A program that reads nothing writes its texts whatever the input.
std::function<Outcome(ModelReader&)> writes(const std::string& texts) {
  return [texts](ModelReader&) { return Outcome{texts, ""}; };
}

// Every program's model: a program that the build makes and that has none fails below.
const std::map<std::string, Program>& models() {
  static const std::map<std::string, Program> all = {
      {"customers", {"", writes(expected::customers_listing)}},
      {"fractions", {"", writes(expected::fractions_product)}},
      {"circle", {"", writes(expected::circle_output)}},
      {"twopoints", {"0 0 3 4\n", twopoints_model}},
      {"swapper", {"3 7\n", swapper_model}},
      {"birthyear", {"-2147483648\n", birthyear_model}},
      {"guessing", {"50 150 20 42\n", guessing_model, programs::playing_against(secret)}},
      {"minmax", {"5 -3 12 0 7 7 100 -50 8 1\n", minmax_model}},
  };
  return all;
}

class EveryProgramOnAnyInput : public programs::EachProgram {};

TEST_P(EveryProgramOnAnyInput, AnswersAsTheReadmeSays) {
  const std::string& name = GetParam();
  const auto found = models().find(name);
  ASSERT_NE(found, models().end()) << name << " has no model";
  const Program& program = found->second;
  // Seeded from the program's name alone, so that adding a program changes no other's inputs.
  std::seed_seq seed(name.begin(), name.end());
  std::mt19937 generator(seed);
  for (const std::string& input : adversarial_inputs(program.valid_session, generator)) {
    RunOptions options;
    options.input = input;
    options.environment = program.environment;
    const std::size_t cut = std::uniform_int_distribution<std::size_t>(0, input.size())(generator);
    SCOPED_TRACE(name + " given " + testing::PrintToString(input.substr(0, 80)) + " cut after " +
                 std::to_string(cut));
    const auto result = run_program(surroundings::command(name, {.split_input_at = cut}), options);
    ModelReader reader(input, cut);
    const Outcome expected = program.model(reader);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.out, expected.out);
    EXPECT_TRUE(result.err == expected.err || result.err == expected.err_when_cut)
        << "standard error: " << testing::PrintToString(result.err)
        << "\nthe model accepts the word whole: " << testing::PrintToString(expected.err)
        << "\nor as it stood before the cut: " << testing::PrintToString(expected.err_when_cut);
    EXPECT_EQ(result.status, expected.err.empty() ? 0 : 1);
    if (HasFailure()) {
      return;  // one input's failure says enough
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Robustness, EveryProgramOnAnyInput, testing::ValuesIn(programs::all()),
                         programs::named_after_program);

}  // namespace
