# Compiler settings live in one interface target that every project target links privately.
add_library(project_options INTERFACE)

option(WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
set(SANITIZERS "" CACHE STRING "Comma-separated -fsanitize list, empty for none")

target_compile_options(
  project_options
  INTERFACE -Wall
            -Wextra
            -Wpedantic
            -Wshadow # a local hiding a field is a classic slip in setters
            -Wconversion # int/float/size_t narrowing must be written out
            -Wsign-conversion
            -Wold-style-cast
            -Wdouble-promotion # single-precision values are widened on purpose only
            -Wformat=2
            -Wimplicit-fallthrough
            $<$<CXX_COMPILER_ID:GNU>:-Wduplicated-cond
            -Wlogical-op
            -Wuseless-cast>
            $<$<BOOL:${WARNINGS_AS_ERRORS}>:-Werror>
            # One section per function and object, so that the linker can drop what is unused.
            -ffunction-sections
            -fdata-sections)

option(FUZZING "Build the fuzz targets with libFuzzer (clang)" OFF)
if(FUZZING)
  # Coverage for libFuzzer in every target; only the fuzz targets link its main.
  target_compile_options(project_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

if(SANITIZERS)
  # Any finding must fail the run, not scroll past in a log.
  set(sanitizer_flags -fsanitize=${SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(project_options INTERFACE ${sanitizer_flags})
  target_link_options(project_options INTERFACE ${sanitizer_flags})
endif()
