#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

/// The exact decimal text of `mantissa` times two to the power `exponent` ("0.75" for 3 and -2):
/// the texts of doubles and of the ties between them, for inputs at rounding boundaries.
std::string exact_decimal(std::uint64_t mantissa, int exponent);

}  // namespace testing_support
