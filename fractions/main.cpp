/*
 * Multiplies 4/5 by 3/2, giving 12/10, and prints it reduced: 6/5.
 */
#include "Fraction.hpp"

int main() {
  Fraction a(4, 5);
  Fraction b(3, 2);
  Fraction c;
  c = a * b;
  c.simplifie();
  c.affiche();
  return 0;
}
