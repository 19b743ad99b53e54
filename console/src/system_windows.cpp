/*
 * Carries out the library's reads, writes and closes through C runtime descriptors, except that
 * text for a console goes to WriteConsoleW as UTF-16. The encoding chosen by encoding_of decides
 * which path write_text takes.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <climits>
#include <cstdlib>

#include "system.hpp"

namespace console::system {

namespace {

// The CRT's calls take an unsigned int count.
unsigned int clamped(std::size_t size) {
  // The runtime returns counts as int, so larger requests are cut to INT_MAX; the writing loops
  // send the remainder in further rounds.
  return size > INT_MAX ? static_cast<unsigned int>(INT_MAX) : static_cast<unsigned int>(size);
}

HANDLE handle_of(int fd) {
  return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));  // NOLINT(performance-no-int-to-ptr)
}

bool is_console(int fd) {
  DWORD mode = 0;
  // GetConsoleMode succeeds only on console handles, so a file or pipe gives false.
  return ::GetConsoleMode(handle_of(fd), &mode) != 0;
}

}  // namespace

long read(int fd, char* buffer, std::size_t size) { return ::_read(fd, buffer, clamped(size)); }

bool input_arrived(int /*fd*/) { return false; }

long write(int fd, const char* bytes, std::size_t size) {
  return ::_write(fd, bytes, clamped(size));
}

int close(int fd) { return ::_close(fd); }

void prepare_standard_stream(int fd) {
  const bool console_input = fd == standard_input && is_console(fd);
  static_cast<void>(::_setmode(fd, console_input ? _O_TEXT : _O_BINARY));
}

Encoding encoding_of(int fd) { return is_console(fd) ? Encoding::console : Encoding::windows_1252; }

bool write_text(int fd, std::string_view text, Encoding encoding) {
  if (encoding != Encoding::console) {
    return write_all(fd, text);
  }
  const std::u16string converted = windows_1252_to_utf16(text);
  std::u16string_view units = converted;
  while (!units.empty()) {
    DWORD written = 0;
    const auto count = static_cast<DWORD>(clamped(units.size()));
    if (::WriteConsoleW(handle_of(fd), units.data(), count, &written, nullptr) == 0 ||
        written == 0) {
      // WriteConsoleW reports through GetLastError, while callers read errno. A call that wrote
      // nothing also stops here, as the loop would otherwise never end.
      errno = EIO;
      return false;
    }
    units.remove_prefix(written);
  }
  return true;
}

std::string_view argv0() {
  // __argv is null in a program that starts from wmain.
  const char* name = __argv != nullptr ? __argv[0] : nullptr;
  return name != nullptr ? name : "";  // started with no arguments at all
}

const std::string_view path_separators = "/\\";

}  // namespace console::system
