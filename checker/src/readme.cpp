/*
 * Collects, in one pass, the fenced blocks that open with a command, each as a session of its
 * arguments and the lines after it. A session stays open until the next fence, which alone adds it
 * to the result.
 */
#include "checker/readme.hpp"

#include <algorithm>
#include <optional>

namespace readme {

namespace {

constexpr std::string_view fence = "```";
constexpr std::string_view command_prefix = "$ ./run ";

}  // namespace

std::vector<Session> sessions(std::istream& text) {
  std::vector<Session> all;
  std::optional<Session> session;
  bool inside_block = false;
  bool first_of_block = false;
  std::size_t indent = 0;  // a block within a list is indented as deep as its fence
  std::size_t number = 0;
  for (std::string line; std::getline(text, line);) {
    ++number;
    // A blank line gives npos, brought down to its size so that substr cannot throw.
    const std::size_t line_indent = std::min(line.find_first_not_of(' '), line.size());
    if (std::string_view(line).substr(line_indent).starts_with(fence)) {
      if (session) {
        all.push_back(std::move(*session));
        session.reset();
      }
      inside_block = !inside_block;
      first_of_block = inside_block;
      indent = line_indent;
      continue;
    }
    line.erase(0, std::min(indent, line_indent));
    if (first_of_block && line.starts_with(command_prefix)) {
      session = Session{line.substr(command_prefix.size()), number + 1, {}};
    } else if (session) {
      session->lines.push_back(line);
    }
    first_of_block = false;
  }
  return all;
}

}  // namespace readme
