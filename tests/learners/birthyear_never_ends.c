/*
 * Answers and flushes, then waits in pause() in an endless loop, so the process does not end by
 * itself.
 */
#include <stdio.h>
#include <unistd.h>

int main(void) {
  int age;
  printf("Quel est ton age bro\n");
  fflush(stdout);
  scanf("%d", &age);
  printf("Tu es nee en :%d", 2017 - age);
  fflush(stdout);
  for (;;) pause();
}
