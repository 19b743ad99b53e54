/*
 * Reads the age as a line: atoi takes "20\n" as 20, and end of input exits with status 1.
 */
#include <stdio.h>
#include <stdlib.h>

int main(void) {
  char line[100];
  puts("Quel est ton age bro");
  fflush(stdout);
  if (fgets(line, sizeof line, stdin) == NULL) return 1;
  printf("Tu es nee en :%d", 2017 - atoi(line));
  return 0;
}
