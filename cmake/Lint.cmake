# The developers' checks, as targets that CI builds too (the lint and format presets):
#   lint           every check below that this machine can run
#   format-check   clang-format, and Prettier where Node.js is found, find every source formatted
#   format-fix     clang-format, and Prettier where Node.js is found, format every source
#   tidy           clang-tidy finds nothing in the sources this build compiles, headers included
#   eslint         ESLint finds nothing in the page's and its tools' JavaScript (Node.js only)
# clang-tidy reads this build's compile commands, so the lint preset configures it with clang.
# Prettier and ESLint are the npm packages of web/lint, installed in this build's folder; their
# settings are web/.prettierrc.json and web/lint/eslint.config.js.
include(JavaScript)
set(web_folder "${PROJECT_SOURCE_DIR}/web")
set(format_script "${PROJECT_SOURCE_DIR}/cmake/scripts/format.cmake")
set(format_check_commands COMMAND ${CMAKE_COMMAND} -P "${format_script}")
set(format_fix_commands COMMAND ${CMAKE_COMMAND} -D FIX=ON -P "${format_script}")
add_custom_target(lint)

if(NODE AND NPM)
  npm_packages(lint "${web_folder}/lint")
  set(prettier "${NODE}" "${lint_packages}/node_modules/prettier/bin/prettier.cjs")
  list(APPEND format_check_commands COMMAND ${prettier} --check .)
  list(APPEND format_fix_commands COMMAND ${prettier} --write .)
  # The settings sit beside the packages, where their imports find them; the files they name are
  # web/'s, from where ESLint runs.
  add_custom_target(
    eslint VERBATIM
    COMMAND ${CMAKE_COMMAND} -E copy "${web_folder}/lint/eslint.config.js" "${lint_packages}"
    COMMAND "${NODE}" "${lint_packages}/node_modules/eslint/bin/eslint.js" --config
            "${lint_packages}/eslint.config.js" .
    WORKING_DIRECTORY "${web_folder}")
  add_dependencies(eslint lint_packages)
  add_dependencies(lint eslint)
else()
  message(STATUS "Node.js or npm not found: the page's JavaScript is neither checked nor linted")
endif()

add_custom_target(format-check ${format_check_commands} WORKING_DIRECTORY "${web_folder}" VERBATIM)
add_custom_target(format-fix ${format_fix_commands} WORKING_DIRECTORY "${web_folder}" VERBATIM)
if(TARGET lint_packages)
  add_dependencies(format-check lint_packages)
  add_dependencies(format-fix lint_packages)
endif()
add_dependencies(lint format-check)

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
  add_dependencies(lint tidy)
endif()
