# project_code_generation: how code is laid out so that the linker can drop what is unused.
add_library(project_code_generation INTERFACE)

# One section per function and object.
target_compile_options(project_code_generation INTERFACE -ffunction-sections -fdata-sections)

# lean_program_linking(<target>)
#
# Resolving libstdc++'s symbols at start-up costs a dynamically linked program about ten times the
# instructions of all its own work; linked in, only what is used comes along, and unused sections
# (the floating-point tables of a program that writes no float) are dropped. The C library stays
# dynamic, so that tests can stand in for its functions with LD_PRELOAD.
function(lean_program_linking target)
  target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc -Wl,--gc-sections)
endfunction()
