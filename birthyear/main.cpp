#include <cstdint>

#include "console/dialogue.hpp"
#include "console/output.hpp"
#include "console/wrapping_arithmetic.hpp"

int main() {
  // A fixed year, so that the answer never depends on the date of the run.
  constexpr std::int32_t reference_year = 2017;
  console::out() << "Quel est ton age bro" << console::line_end;
  const std::int32_t age = console::require_int32();
  console::out() << "Tu es nee en :" << console::wrapping_sub(reference_year, age);
  return 0;
}
