/*
 * Holds three programs to one fixed transcript each, in a single table that both tests walk. With
 * a working output, the whole text must match, standard error must stay empty and the status must
 * be 0. With standard output on a full device or closed, the same programs must name the cause on
 * standard error and exit 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "process.hpp"

namespace {

using testing_support::OutputTarget;
using testing_support::run_program;
using testing_support::RunOptions;

struct Transcript {
  const char* name;
  const char* path;
  // Compared whole, so the final line end counts: fractions ends without one, the other two with
  // one.
  const char* out;
};

const Transcript transcripts[] = {
    {"customers", CUSTOMERS_PATH,
     "1000\nMorvandel\n11 Route du fdp\n10\n88\n1001\nMor\n11 Route du fdp\n0\n88\n"},
    {"fractions", FRACTIONS_PATH, "6/5"},
    {"circle", CIRCLE_PATH, "125\n31.4159\n"},
};

TEST(ClassPrograms, WriteExactlyTheirOutputAndExitZero) {
  for (const Transcript& program : transcripts) {
    SCOPED_TRACE(program.name);
    // Input must be ignored, and no locale or exponent setting changes these texts.
    RunOptions options;
    options.input = "12 34\n";
    options.environment = {"LC_ALL=fr_FR.UTF-8", "PRINTF_EXPONENT_DIGITS=2"};
    const auto result = run_program(program.path, options);
    EXPECT_EQ(result.out, program.out);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
  }
}

TEST(ClassPrograms, ReportALostOutputAndExitOne) {
  for (const Transcript& program : transcripts) {
    for (const OutputTarget target : {OutputTarget::dev_full, OutputTarget::closed}) {
      SCOPED_TRACE(program.name);
      RunOptions options;
      options.output = target;
      const auto result = run_program(program.path, options);
      const std::string cause =
          target == OutputTarget::dev_full ? "No space left on device" : "Bad file descriptor";
      // The row's name starts the expected line, so it must be the name the program gives itself,
      // not a free label.
      EXPECT_EQ(result.err, std::string(program.name) +
                                ": ecriture impossible sur la sortie standard : " + cause + "\n");
      EXPECT_EQ(result.status, 1);
    }
  }
}

}  // namespace
