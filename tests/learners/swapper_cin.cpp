// The accented letters in Windows-1252, as the exercise's console writes them.
#include <iostream>

int main() {
  int a = 0;
  int b = 0;
  std::cout << "Entrez deux nombre \xe0 \xe9"
               "changer"
            << std::endl;
  std::cin >> a >> b;
  std::cout << b << "\n" << a << "\n";
  std::cout << a << "\n" << b << "\n";
}
