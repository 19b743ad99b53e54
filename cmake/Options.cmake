# Every option of this project, in one place and under one prefix. What only developers need
# (tests, benchmarks, warnings as errors) follows FRENCH_CONSOLE_DEVELOPER_MODE, which is off for
# a plain build, so that the programs alone need no more than a compiler and CMake.
option(FRENCH_CONSOLE_DEVELOPER_MODE "Build the tests and benchmarks, warnings as errors" OFF)
option(FRENCH_CONSOLE_WARNINGS_AS_ERRORS "Treat compiler warnings as errors"
       ${FRENCH_CONSOLE_DEVELOPER_MODE})
option(FRENCH_CONSOLE_BUILD_BENCHMARKS "Build the benchmarks in bench/ (Google Benchmark)"
       ${FRENCH_CONSOLE_DEVELOPER_MODE})
option(FRENCH_CONSOLE_GOOGLETEST_FROM_SOURCE
       "Build GoogleTest from /usr/src/googletest, for toolchains the prebuilt one cannot link with"
       OFF)
set(FRENCH_CONSOLE_SANITIZERS "" CACHE STRING "Comma-separated -fsanitize list, empty for none")
option(FRENCH_CONSOLE_FUZZING "Build the fuzz targets with libFuzzer (clang)" OFF)
# The build of this machine's own programs whose end-to-end harness and expected texts test the
# programs built for another system or processor (the dev build that ./test sets up).
set(FRENCH_CONSOLE_HOST_BUILD "${PROJECT_SOURCE_DIR}/build/dev"
    CACHE PATH "The dev build whose harness and expected texts test the cross-built programs")
