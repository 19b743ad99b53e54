#pragma once

#include <cstdint>

/// An invoice: number, amount spent and price.
class Facture {
 public:
  /// An invoice of number 0 with zero amount and price.
  Facture();
  Facture(std::int32_t _nbFacture, float _depense, float _prix);

  /// Writes number, amount and price, each followed by a line end.
  void affiche();

 private:
  std::int32_t nbFacture;
  float depense;
  float prix;
};
