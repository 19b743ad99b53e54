/*
 * Reads two integers and swaps them twice, first through references, then through pointers,
 * printing the pair after each swap.
 */
#include <cstdint>

#include "console/dialogue.hpp"
#include "console/output.hpp"

void swap1(std::int32_t& a, std::int32_t& b) {
  const std::int32_t inter = a;
  a = b;
  b = inter;
}

void swap2(std::int32_t* a, std::int32_t* b) {
  const std::int32_t inter = *a;
  *a = *b;
  *b = inter;
}

int main() {
  // Windows-1252: 0xE0 is "a grave", 0xE9 "e acute".
  console::out() << "Entrez deux nombre \xE0 \xE9"
                    "changer"
                 << console::line_end;
  std::int32_t a = console::require_int32();
  std::int32_t b = console::require_int32();
  swap1(a, b);
  console::out() << a << '\n' << b << console::line_end;
  // Undoes the first swap: 3 and 7 typed print as 7, 3, then 3, 7.
  swap2(&a, &b);
  console::out() << a << '\n' << b << console::line_end;
  return 0;
}
