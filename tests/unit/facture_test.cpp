/*
 * Checks that an invoice prints its three values one to a line, and a default-built one three
 * zeros.
 */
#include "Facture.hpp"

#include <gtest/gtest.h>

#include "capture.hpp"

namespace {

using testing_support::capture_standard_output;

TEST(Facture, PrintsTheValuesItWasGiven) {
  Facture invoice(7, 12.5F, 3.25F);
  EXPECT_EQ(capture_standard_output([&] { invoice.affiche(); }), "7\n12.5\n3.25\n");
  Facture blank;
  EXPECT_EQ(capture_standard_output([&] { blank.affiche(); }), "0\n0\n0\n");
}

}  // namespace
