/* Stand-ins for time, srand and rand, preloaded into guessing with LD_PRELOAD by the checker and
 * the tests: the game draws the secret that GUESSING_SECRET names (0 to 100), and the calls are
 * held to their contract: time with a null argument, then srand with its result, then rand, once
 * each. */
#define _GNU_SOURCE
/* A clock past 2038, which 32-bit systems give only to programs built with a 64-bit time_t: a
 * program built without one calls another function than this time, and draws no known secret. */
#define _FILE_OFFSET_BITS 64
#define _TIME_BITS 64
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static const time_t fixed_now = 4102444800; /* 2100-01-01 */

/* How far the calls have come: 0 none, 1 time, 2 srand, 3 rand. */
static int calls_made;

static void violation(const char* what) {
  fprintf(stderr, "fixed_secret: %s\n", what);
  _exit(99);
}

/* AddressSanitizer's interceptor of time passes a pointer of its own to the real one. */
static int time_is_intercepted(void) { return dlsym(RTLD_DEFAULT, "__asan_init") != NULL; }

time_t time(time_t* result) {
  if (result != NULL && !time_is_intercepted()) {
    violation("time called with a non-null argument");
  }
  if (result != NULL) {
    *result = fixed_now;
  }
  if (calls_made != 0) {
    violation("time called more than once");
  }
  calls_made = 1;
  return fixed_now;
}

void srand(unsigned seed) {
  if (calls_made != 1) {
    violation("srand not called once, right after time");
  }
  if (seed != (unsigned)fixed_now) {
    violation("srand not seeded with the result of time");
  }
  calls_made = 2;
}

int rand(void) {
  if (calls_made != 2) {
    violation("rand not called once, right after srand");
  }
  calls_made = 3;
  const char* secret = getenv("GUESSING_SECRET");
  if (secret == NULL) {
    violation("GUESSING_SECRET is not set");
  }
  /* Far above 100, so that only a remainder modulo 101 gives the secret back. */
  return atoi(secret) + 101 * 12345;
}

__attribute__((destructor)) static void check_every_call_made(void) {
  if (calls_made != 3) {
    violation("the game ended without calling time, srand and rand");
  }
}
