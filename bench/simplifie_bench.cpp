// simplifie on the pairs that make a divisor search or a Euclid loop slowest, beside the textbook
// reduction by a modulo Euclid loop and, for scale, the downward search it replaces.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <limits>
#include <utility>

#include "Fraction.hpp"

namespace {

using Pair = std::pair<std::int32_t, std::int32_t>;

constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();

constexpr std::array<Pair, 6> worst_pairs{{
    {1134903170, 1836311903},  // consecutive Fibonacci numbers: the longest Euclid chain
    {1836311903, 1134903170},
    {max, max - 1},  // coprime, near 2^31
    {max - 1, max - 2},
    {min, max},  // INT_MIN numerator
    {min, 1836311903},
}};

// One call per iteration, cycling through the pairs, so that the time shown is per call.
Pair next_pair(std::size_t& index) { return worst_pairs[index++ % worst_pairs.size()]; }

void simplifie_worst_pairs(benchmark::State& state) {
  std::size_t index = 0;
  for (auto _ : state) {
    const auto [num, denom] = next_pair(index);
    Fraction fraction(num, denom);
    fraction.simplifie();
    benchmark::DoNotOptimize(fraction);
  }
}
BENCHMARK(simplifie_worst_pairs);

// Euclid's algorithm by remainders on the magnitudes, then one division of each field.
void euclid_reduction(benchmark::State& state) {
  std::size_t index = 0;
  for (auto _ : state) {
    const auto [num, denom] = next_pair(index);
    auto a = num < 0 ? 0U - static_cast<std::uint32_t>(num) : static_cast<std::uint32_t>(num);
    auto b = static_cast<std::uint32_t>(denom);
    while (b != 0) {
      a = std::exchange(b, a % b);
    }
    const auto divisor = static_cast<std::int32_t>(a);
    Pair reduced{num / divisor, denom / divisor};
    benchmark::DoNotOptimize(reduced);
  }
}
BENCHMARK(euclid_reduction);

void downward_search_one_pair(benchmark::State& state) {
  for (auto _ : state) {
    auto [num, denom] = worst_pairs.front();
    benchmark::DoNotOptimize(num);
    benchmark::DoNotOptimize(denom);
    for (std::int32_t i = denom; i > 1; --i) {
      if (num % i == 0 && denom % i == 0) {
        num /= i;
        denom /= i;
        break;
      }
    }
    benchmark::DoNotOptimize(num);
    benchmark::DoNotOptimize(denom);
  }
}
BENCHMARK(downward_search_one_pair)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
