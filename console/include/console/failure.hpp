#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/number_reading.hpp"

// Every error line the programs write, and the one way they stop on an error.
namespace console {

/// What the error lines call the numbers a program expects.
inline constexpr std::string_view integer_label = "entier";
inline constexpr std::string_view number_label = "nombre";

/// A refused word is shown this far at most in an error line.
inline constexpr std::size_t shown_word_length = 40;

/// Why a read found no number: what was `expected` (a label above) and what was found, the end
/// of input or `word`, the start of the refused word (more than `shown_word_length` characters
/// of it mean that it was longer).
std::string unreadable_reason(std::string_view expected, ReadStatus status, std::string_view word);

/// Why standard input or output failed, `error` being the errno value.
std::string read_failure_reason(int error);
std::string write_failure_reason(int error);

inline constexpr std::string_view memory_exhausted_reason = "memoire epuisee";

/// The name the program was built as, which error lines show when argv[0] gives none that can
/// stand in a line. Defined by each executable: CMake's `link_console` compiles it in.
extern const std::string_view built_name;

/// An error line holds this many bytes at most, its line end included.
inline constexpr std::size_t error_line_length = 1024;

/// Writes "<program>: <reason>" as one line, <program> being the base name of argv[0] or else
/// `built_name`, on standard error and ends the process with status 1. A name too long to leave
/// room for the reason within `error_line_length` is cut to its first bytes and "...".
/// Pending standard output is dropped: callers flush first what must stay. Allocates nothing,
/// so that it can report memory exhaustion too.
[[noreturn]] void fail(std::string_view reason);

}  // namespace console
