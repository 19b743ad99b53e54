// Untied for speed: cout is then not flushed before each read.
#include <iostream>

int main() {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  int max = 0;
  int min = 0;
  for (int i = 0; i < 10; ++i) {
    std::cout << "Entrez le nombre :" << i << '\n';
    int n = 0;
    std::cin >> n;
    max = i == 0 || n > max ? n : max;
    min = i == 0 || n < min ? n : min;
  }
  std::cout << "Max :" << max << "\nMin :" << min << '\n';
}
