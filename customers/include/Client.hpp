#pragma once

#include <cstdint>
#include <string>

/// A customer record. Records built from data are numbered from the class-wide counter.
class Client {
 public:
  /// The number the next numbered record receives; 1000 at program start.
  static std::int32_t compteur;

  /// A record without data: number 0, empty strings, zero discount and amount; the counter
  /// is left alone.
  Client();
  /// A numbered record: takes the counter's value, then raises it by one (wrapping past the
  /// largest 32-bit value). The amount is truncated toward zero; NaN gives 0 and amounts
  /// beyond the 32-bit range saturate.
  Client(std::string _nom, std::string _adresse, std::int32_t _remise, float _depense);

  /// Replaces the discount and returns it as now stored.
  std::int32_t SetRemise(std::int32_t _remise);
  /// Writes number, name, address, discount and amount, each followed by a line end.
  void AffichageClient();

  std::int32_t getNbClient();
  std::string getNom();
  std::string getAdresse();

 private:
  std::int32_t nbClient;
  std::string nom;
  std::string adresse;
  std::int32_t remise;
  std::int32_t depense;
};
