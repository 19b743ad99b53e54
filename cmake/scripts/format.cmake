# cmake [-D FIX=ON] -P cmake/scripts/format.cmake
#
# Checks with clang-format, or with FIX=ON formats, every C and C++ source of the project: every
# file under the project's folder, whether git knows it yet or not, but for the build folders,
# the vendored third_party/ and hidden folders.
get_filename_component(root "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
find_program(CLANG_FORMAT clang-format REQUIRED)

file(GLOB entries LIST_DIRECTORIES true "${root}/*")
set(sources "")
foreach(entry IN LISTS entries)
  get_filename_component(name "${entry}" NAME)
  if(name MATCHES "^(build|third_party|\\..*)$")
    continue()
  endif()
  if(IS_DIRECTORY "${entry}")
    file(GLOB_RECURSE found "${entry}/*.cpp" "${entry}/*.hpp" "${entry}/*.c" "${entry}/*.h")
  else()
    set(found "")
    if(name MATCHES "\\.(cpp|hpp|c|h)$")
      set(found "${entry}")
    endif()
  endif()
  list(APPEND sources ${found})
endforeach()

if(FIX)
  set(mode -i)
else()
  set(mode --dry-run --Werror)
endif()
execute_process(COMMAND "${CLANG_FORMAT}" ${mode} ${sources} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "clang-format: these sources are not formatted; `cmake --build --preset format` formats them")
endif()
