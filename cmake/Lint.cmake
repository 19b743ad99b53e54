# The developers' checks, as targets that CI builds too (the lint and format presets):
#   format-check   clang-format and Prettier find every source formatted
#   format-fix     clang-format and Prettier format every source
#   tidy           clang-tidy finds nothing in the sources this build compiles, headers included
#   eslint         ESLint finds nothing in the page's and its tools' JavaScript
# clang-tidy reads this build's compile commands, so the lint preset configures it with clang.
# Prettier and ESLint are npm packages of web/, pinned by its lock file, configured there.
include(NpmPackages)
find_program(NODE node REQUIRED)
set(prettier "${NODE}" "${web_folder}/node_modules/prettier/bin/prettier.cjs")
add_custom_target(
  format-check VERBATIM
  COMMAND ${CMAKE_COMMAND} -P "${PROJECT_SOURCE_DIR}/cmake/scripts/format.cmake"
  COMMAND ${prettier} --check .
  WORKING_DIRECTORY "${web_folder}")
add_custom_target(
  format-fix VERBATIM
  COMMAND ${CMAKE_COMMAND} -D FIX=ON -P "${PROJECT_SOURCE_DIR}/cmake/scripts/format.cmake"
  COMMAND ${prettier} --write .
  WORKING_DIRECTORY "${web_folder}")
add_custom_target(
  eslint VERBATIM
  COMMAND "${NODE}" "${web_folder}/node_modules/eslint/bin/eslint.js" .
  WORKING_DIRECTORY "${web_folder}")
add_dependencies(format-check npm_packages)
add_dependencies(format-fix npm_packages)
add_dependencies(eslint npm_packages)

find_program(RUN_CLANG_TIDY NAMES run-clang-tidy run-clang-tidy-14)
if(RUN_CLANG_TIDY)
  # Every C++ source of the project's own that the build compiles; none of the build's or
  # third_party's, nor the small C libraries that tests preload, which keep to C's idioms.
  add_custom_target(
    tidy
    COMMAND "${RUN_CLANG_TIDY}" -quiet -p "${PROJECT_BINARY_DIR}"
            "^${PROJECT_SOURCE_DIR}/(?!build/|third_party/).*\\.cpp$"
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    VERBATIM USES_TERMINAL)
endif()
