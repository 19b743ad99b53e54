/*
 * Subtracts the age from 2018, so 20 gives 1998.
 */
#include <stdio.h>

int main(void) {
  int age;
  printf("Quel est ton age bro\n");
  fflush(stdout);
  scanf("%d", &age);
  printf("Tu es nee en :%d", 2018 - age);
  return 0;
}
