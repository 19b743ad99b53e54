// No endl: cout is tied to cin, which flushes it before each read.
#include <iostream>

int main() {
  int age = 0;
  std::cout << "Quel est ton age bro\n";
  std::cin >> age;
  std::cout << "Tu es nee en :" << 2017 - age;
}
