/* Starts a program in surroundings that a pipe cannot give it, for the tests that run the
 * programs there:
 *   launcher [OPTION...] -- COMMAND [ARGUMENT...]
 *     --stdin directory|closed        standard input on the root directory, or closed
 *     --stdout full|closed|terminal   standard output on /dev/full, closed, or a raw
 *                                     pseudo-terminal whose bytes it passes on, unchanged, to its
 *                                     own standard output
 *     --non-blocking                  O_NONBLOCK on standard input and output
 *     --address-space BYTES           RLIMIT_AS
 *     --split-input-at N              its own standard input, read to its end, passed on in two
 *                                     parts: N bytes, then, after 5 ms, the rest; a pipe holds
 *                                     each part whole, so the program sees a part whole or not at
 *                                     all
 *     --argv N WORD...                the program's arguments, argv[0] included, in place of
 *                                     COMMAND's own
 * It ends as the program does: with its exit status, or by the signal that ended it. Status 125
 * for a misuse or a failure of its own. It ends with _exit, which runs no exit handler: a library
 * preloaded for the program (fixed_secret, injected_faults) is preloaded into it too, and its
 * handlers are the program's to run. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

enum { own_failure = 125, most_pipe_size = 1 << 20 };

struct settings {
  const char* in;
  const char* out;
  int non_blocking;
  long long address_space;
  long long split_at; /* -1: none */
  char** argv;        /* NULL: the command's */
  char** command;
};

static void fail(const char* what) {
  fprintf(stderr, "launcher: %s: %s\n", what, strerror(errno));
  _exit(own_failure);
}

static void misuse(void) {
  fputs(
      "usage: launcher [--stdin S] [--stdout S] [--non-blocking] [--address-space BYTES]\n"
      "                [--split-input-at N] [--argv N WORD...] -- COMMAND...\n",
      stderr);
  _exit(own_failure);
}

static struct settings parse(int argc, char** argv) {
  struct settings settings = {NULL, NULL, 0, 0, -1, NULL, NULL};
  int at = 1;
  for (; at < argc && strcmp(argv[at], "--") != 0; ++at) {
    const int has_value = at + 1 < argc;
    if (strcmp(argv[at], "--stdin") == 0 && has_value) {
      settings.in = argv[++at];
    } else if (strcmp(argv[at], "--stdout") == 0 && has_value) {
      settings.out = argv[++at];
    } else if (strcmp(argv[at], "--non-blocking") == 0) {
      settings.non_blocking = 1;
    } else if (strcmp(argv[at], "--address-space") == 0 && has_value) {
      settings.address_space = atoll(argv[++at]);
    } else if (strcmp(argv[at], "--split-input-at") == 0 && has_value) {
      settings.split_at = atoll(argv[++at]);
    } else if (strcmp(argv[at], "--argv") == 0 && has_value) {
      const int count = atoi(argv[++at]);
      if (count < 0 || at + count >= argc) {
        misuse();
      }
      /* The words are moved one place down, over the count, and ended with the NULL they need. */
      settings.argv = &argv[at];
      for (int word = 0; word < count; ++word) {
        argv[at + word] = argv[at + word + 1];
      }
      at += count;
      argv[at] = NULL;
    } else {
      misuse();
    }
  }
  if (at + 1 >= argc) {
    misuse();
  }
  settings.command = &argv[at + 1];
  return settings;
}

/* Puts `fd` in the place of standard stream `place`. */
static void place_at(int fd, int place) {
  if (fd < 0 || dup2(fd, place) < 0) {
    fail("a standard stream");
  }
  close(fd);
}

/* A pseudo-terminal in raw mode, so that what the program writes arrives unchanged: the master
 * in ends[0], the terminal the program sees in ends[1]. */
static void open_terminal(int ends[2]) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    fail("pseudo-terminal");
  }
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  struct termios raw;
  if (terminal < 0 || tcgetattr(terminal, &raw) != 0) {
    fail("pseudo-terminal");
  }
  cfmakeraw(&raw);
  tcsetattr(terminal, TCSANOW, &raw);
  ends[0] = master;
  ends[1] = terminal;
}

/* Writes all of `bytes` to `fd`, as far as the reader takes them. */
static void write_all(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t count = write(fd, bytes, size);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      return;
    }
    bytes += count;
    size -= (size_t)count;
  }
}

/* All of standard input, to its end; its size in `size`. */
static char* read_all(size_t* size) {
  size_t capacity = 1 << 16;
  char* all = malloc(capacity);
  *size = 0;
  for (;;) {
    if (all == NULL) {
      fail("memory");
    }
    const ssize_t count = read(STDIN_FILENO, all + *size, capacity - *size);
    if (count == 0) {
      return all;
    }
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      fail("standard input");
    }
    *size += (size_t)count;
    if (*size == capacity) {
      capacity *= 2;
      all = realloc(all, capacity);
    }
  }
}

/* Sets the program's surroundings in this process, then becomes the program. */
static void become_program(const struct settings* settings) {
  if (settings->in != NULL && strcmp(settings->in, "directory") == 0) {
    place_at(open("/", O_RDONLY | O_DIRECTORY), STDIN_FILENO);
  } else if (settings->in != NULL && strcmp(settings->in, "closed") == 0) {
    close(STDIN_FILENO);
  }
  if (settings->out != NULL && strcmp(settings->out, "full") == 0) {
    place_at(open("/dev/full", O_WRONLY), STDOUT_FILENO);
  } else if (settings->out != NULL && strcmp(settings->out, "closed") == 0) {
    close(STDOUT_FILENO);
  }
  if (settings->non_blocking) {
    /* The flag belongs to the open pipe, which this process shares with the one that started it. */
    fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    fcntl(STDOUT_FILENO, F_SETFL, fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK);
  }
  if (settings->address_space > 0) {
    const struct rlimit limit = {(rlim_t)settings->address_space, (rlim_t)settings->address_space};
    setrlimit(RLIMIT_AS, &limit);
  }
  char** argv = settings->argv != NULL ? settings->argv : settings->command;
  execv(settings->command[0], argv);
  fail(settings->command[0]);
}

/* Ends this process as the program `pid` ended. */
static void end_as(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      fail("waitpid");
    }
  }
  if (WIFSIGNALED(status)) {
    signal(WTERMSIG(status), SIG_DFL);
    raise(WTERMSIG(status));
    _exit(128 + WTERMSIG(status));
  }
  _exit(WEXITSTATUS(status));
}

/* The program started in a child process, with `kept` in the place of standard stream `place`;
 * `other`, the end that this process keeps, is closed there. */
static pid_t start_program(const struct settings* settings, int kept, int place, int other) {
  const pid_t pid = fork();
  if (pid < 0) {
    fail("fork");
  }
  if (pid == 0) {
    close(other);
    place_at(kept, place);
    become_program(settings);
  }
  close(kept);
  return pid;
}

/* The program on a pseudo-terminal, its bytes passed on to this process's standard output. */
static void run_on_terminal(const struct settings* settings) {
  int ends[2];
  open_terminal(ends);
  const pid_t pid = start_program(settings, ends[1], STDOUT_FILENO, ends[0]);
  char chunk[4096];
  ssize_t count;
  /* Once the program has closed the terminal, reading the master fails with EIO. */
  while ((count = read(ends[0], chunk, sizeof chunk)) > 0 || (count < 0 && errno == EINTR)) {
    write_all(STDOUT_FILENO, chunk, count > 0 ? (size_t)count : 0);
  }
  end_as(pid);
}

/* The program given this process's standard input in two parts. */
static void run_with_split_input(const struct settings* settings) {
  size_t size = 0;
  char* input = read_all(&size);
  const size_t first = (size_t)settings->split_at < size ? (size_t)settings->split_at : size;
  int ends[2];
  if (pipe(ends) != 0) {
    fail("pipe");
  }
  const size_t larger = first > size - first ? first : size - first;
  fcntl(ends[1], F_SETPIPE_SZ, (int)(larger < most_pipe_size ? larger : most_pipe_size));
  const pid_t pid = start_program(settings, ends[0], STDIN_FILENO, ends[1]);
  signal(SIGPIPE, SIG_IGN); /* a program that stops reading leaves the rest unsent */
  write_all(ends[1], input, first);
  const struct timespec pause = {0, 5 * 1000 * 1000};
  nanosleep(&pause, NULL);
  write_all(ends[1], input + first, size - first);
  close(ends[1]);
  free(input);
  end_as(pid);
}

int main(int argc, char** argv) {
  const struct settings settings = parse(argc, argv);
  const int on_terminal = settings.out != NULL && strcmp(settings.out, "terminal") == 0;
  if (on_terminal && settings.split_at >= 0) {
    misuse();
  }
  if (on_terminal) {
    run_on_terminal(&settings);
  } else if (settings.split_at >= 0) {
    run_with_split_input(&settings);
  } else {
    become_program(&settings);
  }
  return own_failure;
}
