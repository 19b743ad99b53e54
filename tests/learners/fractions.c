/*
 * Prints the fixed text 6/5 with no line end and reads nothing.
 */
#include <stdio.h>

int main(void) {
  printf("6/5");
  return 0;
}
