/* The floor for guessing: the same game in plain C with one write(2) per text and its own
 * buffered read(2) parsing of integers, to measure the real program against. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static char buffer[65536];
static size_t next, filled;

/* The byte at the read position, or -1 once input has ended. */
static int peek(void) {
  if (next == filled) {
    const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0) {
      return -1;
    }
    next = 0;
    filled = (size_t)count;
  }
  return (unsigned char)buffer[next];
}

static int is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

/* Reads the next integer into *value; 0 at end of input. */
static int read_entry(long* value) {
  int c;
  while ((c = peek()) >= 0 && is_space(c)) {
    ++next;
  }
  if (c < 0) {
    return 0;
  }
  const int negative = c == '-';
  if (c == '-' || c == '+') {
    ++next;
  }
  long magnitude = 0;
  while ((c = peek()) >= '0' && c <= '9') {
    magnitude = magnitude * 10 + (c - '0');
    ++next;
  }
  *value = negative ? -magnitude : magnitude;
  return 1;
}

static void say(const char* text) {
  if (write(STDOUT_FILENO, text, strlen(text)) < 0) {
    exit(1);
  }
}

static long entry(void) {
  long value;
  if (!read_entry(&value)) {
    exit(1);
  }
  return value;
}

int main(void) {
  srand((unsigned)time(NULL));
  const long secret = rand() % 101;
  say("donner un nombre entre 0 & 100\n\n");
  long tries = 1;
  long guess = entry();
  while (guess != secret) {
    while (guess < 0 || guess > 100) {
      say("Ceci n'est pas un nombre entre 0 et 100 ! Re-essayer\n\n");
      guess = entry();
    }
    if (guess < secret) {
      say("Trop petit ! Re-essayer : \n\n");
      guess = entry();
      ++tries;
    }
    if (guess > secret) {
      say("Trop grand ! Re-essayer : \n\n");
      guess = entry();
      ++tries;
    }
  }
  char success[80];
  snprintf(success, sizeof success, "YOUPI, tavik va te sucer pour ta win en %ld coups\n", tries);
  say(success);
  return 0;
}
