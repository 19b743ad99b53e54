#include "Fraction.hpp"

#include <numeric>

#include "console/output.hpp"
#include "console/wrapping_arithmetic.hpp"

namespace {

// |value| as unsigned, so that INT32_MIN has one too.
std::uint32_t magnitude(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  return value < 0 ? 0U - bits : bits;
}

}  // namespace

Fraction::Fraction() : num(0), denom(1) {}

Fraction::Fraction(std::int32_t _num, std::int32_t _denom) : num(_num), denom(_denom) {}

Fraction Fraction::operator*(Fraction& b) {
  Fraction res;
  res.num = console::wrapping_mul(num, b.num);
  res.denom = console::wrapping_mul(denom, b.denom);
  return res;
}

Fraction Fraction::operator+(Fraction& b) {
  Fraction res;
  res.num = console::wrapping_add(console::wrapping_mul(num, b.denom),
                                  console::wrapping_mul(denom, b.num));
  res.denom = console::wrapping_mul(denom, b.denom);
  return res;
}

void Fraction::affiche() { console::out() << num << '/' << denom; }

void Fraction::simplifie() {
  if (denom <= 1) {
    return;
  }
  // The largest common divisor not above the denominator is the gcd itself (the whole
  // denominator when num is 0), so one gcd gives what a downward search would find.
  const auto divisor =
      static_cast<std::int32_t>(std::gcd(magnitude(num), static_cast<std::uint32_t>(denom)));
  if (divisor > 1) {
    num /= divisor;
    denom /= divisor;
  }
}
