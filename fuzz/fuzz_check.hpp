#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

/// Stops the run, naming the property that failed, so that the fuzzer keeps the input.
inline void require(bool holds, std::string_view property) {
  if (!holds) {
    // About to abort: a failed write could not be reported anyway.
    static_cast<void>(std::fprintf(stderr, "property broken: %.*s\n",
                                   static_cast<int>(property.size()), property.data()));
    std::abort();
  }
}

}  // namespace fuzz
