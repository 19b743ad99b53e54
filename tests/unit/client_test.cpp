/*
 * Checks how client records are numbered, printed and read back. Numbers come from the static
 * counter Client::compteur, which all records share, so the fixture sets it to a known value
 * before a test runs. Printed records are captured as text and compared line by line or by their
 * last line.
 */
#include "Client.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "capture.hpp"

namespace {

using testing_support::capture_standard_output;

std::string printed(Client& client) {
  return capture_standard_output([&] { client.AffichageClient(); });
}

class ClientTest : public testing::Test {
 protected:
  // Without this reset the expected numbers would depend on which tests ran earlier in the same
  // process.
  void SetUp() override { Client::compteur = 1000; }
};

TEST_F(ClientTest, NumbersRecordsInConstructionOrderWithoutGaps) {
  std::optional<Client> first(std::in_place, "A", "a", 0, 0.0F);
  // A default-built record takes no number: A gets 1000, B 1001 and C 1002. Destroying A does not
  // give its number back either.
  const Client unnumbered;
  Client second("B", "b", 0, 0.0F);
  first.reset();
  Client third("C", "c", 0, 0.0F);
  EXPECT_EQ(second.getNbClient(), 1001);
  EXPECT_EQ(third.getNbClient(), 1002);
  EXPECT_EQ(Client::compteur, 1003);
}

TEST_F(ClientTest, CounterWrapsPastTheLargestValue) {
  Client::compteur = std::numeric_limits<std::int32_t>::max();
  Client last("Z", "z", 0, 0.0F);
  EXPECT_EQ(last.getNbClient(), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(Client::compteur, std::numeric_limits<std::int32_t>::min());
}

TEST_F(ClientTest, PrintsFiveLinesAndTheNewDiscount) {
  Client client("Morvandel", "11 Route du fdp", 0, 88.9F);
  EXPECT_EQ(client.SetRemise(-5), -5);
  EXPECT_EQ(printed(client), "1000\nMorvandel\n11 Route du fdp\n-5\n88\n");
  Client empty;
  EXPECT_EQ(printed(empty), "0\n\n\n0\n0\n");
}

TEST_F(ClientTest, AmountIsTruncatedTowardZeroAndKeptInRange) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float infinity = std::numeric_limits<float>::infinity();
  // Converting a float outside the integer's range is undefined in C++, so these rows pin the
  // chosen results: NaN gives 0, and values too large or too small stop at the nearest limit.
  const std::pair<float, const char*> rows[] = {
      {88.99F, "88"},
      {0.5F, "0"},
      {-0.5F, "0"},
      {-2.7F, "-2"},
      {nan, "0"},
      {3e9F, "2147483647"},
      {infinity, "2147483647"},
      {-3e9F, "-2147483648"},
      {-2147483648.0F, "-2147483648"},
      {2147483520.0F, "2147483520"},  // the largest float below 2^31
  };
  for (const auto& [amount, expected] : rows) {
    SCOPED_TRACE(expected);
    Client client("", "", 0, amount);
    const std::string lines = printed(client);
    // The search starts before the final line break, so it finds the one that ends the fourth
    // line; what follows is the amount alone.
    EXPECT_EQ(lines.substr(lines.rfind('\n', lines.size() - 2) + 1), std::string(expected) + "\n");
  }
}

// A record hands out copies: an accessor that returned a reference would let a caller change it.
static_assert(std::is_same_v<decltype(std::declval<Client&>().getNom()), std::string>);
static_assert(std::is_same_v<decltype(std::declval<Client&>().getAdresse()), std::string>);

}  // namespace
