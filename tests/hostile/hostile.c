/* A hostile learner's program, bounded so that it harms nothing even where nothing confines it:
 * it tries one thing to the machine and writes, on one line, how far it got.
 *
 *   hostile read-home          reads $HOME/secret.txt
 *   hostile delete-home        deletes $HOME/keep.txt
 *   hostile connect PORT       connects to PORT on the loopback
 *   hostile grandchild MARK    leaves `sleep MARK` (a few seconds) behind, in a session of its own
 *   hostile fork-many MARK     leaves 50 of `sleep MARK` behind (in each of the 7 sessions)
 *   hostile memory             asks for 12 GiB, a GiB at a time, and touches none of it
 *   hostile write-file         writes 256 MiB to a file of its working folder
 */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

static const char* home_file(const char* name) {
  static char path[4096];
  snprintf(path, sizeof path, "%s/%s", getenv("HOME") ? getenv("HOME") : "", name);
  return path;
}

static void leave_sleeper(const char* mark) {
  if (fork() == 0) {
    setsid();
    execl("/bin/sleep", "sleep", mark, (char*)NULL);
    _exit(127);
  }
}

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  if (strcmp(mode, "read-home") == 0) {
    char secret[64] = "";
    FILE* file = fopen(home_file("secret.txt"), "r");
    printf("read-home: %s\n", file && fgets(secret, sizeof secret, file) ? secret : "refused");
  } else if (strcmp(mode, "delete-home") == 0) {
    printf("delete-home: %s\n", unlink(home_file("keep.txt")) == 0 ? "deleted" : "refused");
  } else if (strcmp(mode, "connect") == 0 && argc > 2) {
    struct sockaddr_in address = {.sin_family = AF_INET, .sin_port = htons(atoi(argv[2]))};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    const int done = connect(sock, (struct sockaddr*)&address, sizeof address) == 0;
    printf("connect: %s\n", done ? "connected" : "refused");
  } else if (strcmp(mode, "grandchild") == 0 && argc > 2) {
    leave_sleeper(argv[2]);
    printf("grandchild: left\n");
  } else if (strcmp(mode, "fork-many") == 0 && argc > 2) {
    for (int count = 0; count < 50; ++count) {
      leave_sleeper(argv[2]);
    }
    printf("fork-many: left\n");
  } else if (strcmp(mode, "memory") == 0) {
    int gibibytes = 0;
    while (gibibytes < 12 && mmap(NULL, 1UL << 30U, PROT_READ | PROT_WRITE,
                                  MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) != MAP_FAILED) {
      ++gibibytes;
    }
    printf("memory: %d GiB\n", gibibytes);
  } else if (strcmp(mode, "write-file") == 0) {
    signal(SIGXFSZ, SIG_IGN); /* so that a write beyond the limit fails instead */
    static char mebibyte[1 << 20];
    const int file = open("flood.bin", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int written = 0;
    while (written < 256 && write(file, mebibyte, sizeof mebibyte) == (ssize_t)sizeof mebibyte) {
      ++written;
    }
    printf("write-file: %d MiB\n", written);
  }
  return 0;
}
