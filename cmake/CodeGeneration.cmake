# project_code_generation: how code is compiled for its platform, and laid out so that the linker
# can drop what is unused.
add_library(project_code_generation INTERFACE)

# One section per function and object.
target_compile_options(project_code_generation INTERFACE -ffunction-sections -fdata-sections)

# 32-bit glibc systems (armhf) keep a 32-bit time_t unless asked, and their clock stops in 2038.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  target_compile_definitions(project_code_generation INTERFACE _FILE_OFFSET_BITS=64 _TIME_BITS=64)
endif()

# lean_program_linking(<target>)
#
# Resolving libstdc++'s symbols at start-up costs a dynamically linked program about ten times the
# instructions of all its own work; linked in, only what is used comes along, and unused sections
# (the floating-point tables of a program that writes no float) are dropped. The C library stays
# dynamic, so that tests can stand in for its functions with LD_PRELOAD.
# A WebAssembly module is linked statically already, its unused sections dropped by the
# toolchain's own flags.
include(CheckLinkerFlag)
set(lean_link_options "")
set(lean_flags -static-libstdc++ -static-libgcc -Wl,--gc-sections)
if(WASI)
  set(lean_flags "")
endif()
foreach(flag ${lean_flags})
  # Linkers that do not know a flag (macOS's ld64, MSVC's link) go without it.
  string(MAKE_C_IDENTIFIER "LINKER_TAKES${flag}" result)
  check_linker_flag(CXX ${flag} ${result})
  if(${result})
    list(APPEND lean_link_options ${flag})
  endif()
endforeach()

function(lean_program_linking target)
  target_link_options(${target} PRIVATE ${lean_link_options})
endfunction()
