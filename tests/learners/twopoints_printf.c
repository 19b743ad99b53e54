/*
 * Prints the distance between two points with six decimals: 0 0 3 4 gives 5.000000.
 */
#include <math.h>
#include <stdio.h>

int main(void) {
  double xa, ya, xb, yb;
  printf("Entrez xa, ya, xb, yb\n\n");
  fflush(stdout);
  scanf("%lf %lf %lf %lf", &xa, &ya, &xb, &yb);
  printf("%f", sqrt((xb - xa) * (xb - xa) + (yb - ya) * (yb - ya)));
  return 0;
}
