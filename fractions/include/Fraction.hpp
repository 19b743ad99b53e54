#pragma once

#include <cstdint>

/// A fraction of two 32-bit integers. No invariant is kept: any denominator, zero or negative
/// included, is stored as given, and a fraction is reduced only by `simplifie`.
class Fraction {
 public:
  /// The fraction 0/1.
  Fraction();
  Fraction(std::int32_t _num, std::int32_t _denom);

  /// Product of numerators over product of denominators, each wrapping modulo 2^32; unreduced.
  Fraction operator*(Fraction& b);
  /// num*b.denom + denom*b.num over denom*b.denom, wrapping modulo 2^32; unreduced.
  Fraction operator+(Fraction& b);

  /// Writes num, "/" and denom, with no line end.
  void affiche();

  /// Divides both terms once by their largest common divisor of 2 or more, the one a search
  /// downward from the denominator finds: 0/d gives 0/1, a negative numerator keeps its sign,
  /// and a denominator of 1 or less leaves the fraction unchanged.
  void simplifie();

 private:
  std::int32_t num;
  std::int32_t denom;
};
