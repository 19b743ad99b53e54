#include "console/failure.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

#include "system.hpp"

namespace console {

namespace {

bool is_printable_ascii(char c) { return c >= 0x20 && c < 0x7F; }

// The word as it can stand in a one-line message, shortened: every byte but printable ASCII, the
// quote and the backslash included, written as \xHH, so that the line reads back to its bytes.
std::string quoted(std::string_view word) {
  constexpr std::array<char, 17> hex{"0123456789ABCDEF"};
  std::string text = "\"";
  for (const char c : word.substr(0, shown_word_length)) {
    const auto byte = static_cast<unsigned char>(c);
    if (is_printable_ascii(c) && c != '"' && c != '\\') {
      text.push_back(c);
    } else {
      text.append("\\x").append({hex[byte >> 4U], hex[byte & 0xFU]});
    }
  }
  text.append(word.size() > shown_word_length ? "...\"" : "\"");
  return text;
}

// The name that starts each error line: the base name of argv[0] without the ".exe" that Windows
// adds, as the user called the program (a copy or a link keeps its own name, as with any command),
// unless that is empty or holds bytes that would break or colour the line (a newline, an escape
// sequence): then the name the program was built as, so that the line still says who wrote it.
std::string_view program_name() {
  std::string_view name = system::argv0();
  name.remove_prefix(std::min(name.size(), name.find_last_of(system::path_separators) + 1));
  const std::string_view suffix = ".exe";
  const auto same_letter = [](char expected, char c) {
    return expected == std::tolower(static_cast<unsigned char>(c));
  };
  if (name.size() >= suffix.size() &&
      std::equal(suffix.begin(), suffix.end(), name.end() - suffix.size(), same_letter)) {
    name.remove_suffix(suffix.size());
  }
  const bool usable = !name.empty() && std::all_of(name.begin(), name.end(), is_printable_ascii);
  return usable ? name : built_name;
}

// Installed before main, so that no allocation in any program can end in std::bad_alloc.
[[noreturn]] void report_memory_exhaustion() { fail(memory_exhausted_reason); }
[[maybe_unused]] const std::new_handler previous_handler =
    std::set_new_handler(&report_memory_exhaustion);

}  // namespace

std::string unreadable_reason(std::string_view expected, ReadStatus status, std::string_view word) {
  std::string reason = std::string(expected) + " attendu, trouve ";
  if (status == ReadStatus::end_of_input) {
    return reason + "la fin de la saisie";
  }
  reason += quoted(word);
  if (status == ReadStatus::out_of_range) {
    reason += " (hors limites)";
  } else if (word.starts_with(',')) {
    reason += " (le separateur decimal est le point)";
  }
  return reason;
}

std::string read_failure_reason(int error) {
  return std::string("lecture impossible sur l'entree standard : ") + std::strerror(error);
}

std::string write_failure_reason(int error) {
  return std::string("ecriture impossible sur la sortie standard : ") + std::strerror(error);
}

void fail(std::string_view reason) {
  // One write keeps the line whole; if standard error fails too, the exit status still tells.
  std::array<char, error_line_length> line{};
  char* end = line.data();
  const auto put = [&line, &end](std::string_view piece) {
    const std::size_t room = line.size() - 1 - static_cast<std::size_t>(end - line.data());
    end = std::copy_n(piece.data(), std::min(piece.size(), room), end);
  };
  // A name too long to leave room for the reason is cut, and says so: the reason always shows.
  const std::string_view separator = ": ";
  const std::string_view cut_mark = "...";
  const std::string_view name = program_name();
  const std::size_t room_for_name =
      line.size() - 1 - std::min(line.size() - 1, separator.size() + reason.size());
  if (name.size() <= room_for_name) {
    put(name);
  } else {
    put(name.substr(0, room_for_name - std::min(room_for_name, cut_mark.size())));
    put(cut_mark);
  }
  put(separator);
  put(reason);
  *end++ = '\n';
  system::prepare_standard_stream(system::standard_error);
  static_cast<void>(system::write(system::standard_error, line.data(),
                                  static_cast<std::size_t>(end - line.data())));
  std::_Exit(EXIT_FAILURE);
}

}  // namespace console
