/*
 * Keeps an invoice's three values as given and prints them one per line, each line end flushing
 * the output.
 */
#include "Facture.hpp"

#include "console/output.hpp"

Facture::Facture() : nbFacture(0), depense(0.0F), prix(0.0F) {}

Facture::Facture(std::int32_t _nbFacture, float _depense, float _prix)
    : nbFacture(_nbFacture), depense(_depense), prix(_prix) {}

void Facture::affiche() {
  console::out() << nbFacture << console::line_end << depense << console::line_end << prix
                 << console::line_end;
}
