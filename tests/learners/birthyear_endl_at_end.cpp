/*
 * Ends its answer with endl too, so a line end follows the year.
 */
#include <iostream>

int main() {
  int age = 0;
  std::cout << "Quel est ton age bro" << std::endl;
  std::cin >> age;
  std::cout << "Tu es nee en :" << 2017 - age << std::endl;
}
