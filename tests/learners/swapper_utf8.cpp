/*
 * Prints the pair reversed, then in the order read, without swapping the variables.
 */
#include <iostream>

int main() {
  int a = 0;
  int b = 0;
  std::cout << "Entrez deux nombre à échanger" << std::endl;
  std::cin >> a >> b;
  std::cout << b << "\n" << a << "\n" << a << "\n" << b << "\n";
}
