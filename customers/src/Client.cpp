#include "Client.hpp"

#include <cmath>
#include <limits>
#include <utility>

#include "console/output.hpp"
#include "console/wrapping_arithmetic.hpp"

namespace {

// Truncation toward zero. A plain cast of NaN or of a value beyond the 32-bit range would be
// undefined: NaN gives 0, and values beyond the range give the nearest end of it.
std::int32_t truncate_to_int32(float amount) {
  using limits = std::numeric_limits<std::int32_t>;
  if (std::isnan(amount)) {
    return 0;
  }
  // 2^31 is exact in single precision; everything from it upwards is out of range.
  constexpr float two_to_31 = 2147483648.0F;
  if (amount >= two_to_31) {
    return limits::max();
  }
  if (amount < -two_to_31) {
    return limits::min();
  }
  return static_cast<std::int32_t>(amount);
}

}  // namespace

std::int32_t Client::compteur = 1000;

Client::Client() : nbClient(0), remise(0), depense(0) {}

Client::Client(std::string _nom, std::string _adresse, std::int32_t _remise, float _depense)
    : nbClient(compteur),
      nom(std::move(_nom)),
      adresse(std::move(_adresse)),
      remise(_remise),
      depense(truncate_to_int32(_depense)) {
  compteur = console::wrapping_add(compteur, 1);
}

std::int32_t Client::SetRemise(std::int32_t _remise) {
  remise = _remise;
  return remise;
}

void Client::AffichageClient() {
  console::out() << nbClient << console::line_end << nom << console::line_end << adresse
                 << console::line_end << remise << console::line_end << depense
                 << console::line_end;
}

std::int32_t Client::getNbClient() { return nbClient; }

std::string Client::getNom() { return nom; }

std::string Client::getAdresse() { return adresse; }
