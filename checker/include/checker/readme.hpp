#pragma once

// The README's sample sessions and the marks they are written with. A session is a fenced block
// that starts with `$ ./run <program>`; the lines below it are the screen, with the README's two
// marks: a last line that ends in "⏎" is left unfinished, and a line "..." stands for exchanges
// left out, each answered 0. guessing's sessions are won against the secret 42.

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace readme {

inline constexpr std::string_view unfinished_mark = "\u23CE";  // ⏎
inline constexpr std::string_view elision = "...";
inline constexpr std::string_view elided_answer = "0";
inline constexpr int guessing_secret = 42;

/// One sample session: its program, and the lines shown below its command.
struct Session {
  std::string program;
  std::size_t first_line = 0;  // the README's line number of `lines.front()`
  std::vector<std::string> lines;
};

/// Every session in `text`, the README, in order.
std::vector<Session> sessions(std::istream& text);

}  // namespace readme
