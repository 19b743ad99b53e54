/*
 * Widens the float fields to double for each measure, so that a result is rounded to float just
 * once, at the end.
 */
#include "Cercle.hpp"

#include <cmath>
#include <numbers>

#include "console/output.hpp"

// The parameters bear the very names of the fields they fill.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
Cercle::Cercle(float x, float y, float rayon) : x(x), y(y), rayon(rayon) {
  console::out() << this->x << this->y << this->rayon << console::line_end;
}
#pragma GCC diagnostic pop

float Cercle::perimetre() {
  return static_cast<float>(static_cast<double>(rayon) * 6.283185307179586);
}

float Cercle::surface() {
  const auto radius = static_cast<double>(rayon);
  return static_cast<float>(std::numbers::pi * radius * radius);
}

bool Cercle::encercle(float en_x, float en_y) {
  const double dx = static_cast<double>(en_x) - static_cast<double>(x);
  const double dy = static_cast<double>(en_y) - static_cast<double>(y);
  // A point exactly on the edge counts: centre (1, 2) and rayon 5 hold (4, 6). A negative rayon
  // holds no point.
  return std::hypot(dx, dy) <= static_cast<double>(rayon);
}
