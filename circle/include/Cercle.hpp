#pragma once

/// A circle: centre (x, y) and radius, any values stored as given.
class Cercle {
 public:
  float x, y, rayon;

  /// Stores the three values, then writes x, y and rayon run together in the default
  /// floating-point notation, followed by a line end.
  Cercle(float x, float y, float rayon);

  /// 2 pi rayon, computed in double precision and rounded to single precision.
  float perimetre();
  /// pi rayon squared, computed in double precision and rounded to single precision.
  float surface();
  /// Whether the point lies in the closed disc: its distance to the centre is at most rayon.
  bool encercle(float en_x, float en_y);
};
