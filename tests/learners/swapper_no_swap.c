/*
 * Prints the two numbers twice in the order read: 3 5 gives 3, 5, 3, 5.
 */
#include <stdio.h>

int main(void) {
  int a, b;
  printf(
      "Entrez deux nombre \xe0 \xe9"
      "changer\n");
  fflush(stdout);
  scanf("%d %d", &a, &b);
  printf("%d\n%d\n", a, b);
  printf("%d\n%d\n", a, b);
  return 0;
}
