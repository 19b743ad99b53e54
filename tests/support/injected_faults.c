/* Test-only faults, preloaded with LD_PRELOAD into a program under test:
 *   FAULT_READ_EIO_AT=n        the n-th read(2) of standard input fails with EIO;
 *   FAULT_READ_AT_MOST=n       each read(2) of standard input takes n bytes at most, so that a
 *                              test knows what each read brings however fast input arrives;
 *   FAULT_CLOSE_STDOUT_EIO=1   closing standard output reports EIO (as NFS may for a lost write).
 * Every other call goes through to the C library. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

static long setting(const char* name) {
  const char* value = getenv(name);
  return value == NULL ? 0 : atol(value);
}

ssize_t read(int fd, void* buffer, size_t size) {
  static ssize_t (*real_read)(int, void*, size_t);
  static long reads_of_standard_input;
  if (real_read == NULL) {
    real_read = (ssize_t(*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");
  }
  if (fd == STDIN_FILENO && ++reads_of_standard_input == setting("FAULT_READ_EIO_AT")) {
    errno = EIO;
    return -1;
  }
  const long at_most = fd == STDIN_FILENO ? setting("FAULT_READ_AT_MOST") : 0;
  return real_read(fd, buffer, at_most > 0 && (size_t)at_most < size ? (size_t)at_most : size);
}

int close(int fd) {
  static int (*real_close)(int);
  if (real_close == NULL) {
    real_close = (int (*)(int))dlsym(RTLD_NEXT, "close");
  }
  const int result = real_close(fd);
  if (fd == STDOUT_FILENO && result == 0 && setting("FAULT_CLOSE_STDOUT_EIO") != 0) {
    errno = EIO;
    return -1;
  }
  return result;
}
