# add_console_program(<name> [CLASSES <class>...])
#
# Builds the program <name> from <name>/main.cpp. Its classes, <name>/src/<class>.cpp with their
# headers in <name>/include, form the library <name>_classes, which tests link as well. Every
# program is listed in the global property CONSOLE_PROGRAMS, which the tests loop over.
function(add_console_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "CLASSES")
  add_executable(${name} ${name}/main.cpp)
  target_link_libraries(${name} PRIVATE console project_options)
  lean_program_linking(${name})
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
endfunction()
