#include <cmath>

#include "console/dialogue.hpp"
#include "console/output.hpp"

// hypot, unlike the square root of a sum of squares, neither overflows nor underflows on the
// way: every distance a double can hold comes out as it is.
double distance(double xa, double ya, double xb, double yb) { return std::hypot(xb - xa, yb - ya); }

int main() {
  console::out() << "Entrez xa, ya, xb, yb\n" << console::line_end;
  const double xa = console::require_double();
  const double ya = console::require_double();
  const double xb = console::require_double();
  const double yb = console::require_double();
  console::out() << distance(xa, ya, xb, yb);
  return 0;
}
