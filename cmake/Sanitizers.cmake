# project_sanitizers: the sanitizers and the fuzzer's coverage, when a preset asks for them.
add_library(project_sanitizers INTERFACE)

if(FRENCH_CONSOLE_SANITIZERS)
  # Any finding must fail the run, not scroll past in a log.
  set(sanitizer_flags -fsanitize=${FRENCH_CONSOLE_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(project_sanitizers INTERFACE ${sanitizer_flags})
  target_link_options(project_sanitizers INTERFACE ${sanitizer_flags})
endif()

if(FRENCH_CONSOLE_FUZZING)
  # Coverage for libFuzzer in every target; only the fuzz targets link its main.
  target_compile_options(project_sanitizers INTERFACE -fsanitize=fuzzer-no-link)
endif()
