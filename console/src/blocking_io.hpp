#pragma once

#include <poll.h>
#include <unistd.h>

#include <cerrno>

// Reads and writes that behave the same on a blocking and on a non-blocking descriptor (one
// that another program set O_NONBLOCK on): where the call would block, poll(2) waits for the
// descriptor without spinning, then the call is made again. A call a signal interrupted is
// made again too.
namespace console::blocking_io {

inline bool would_block(int error) {
#if EWOULDBLOCK != EAGAIN
  if (error == EWOULDBLOCK) {
    return true;
  }
#endif
  return error == EAGAIN;
}

/// `call()` (a read or write on `fd`) until it neither would block nor is interrupted; its
/// result, -1 with errno set on a real failure.
template <typename Call>
ssize_t retry(int fd, short ready_event, Call call) {
  for (;;) {
    const ssize_t count = call();
    if (count >= 0 || (errno != EINTR && !would_block(errno))) {
      return count;
    }
    if (errno != EINTR) {
      pollfd watched{fd, ready_event, 0};
      ::poll(&watched, 1, -1);  // an error here shows again in the next call
    }
  }
}

inline ssize_t read(int fd, char* buffer, std::size_t size) {
  return retry(fd, POLLIN, [&] { return ::read(fd, buffer, size); });
}

inline ssize_t write(int fd, const char* text, std::size_t size) {
  return retry(fd, POLLOUT, [&] { return ::write(fd, text, size); });
}

}  // namespace console::blocking_io
