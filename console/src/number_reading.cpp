#include "console/number_reading.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "fast_float/fast_float.h"

namespace console {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_sign(char c) { return c == '+' || c == '-'; }

bool is_exponent_mark(char c) { return c == 'e' || c == 'E'; }

// Powers of ten this far out overflow or underflow whatever the digits: the scanner clamps
// lengths and exponents to it, so that no sum of them can overflow.
constexpr std::int64_t power_bound = 1'000'000'000'000;

// The 32-bit range's magnitudes have at most ten digits.
constexpr std::int64_t int32_digits = 10;

}  // namespace

bool NumberScanner::take(char c) {
  switch (part_) {
    case Part::sign:
      part_ = Part::integer;
      if (is_sign(c)) {
        negative_ = c == '-';
        return true;
      }
      [[fallthrough]];
    case Part::integer:
    case Part::fraction:
      if (is_digit(c)) {
        take_mantissa_digit(c);
        return true;
      }
      if (kind_ == Kind::integer) {
        return false;
      }
      if (c == '.' && part_ == Part::integer) {
        part_ = Part::fraction;
        return true;
      }
      if (is_exponent_mark(c) && has_digit_) {
        part_ = Part::exponent_mark;
        return true;
      }
      return false;
    case Part::exponent_mark:
      if (is_sign(c)) {
        exponent_negative_ = c == '-';
        part_ = Part::exponent_sign;
        return true;
      }
      [[fallthrough]];
    case Part::exponent_sign:
    case Part::exponent:
      if (is_digit(c)) {
        take_exponent_digit(c);
        return true;
      }
      return false;
  }
  return false;
}

void NumberScanner::take_mantissa_digit(char digit) {
  has_digit_ = true;
  const bool significant = significant_count_ > 0 || digit != '0';
  if (part_ == Part::integer) {
    point_ += significant && point_ < power_bound ? 1 : 0;
  } else if (!significant) {
    point_ -= point_ > -power_bound ? 1 : 0;
  }
  if (!significant) {
    return;
  }
  if (significant_count_ < kept_digits) {
    significant_[significant_count_++] = digit;
  } else if (digit != '0') {
    later_digit_nonzero_ = true;
  }
}

void NumberScanner::take_exponent_digit(char digit) {
  part_ = Part::exponent;
  exponent_ = std::min(exponent_ * 10 + (digit - '0'), power_bound);
}

ReadResult<std::int32_t> NumberScanner::integer() const {
  if (!has_digit_ || part_ != Part::integer) {
    return {ReadStatus::not_a_number, {}, {}};
  }
  if (point_ > int32_digits) {
    return {ReadStatus::out_of_range, {}, {}};
  }
  std::int64_t magnitude = 0;
  for (std::size_t i = 0; i < significant_count_; ++i) {
    magnitude = magnitude * 10 + (significant_[i] - '0');
  }
  const std::int64_t value = negative_ ? -magnitude : magnitude;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return {ReadStatus::out_of_range, {}, {}};
  }
  return {ReadStatus::number, static_cast<std::int32_t>(value), {}};
}

ReadResult<double> NumberScanner::real() const {
  const bool complete = part_ != Part::exponent_mark && part_ != Part::exponent_sign;
  if (!has_digit_ || !complete) {
    return {ReadStatus::not_a_number, {}, {}};
  }
  if (significant_count_ == 0) {
    return {ReadStatus::number, negative_ ? -0.0 : 0.0, {}};
  }
  // The kept digits as "0.<digits>e<power>", with one more non-zero digit standing for all the
  // dropped ones: that settles a tie between two doubles the way the whole text would.
  std::array<char, kept_digits + 32> text{};
  char* end = text.data();
  const auto put = [&end](std::string_view part) {
    end = std::copy(part.begin(), part.end(), end);
  };
  put(negative_ ? "-0." : "0.");
  put({significant_.data(), significant_count_});
  put(later_digit_nonzero_ ? "1e" : "e");
  const std::int64_t power = point_ + (exponent_negative_ ? -exponent_ : exponent_);
  end = std::to_chars(end, text.data() + text.size(), std::clamp(power, -power_bound, power_bound))
            .ptr;
  double value = 0;
  fast_float::from_chars(text.data(), end, value);
  // Beyond the largest double, or so small that it rounds to zero: no double stands for it.
  if (std::isinf(value) || value == 0) {
    return {ReadStatus::out_of_range, {}, {}};
  }
  return {ReadStatus::number, value, {}};
}

std::optional<bool> continues_as_decimal(std::string_view next) {
  if (next.empty()) {
    return std::nullopt;
  }
  if (!is_exponent_mark(next[0])) {
    return next[0] == '.';
  }
  const std::size_t digit_at = next.size() > 1 && is_sign(next[1]) ? 2 : 1;
  if (next.size() <= digit_at) {
    return std::nullopt;
  }
  return is_digit(next[digit_at]);
}

}  // namespace console
