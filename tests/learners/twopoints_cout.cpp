/*
 * Prints the distance between two points with cout's default six significant digits and no line
 * end.
 */
#include <cmath>
#include <iostream>

int main() {
  double xa, ya, xb, yb;
  std::cout << "Entrez xa, ya, xb, yb" << std::endl << std::endl;
  std::cin >> xa >> ya >> xb >> yb;
  std::cout << std::sqrt((xb - xa) * (xb - xa) + (yb - ya) * (yb - ya));
}
