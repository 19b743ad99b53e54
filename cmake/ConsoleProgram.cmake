# link_console(<target>)
#
# Links the executable <target> with the console library, which names the program in its error
# lines after argv[0], or after <target> when argv[0] gives no usable name: <target> is compiled
# in as the name the program was built as.
function(link_console target)
  set(source "${CMAKE_CURRENT_BINARY_DIR}/${target}_built_name.cpp")
  file(
    CONFIGURE
    OUTPUT "${source}"
    CONTENT
      [[#include "console/failure.hpp"

const std::string_view console::built_name = "@target@";
]]
    @ONLY)
  target_sources(${target} PRIVATE "${source}")
  target_link_libraries(${target} PRIVATE console)
endfunction()

# add_console_program(<name> [SECRET] [CLASSES <class>...])
#
# Builds the program <name> from <name>/main.cpp. Its classes, <name>/src/<class>.cpp with their
# headers in <name>/include, form the library <name>_classes, which tests link as well. Every
# program is listed in the global property CONSOLE_PROGRAMS, which the tests loop over. A program
# that draws a SECRET of its own, whose sessions are won against that secret and so cannot be
# played again against another program, is listed in CONSOLE_SECRET_PROGRAMS too, which the
# checker and the page read.
function(add_console_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "SECRET" "" "CLASSES")
  add_executable(${name} ${name}/main.cpp)
  link_console(${name})
  target_link_libraries(${name} PRIVATE project_options)
  lean_program_linking(${name})
  if(WASI)
    suspendable_reads(${name})
  endif()
  if(arg_CLASSES)
    list(TRANSFORM arg_CLASSES PREPEND "${name}/src/")
    list(TRANSFORM arg_CLASSES APPEND ".cpp")
    add_library(${name}_classes STATIC ${arg_CLASSES})
    target_include_directories(${name}_classes PUBLIC ${name}/include)
    target_link_libraries(${name}_classes PUBLIC console PRIVATE project_options)
    target_link_libraries(${name} PRIVATE ${name}_classes)
  endif()
  install(TARGETS ${name} RUNTIME DESTINATION bin)
  set_property(GLOBAL APPEND PROPERTY CONSOLE_PROGRAMS ${name})
  if(arg_SECRET)
    set_property(GLOBAL APPEND PROPERTY CONSOLE_SECRET_PROGRAMS ${name})
  endif()
endfunction()
