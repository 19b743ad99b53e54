#include "checker/sessions.hpp"

#include <algorithm>
#include <optional>
#include <sstream>
#include <string_view>

#include "checker/json.hpp"
#include "console/encoding.hpp"
#include "console/failure.hpp"

namespace sessions {

namespace {

using readme::elided_answer;
using readme::elision;
using readme::unfinished_mark;

// Far more runs than any session has lines: a program that never ends stops the learning.
constexpr int most_runs = 200;

// Where line `line` of `session` stands in the README.
std::string place_of(const Session& session, std::size_t line) {
  return "README.md:" + std::to_string(session.first_line + line);
}

// Two lines one above the other, their texts aligned, so that a difference shows.
std::string side_by_side(const std::string& first_label, const std::string& first,
                         const std::string& second_label, const std::string& second) {
  const std::size_t width = std::max(first_label.size(), second_label.size()) + 2;
  const auto padded = [width](const std::string& label) {
    return label + std::string(width - label.size(), ' ');
  };
  return padded(first_label) + json::quoted(first) + "\n" + padded(second_label) +
         json::quoted(second);
}

// What a dialogue is learnt for: what the program may write, and what is typed where it waits.
class Script {
 public:
  Script() = default;
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;
  virtual ~Script() = default;

  // The program wrote `line` (its own bytes), unfinished when no line end followed. False, with
  // the difference kept, when the script has something else there.
  virtual bool program_writes(std::string_view line, bool unfinished) = 0;
  // The line typed where the program waits; none once the script has ended.
  virtual std::optional<std::string> user_types() = 0;
  // The program ended: so must the script.
  virtual void program_ended() = 0;
  // Where the program waits for input after the script has ended.
  [[nodiscard]] virtual std::string ended() const = 0;
  // Whether the input ends, rather than the program waiting, once the script has ended.
  [[nodiscard]] virtual bool input_ends() const = 0;

  // Where the program first differed from the script, "" while it has not.
  [[nodiscard]] const std::string& difference() const { return difference_; }

 protected:
  void differ(std::string difference) { difference_ = std::move(difference); }

 private:
  std::string difference_;
};

// A session's lines, taken in turn as the program's screen unfolds.
class SessionWalk final : public Script {
 public:
  explicit SessionWalk(const Session& session) : session_(session) {}

  bool program_writes(std::string_view line, bool unfinished) override {
    std::string shown = console::windows_1252_to_utf8(line);
    shown += unfinished ? unfinished_mark : "";
    enter_elision();
    if (eliding_) {
      if (next_ == lines().size() || lines()[next_] != shown) {
        return true;  // one of the lines left out
      }
      eliding_ = false;
    }
    if (next_ == lines().size()) {
      differ(
          side_by_side(where_last_taken() + " ends the session", "", "the program goes on", shown));
      return false;
    }
    if (lines()[next_] != shown) {
      differ(side_by_side(where(next_) + " shows", lines()[next_], "the program writes", shown));
      return false;
    }
    ++next_;
    return true;
  }

  // The README's next line, or the answer to a prompt left out.
  std::optional<std::string> user_types() override {
    enter_elision();
    if (eliding_) {
      return std::string(elided_answer);
    }
    if (next_ == lines().size()) {
      return std::nullopt;
    }
    return lines()[next_++];
  }

  void program_ended() override {
    if (eliding_ || next_ < lines().size()) {
      const std::size_t line = std::min(next_, lines().size() - 1);
      differ(side_by_side(where(line) + " shows", lines()[line], "the program has ended", ""));
    }
  }

  [[nodiscard]] std::string ended() const override {
    return where_last_taken() + " ends the session";
  }

  [[nodiscard]] bool input_ends() const override { return false; }

 private:
  // The README's place of the line the walk took last.
  [[nodiscard]] std::string where_last_taken() const { return where(next_ > 0 ? next_ - 1 : 0); }

  [[nodiscard]] const std::vector<std::string>& lines() const { return session_.lines; }

  [[nodiscard]] std::string where(std::size_t line) const { return place_of(session_, line); }

  void enter_elision() {
    if (!eliding_ && next_ < lines().size() && lines()[next_] == elision) {
      eliding_ = true;
      ++next_;
    }
  }

  const Session& session_;
  std::size_t next_ = 0;
  bool eliding_ = false;
};

// Lines typed in turn, whatever the program writes, then the end of input.
class TypedLines final : public Script {
 public:
  explicit TypedLines(const std::vector<std::string>& lines) : lines_(lines) {}

  bool program_writes(std::string_view /*line*/, bool /*unfinished*/) override { return true; }

  std::optional<std::string> user_types() override {
    return next_ < lines_.size() ? std::optional(lines_[next_++]) : std::nullopt;
  }

  void program_ended() override {
    if (next_ < lines_.size()) {
      differ("the program ended before " + json::quoted(lines_[next_]) + " was typed");
    }
  }

  [[nodiscard]] std::string ended() const override { return "all lines are typed"; }

  [[nodiscard]] bool input_ends() const override { return true; }

 private:
  const std::vector<std::string>& lines_;
  std::size_t next_ = 0;
};

// Takes each line of `written` in turn; false once one differs from the script.
bool take_lines(Script& walk, std::string_view written) {
  while (!written.empty()) {
    const std::size_t end = written.find('\n');
    if (end == std::string_view::npos) {
      return walk.program_writes(written, true);
    }
    if (!walk.program_writes(written.substr(0, end), false)) {
      return false;
    }
    written.remove_prefix(end + 1);
  }
  return true;
}

}  // namespace

std::vector<Session> readme_sessions() {
  std::istringstream text{std::string(readme_text)};
  return readme::sessions(text);
}

std::string Dialogue::input() const {
  std::string all;
  for (const Exchange& exchange : exchanges) {
    all += exchange.typed;
  }
  return all;
}

std::string Dialogue::output() const {
  std::string all;
  for (const Exchange& exchange : exchanges) {
    all += exchange.shown;
  }
  return all + ending;
}

std::optional<int> secret_of(const std::string& program) {
  return program == SECRET_PROGRAM ? std::optional<int>(readme::guessing_secret) : std::nullopt;
}

bool asks_for_more(const checker::RunResult& result) {
  const std::string end_of_input =
      console::unreadable_reason("", console::ReadStatus::end_of_input, "") + "\n";
  return result.status != 0 && result.err.ends_with(end_of_input);
}

namespace {

// The dialogue that `reference` holds with `script`.
Learnt learn(Script& script, const Reference& reference) {
  const std::string program = reference.command.back();
  Learnt learnt;
  Dialogue& dialogue = learnt.dialogue;
  const auto stop = [&learnt](std::string difference) {
    learnt.difference = std::move(difference);
    return learnt;
  };
  std::string input;
  std::string written;
  for (int run = 0; run < most_runs; ++run) {
    checker::RunOptions options;
    options.input = input;
    options.environment = reference.environment;
    const auto result = checker::run_program(reference.command, options);
    if (!result.out.starts_with(written)) {
      return stop(program + " wrote " + json::quoted(result.out) + " given " + json::quoted(input) +
                  ", not what it wrote given less");
    }
    const std::string fresh = result.out.substr(written.size());
    if (!take_lines(script, fresh)) {
      return stop(script.difference());
    }
    if (!asks_for_more(result)) {
      dialogue.ending = fresh;
      dialogue.error = result.err;
      if (take_lines(script, result.err)) {
        script.program_ended();
      }
      return stop(script.difference());
    }
    const std::optional<std::string> typed = script.user_types();
    if (!typed && script.input_ends()) {
      dialogue.ending = fresh;
      dialogue.error = result.err;
      dialogue.input_ends = true;
      return learnt;
    }
    if (!typed) {
      return stop(script.ended() + ", but " + program + " waits for input");
    }
    dialogue.exchanges.push_back({fresh, *typed + "\n"});
    input += dialogue.exchanges.back().typed;
    written = result.out;
  }
  return stop(program + " still waits for input after " + std::to_string(most_runs) + " lines");
}

}  // namespace

Learnt learn(const Session& session, const Reference& reference) {
  SessionWalk walk(session);
  return learn(walk, reference);
}

Learnt learn(const std::vector<std::string>& lines, const Reference& reference) {
  TypedLines typed(lines);
  return learn(typed, reference);
}

std::string readme_place(const Session& session) { return place_of(session, 0); }

}  // namespace sessions
