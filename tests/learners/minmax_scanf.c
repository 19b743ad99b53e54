/*
 * Keeps a running maximum and minimum over ten reads, without storing the numbers.
 */
#include <stdio.h>

int main(void) {
  int i, n, max = 0, min = 0;
  for (i = 0; i < 10; i++) {
    printf("Entrez le nombre :%d\n", i);
    fflush(stdout);
    scanf("%d", &n);
    /* The first number sets both, so the initial 0 never counts as input. */
    if (i == 0 || n > max) max = n;
    if (i == 0 || n < min) min = n;
  }
  printf("Max :%d\nMin :%d\n", max, min);
  return 0;
}
