#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <string>

#include "system.hpp"

#if defined(__APPLE__)
#include <crt_externs.h>
#elif !defined(__GLIBC__) && !defined(__wasi__)
#include <cstdlib>  // getprogname
#endif

namespace console::system {

namespace {

bool would_block(int error) {
#if EWOULDBLOCK != EAGAIN
  if (error == EWOULDBLOCK) {
    return true;
  }
#endif
  return error == EAGAIN;
}

// `call()` until it neither would block nor is interrupted: where it would block (a descriptor
// that another program set O_NONBLOCK on), poll(2) waits for `fd` to be ready.
template <typename Call>
long retry(int fd, short ready_event, Call call) {
  for (;;) {
    const long count = call();
    if (count >= 0 || (errno != EINTR && !would_block(errno))) {
      return count;
    }
    if (errno != EINTR) {
      pollfd watched{fd, ready_event, 0};
      ::poll(&watched, 1, -1);  // an error here shows again in the next call
    }
  }
}

bool locale_is_utf8() {
  // The locale is set from the environment only for this question, then put back as it was.
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  const bool set = std::setlocale(LC_CTYPE, "") != nullptr;
  const std::string_view codeset = set ? ::nl_langinfo(CODESET) : "";
  const bool utf8 = codeset == "UTF-8";
  static_cast<void>(std::setlocale(LC_CTYPE, previous.c_str()));
  return utf8;
}

}  // namespace

long read(int fd, char* buffer, std::size_t size) {
  return retry(fd, POLLIN, [&] { return ::read(fd, buffer, size); });
}

bool input_arrived(int fd) {
#if defined(__wasi__)
  static_cast<void>(fd);
  return false;  // runtimes may answer that input is ready when none is
#else
  pollfd watched{fd, POLLIN, 0};
  return ::poll(&watched, 1, 0) > 0;
#endif
}

long write(int fd, const char* bytes, std::size_t size) {
  return retry(fd, POLLOUT, [&] { return ::write(fd, bytes, size); });
}

bool write_text(int fd, std::string_view text, Encoding encoding) {
  return encoding == Encoding::utf8 ? write_all(fd, windows_1252_to_utf8(text))
                                    : write_all(fd, text);
}

int close(int fd) { return ::close(fd); }

void prepare_standard_stream(int /*fd*/) {}

Encoding encoding_of(int fd) {
  return ::isatty(fd) != 0 && locale_is_utf8() ? Encoding::utf8 : Encoding::windows_1252;
}

std::string_view argv0() {
#if defined(__GLIBC__)
  const char* name = program_invocation_name;
#elif defined(__APPLE__)
  const char* name = (*_NSGetArgv())[0];
#elif defined(__wasi__)
  const char* name = nullptr;  // the runtime keeps the arguments; the C library keeps no name
#else
  const char* name = getprogname();
#endif
  return name != nullptr ? name : "";  // started with no arguments at all
}

const std::string_view path_separators = "/";

}  // namespace console::system
