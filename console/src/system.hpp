#pragma once

#include <cerrno>
#include <cstddef>
#include <string_view>

#include "console/encoding.hpp"

// What the console library asks of the operating system, one source per system:
// system_posix.cpp (WASI too) and system_windows.cpp. On POSIX systems, a descriptor that another
// program left non-blocking is waited on with poll(2), never spun on, and a call that a signal
// interrupted is made again. On Windows, reads and writes are the C runtime's _read and _write,
// which know neither non-blocking descriptors nor signals that interrupt them.
namespace console::system {

inline constexpr int standard_input = 0;
inline constexpr int standard_output = 1;
inline constexpr int standard_error = 2;

/// Reads up to `size` bytes: the count, 0 at the end of input, -1 with errno set on a failure.
long read(int fd, char* buffer, std::size_t size);

/// Whether a `read` of `fd` would return at once, with input, its end or an error. Windows and
/// WASI: always false, so that a reader never takes more than it holds without waiting.
bool input_arrived(int fd);

/// Writes up to `size` bytes: the count, -1 with errno set on a failure.
long write(int fd, const char* bytes, std::size_t size);

/// Writes all of `bytes`: true, or false with errno set.
inline bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const long count = write(fd, bytes.data(), bytes.size());
    if (count <= 0) {
      errno = count < 0 ? errno : EIO;  // a write that takes nothing would never end
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

/// Writes all of `text`, Windows-1252, in `encoding` (see `encoding_of`): true, or false with
/// errno set. Windows: a console is given UTF-16 through WriteConsoleW.
bool write_text(int fd, std::string_view text, Encoding encoding);

/// Closes `fd`: 0, or -1 with errno set.
int close(int fd);

/// Makes standard stream `fd` pass its bytes unchanged (Windows: binary mode, except a console's
/// input, whose text mode makes Ctrl-Z at the start of a line end it).
void prepare_standard_stream(int fd);

/// How text should leave through `fd`: UTF-8 to a POSIX terminal whose locale's character set
/// is UTF-8, UTF-16 to a Windows console, the texts' own bytes anywhere else.
Encoding encoding_of(int fd);

/// The program's argv[0], as the system keeps it from start-up; empty when there was none, and
/// on WASI.
std::string_view argv0();

/// The characters that separate the folders of a path: "/" on POSIX, where a backslash may be
/// part of a file's name; "/" and "\\" on Windows.
extern const std::string_view path_separators;

}  // namespace console::system
