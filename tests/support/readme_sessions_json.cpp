// Prints, as one JSON object, the README's sessions and the marks they are written with, for the
// browser test (web/test/browser_test.mjs): readme_sessions_json <README>
#include <fstream>
#include <iostream>
#include <string>

#include "json.hpp"
#include "readme.hpp"

int main(int argc, char** argv) {
  // Exit status 2 means a wrong call and 1 an unreadable file, so a script can tell them apart.
  // Both paths leave standard output empty.
  if (argc != 2) {
    std::cerr << "usage: readme_sessions_json <README>\n";
    return 2;
  }
  std::ifstream text(argv[1]);
  if (!text) {
    std::cerr << "readme_sessions_json: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::cout << "{\n  \"unfinishedMark\": " << json::quoted(std::string(readme::unfinished_mark))
            << ",\n  \"elision\": " << json::quoted(std::string(readme::elision))
            << ",\n  \"elidedAnswer\": " << json::quoted(std::string(readme::elided_answer))
            << ",\n  \"guessingSecret\": " << readme::guessing_secret << ",\n  \"sessions\": [";
  // Written before a session rather than after it: the first gets only a line break, later ones a
  // comma as well, so the array never ends in a comma, which JSON forbids. With no sessions the
  // array is simply empty.
  const char* separator = "\n";
  for (const readme::Session& session : readme::sessions(text)) {
    std::cout << separator << "    {\"program\": " << json::quoted(session.program)
              << ", \"firstLine\": " << session.first_line << ", \"lines\": [";
    const char* line_separator = "";
    for (const std::string& line : session.lines) {
      std::cout << line_separator << json::quoted(line);
      line_separator = ", ";
    }
    std::cout << "]}";
    separator = ",\n";
  }
  std::cout << "\n  ]\n}\n";
}
