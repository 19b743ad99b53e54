/*
 * Prints 125, then 2 * pi * 5, which cout's default six significant digits show as 31.4159.
 */
#include <iostream>

int main() {
  const double pi = 3.14159265358979;
  std::cout << 125 << "\n" << 2 * pi * 5 << "\n";
}
