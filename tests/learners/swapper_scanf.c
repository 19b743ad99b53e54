/*
 * Swaps the numbers through t, then prints them both ways round: 3 5 gives 5, 3, then 3, 5.
 */
#include <stdio.h>

int main(void) {
  int a, b, t;
  printf(
      "Entrez deux nombre \xe0 \xe9"
      "changer\n");
  fflush(stdout);
  scanf("%d %d", &a, &b);
  t = a;
  a = b;
  b = t;
  printf("%d\n%d\n", a, b);
  printf("%d\n%d\n", b, a);
  return 0;
}
