#pragma once

// Test suites run once for each program the build makes.

#include <gtest/gtest.h>

#include <string>

#include "programs.hpp"

namespace programs {

/// Names each test of a suite over `all()` after its program.
inline const auto named_after_program = [](const auto& test) { return test.param; };

/// A test run for each program the build makes, its name the parameter. guessing is played
/// against a known secret, and skipped where none can be chosen.
class EachProgram : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "guessing" && !secret_can_be_chosen()) {
      GTEST_SKIP() << "the known secret is preloaded into the program (LD_PRELOAD)";
    }
  }
};

}  // namespace programs
