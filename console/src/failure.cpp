#include "console/failure.hpp"

#include <sys/uio.h>
#include <unistd.h>

#include <array>
#include <cerrno>  // program_invocation_short_name
#include <cstdlib>
#include <cstring>
#include <new>

namespace console {

namespace {

// The word as it can stand in a one-line message: shortened, other bytes than printable ASCII
// written as \xHH.
std::string quoted(std::string_view word) {
  constexpr std::array<char, 17> hex{"0123456789ABCDEF"};
  std::string text = "\"";
  for (const char c : word.substr(0, shown_word_length)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      text.push_back(c);
    } else {
      text.append("\\x").append({hex[byte >> 4U], hex[byte & 0xFU]});
    }
  }
  text.append(word.size() > shown_word_length ? "...\"" : "\"");
  return text;
}

iovec piece(std::string_view text) {
  // writev only reads through the pointer.
  return {const_cast<char*>(text.data()),
          text.size()};  // NOLINT(cppcoreguidelines-pro-type-const-cast)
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
  const std::array<iovec, 4> line{piece(program_invocation_short_name), piece(": "), piece(reason),
                                  piece("\n")};
  [[maybe_unused]] const ssize_t written = ::writev(STDERR_FILENO, line.data(), line.size());
  std::_Exit(EXIT_FAILURE);
}

}  // namespace console
