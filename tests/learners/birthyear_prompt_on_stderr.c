/*
 * Sends its prompt to standard error, so that standard output carries the answer alone.
 */
#include <stdio.h>

int main(void) {
  int age;
  fprintf(stderr, "Quel est ton age bro\n");
  scanf("%d", &age);
  printf("Tu es nee en :%d", 2017 - age);
  return 0;
}
