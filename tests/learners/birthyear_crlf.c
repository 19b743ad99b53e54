/*
 * Ends its prompt with \r\n and flushes it by hand before the read; an age of 20 gives 1997.
 */
#include <stdio.h>

int main(void) {
  int age;
  printf("Quel est ton age bro\r\n");
  fflush(stdout);
  scanf("%d", &age);
  printf("Tu es nee en :%d", 2017 - age);
  return 0;
}
