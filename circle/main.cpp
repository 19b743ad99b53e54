/*
 * Prints 125 while building the circle, then its perimeter, 31.4159.
 */
#include "Cercle.hpp"
#include "console/output.hpp"

int main() {
  Cercle cercle1(1.0F, 2.0F, 5.0F);
  const float perimetre = cercle1.perimetre();
  console::out() << perimetre << console::line_end;
  return 0;
}
