/*
 * Asks for ten integers, each prompt numbered from 0, then prints the largest before the smallest.
 */
#include <algorithm>
#include <array>
#include <cstdint>

#include "console/dialogue.hpp"
#include "console/output.hpp"

int main() {
  std::array<std::int32_t, 10> tab{};
  std::int32_t i = 0;
  for (std::int32_t& number : tab) {
    console::out() << "Entrez le nombre :" << i << console::line_end;
    number = console::require_int32();
    ++i;
  }
  // Gives iterators into tab, not values; with ten elements, neither can be the end iterator.
  const auto [lowest, highest] = std::minmax_element(tab.begin(), tab.end());
  const std::int32_t valMin = *lowest;
  const std::int32_t valMax = *highest;
  console::out() << "Max :" << valMax << console::line_end;
  console::out() << "Min :" << valMin << console::line_end;
  return 0;
}
