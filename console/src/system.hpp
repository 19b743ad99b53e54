#pragma once

#include <cstddef>
#include <string_view>

#include "console/encoding.hpp"

// What the console library asks of the operating system, one source per system:
// system_posix.cpp and system_windows.cpp.
namespace console::system {

inline constexpr int standard_input = 0;
inline constexpr int standard_output = 1;
inline constexpr int standard_error = 2;

/// Reads up to `size` bytes: the count, 0 at the end of input, -1 with errno set on a failure.
/// Behaves the same on a non-blocking descriptor (waits for it without spinning) and retries a
/// call that a signal interrupted.
long read(int fd, char* buffer, std::size_t size);

/// Whether a `read` of `fd` would return at once, with input, its end or an error. Windows: always
/// false, so that a reader never takes more than what it already holds without waiting.
bool input_arrived(int fd);

/// Writes up to `size` bytes, as `read` reads them.
long write(int fd, const char* text, std::size_t size);

/// Closes `fd`: 0, or -1 with errno set.
int close(int fd);

/// Makes standard stream `fd` pass its bytes unchanged (Windows: binary mode, except a console's
/// input, whose text mode makes Ctrl-Z at the start of a line end it).
void prepare_standard_stream(int fd);

/// How text should leave through `fd` (see `encoding_for` in encoding.hpp).
Encoding encoding_of(int fd);

/// Writes `text` to the Windows console behind `fd`: true when it was all written.
bool write_console(int fd, std::u16string_view text);

/// The program's argv[0], as the system keeps it from start-up; empty when there was none.
std::string_view argv0();

}  // namespace console::system
