#include "sessions.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string_view>

#include "expected_texts.hpp"
#include "process.hpp"
#include "programs.hpp"

namespace sessions {

namespace {

using readme::elided_answer;
using readme::elision;
using readme::unfinished_mark;

// Far more runs than any session has lines: a program that never ends stops the learning.
constexpr int most_runs = 200;

// The programs' bytes as a UTF-8 terminal shows them: those above ASCII are the Latin-1 letters
// that the texts hold (à, é), which Windows-1252 shares.
std::string as_utf8(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      text += c;
    } else {
      text += static_cast<char>(0xC0U | (byte >> 6U));
      text += static_cast<char>(0x80U | (byte & 0x3FU));
    }
  }
  return text;
}

// Two lines one above the other, their texts aligned, so that a difference shows.
std::string side_by_side(const std::string& first_label, const std::string& first,
                         const std::string& second_label, const std::string& second) {
  const std::size_t width = std::max(first_label.size(), second_label.size()) + 2;
  const auto padded = [width](const std::string& label) {
    return label + std::string(width - label.size(), ' ');
  };
  return padded(first_label) + testing::PrintToString(first) + "\n" + padded(second_label) +
         testing::PrintToString(second);
}

// A session's lines, taken in turn as the program's screen unfolds.
class SessionWalk {
 public:
  explicit SessionWalk(const Session& session) : session_(session) {}

  // The program wrote `line` (its own bytes), unfinished when no line end followed. False, after
  // a test failure, when the README shows something else there.
  bool program_writes(std::string_view line, bool unfinished) {
    std::string shown = as_utf8(line);
    shown += unfinished ? unfinished_mark : "";
    enter_elision();
    if (eliding_) {
      if (next_ == lines().size() || lines()[next_] != shown) {
        return true;  // one of the lines left out
      }
      eliding_ = false;
    }
    if (next_ == lines().size()) {
      ADD_FAILURE() << side_by_side(where_last_taken() + " ends the session", "",
                                    "the program goes on", shown);
      return false;
    }
    if (lines()[next_] != shown) {
      ADD_FAILURE() << side_by_side(where(next_) + " shows", lines()[next_], "the program writes",
                                    shown);
      return false;
    }
    ++next_;
    return true;
  }

  // The line typed where the program waits: the README's next one, or the answer to a prompt
  // left out; none once the session has ended.
  std::optional<std::string> user_types() {
    enter_elision();
    if (eliding_) {
      return std::string(elided_answer);
    }
    if (next_ == lines().size()) {
      return std::nullopt;
    }
    return lines()[next_++];
  }

  // The program ended: so must the session.
  void program_ended() const {
    if (eliding_ || next_ < lines().size()) {
      const std::size_t line = std::min(next_, lines().size() - 1);
      ADD_FAILURE() << side_by_side(where(line) + " shows", lines()[line], "the program has ended",
                                    "");
    }
  }

  // The README's place of the line the walk took last.
  [[nodiscard]] std::string where_last_taken() const { return where(next_ > 0 ? next_ - 1 : 0); }

 private:
  [[nodiscard]] const std::vector<std::string>& lines() const { return session_.lines; }

  [[nodiscard]] std::string where(std::size_t line) const {
    return "README.md:" + std::to_string(session_.first_line + line);
  }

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

// Takes each line of `written` in turn; false once one differs from the session.
bool take_lines(SessionWalk& walk, std::string_view written) {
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
  std::ifstream text(README_PATH);
  if (!text) {
    ADD_FAILURE() << "cannot read " << README_PATH;
  }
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

std::vector<std::string> environment_of(const std::string& program) {
  return program == "guessing" ? programs::playing_against(readme::guessing_secret)
                               : std::vector<std::string>{};
}

Dialogue learn(const Session& session) {
  const std::string& program = session.program;
  SessionWalk walk(session);
  Dialogue dialogue;
  std::string input;
  std::string written;
  for (int run = 0; run < most_runs; ++run) {
    testing_support::RunOptions options;
    options.input = input;
    options.environment = environment_of(program);
    const auto result = testing_support::run_program(programs::command(program), options);
    if (!result.out.starts_with(written)) {
      ADD_FAILURE() << program << " wrote " << testing::PrintToString(result.out) << " given "
                    << testing::PrintToString(input) << ", not what it wrote given less";
      return dialogue;
    }
    const std::string fresh = result.out.substr(written.size());
    if (!take_lines(walk, fresh)) {
      return dialogue;
    }
    const bool asks_for_more =
        result.status != 0 && result.err.ends_with(expected::end_of_input + "\n");
    if (!asks_for_more) {
      dialogue.ending = fresh;
      dialogue.error = result.err;
      if (take_lines(walk, result.err)) {
        walk.program_ended();
      }
      return dialogue;
    }
    const std::optional<std::string> typed = walk.user_types();
    if (!typed) {
      ADD_FAILURE() << walk.where_last_taken() << " ends the session, but " << program
                    << " waits for input";
      return dialogue;
    }
    dialogue.exchanges.push_back({fresh, *typed + "\n"});
    input += dialogue.exchanges.back().typed;
    written = result.out;
  }
  ADD_FAILURE() << program << " still waits for input after " << most_runs << " lines";
  return dialogue;
}

Dialogue dialogue_of(const std::string& program) {
  for (const Session& session : readme_sessions()) {
    if (session.program == program) {
      return learn(session);
    }
  }
  ADD_FAILURE() << program << " has no sample session in the README";
  return {};
}

void play(const std::string& program, const Dialogue& dialogue,
          const std::vector<std::string>& environment) {
  using namespace std::chrono_literals;
  testing_support::LaunchOptions options;
  options.environment = environment;
  testing_support::Conversation conversation(programs::command(program), options);
  for (const Exchange& exchange : dialogue.exchanges) {
    SCOPED_TRACE("before typing " + testing::PrintToString(exchange.typed));
    EXPECT_EQ(conversation.read_exactly(exchange.shown), exchange.shown);
    EXPECT_EQ(conversation.read_for(50ms), "") << "written before the input it answers";
    conversation.send(exchange.typed);
  }
  EXPECT_EQ(conversation.read_exactly(dialogue.ending), dialogue.ending);
  const auto result = conversation.wait(5s);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, dialogue.error);
  EXPECT_EQ(result.status, dialogue.error.empty() ? 0 : 1);
}

}  // namespace sessions
