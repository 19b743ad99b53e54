# The programs as WebAssembly for WASI (the wasm32-wasi toolchain files pick clang and its flags):
# Node.js runs the modules, as the tests' runner, and builds the page; Binaryen's wasm-opt makes
# their reads suspendable.
include_guard(GLOBAL)
include(JavaScript)
if(NOT NODE OR NOT NPM)
  message(FATAL_ERROR "The WebAssembly programs are run and laid out in a page by Node.js, with "
                      "npm's packages: tools/install-dependencies --page installs both.")
endif()
find_program(WASM_OPT wasm-opt REQUIRED)

# Wherever the build runs what it built (tests and their discovery), Node's WASI runs it.
set(CMAKE_CROSSCOMPILING_EMULATOR ${NODE} --no-warnings
                                  ${PROJECT_SOURCE_DIR}/tests/support/wasi_run.mjs)

# suspendable_reads(<target>)
#
# A page runs a WebAssembly program on its own thread, with no thread to block while the program
# waits for input: Binaryen's Asyncify lets the read of standard input suspend the program and
# resume it once input arrives. No read goes through a function pointer, which the pass may thus
# leave alone.
function(suspendable_reads target)
  add_custom_command(
    TARGET ${target}
    POST_BUILD
    COMMAND ${WASM_OPT} -O2 --asyncify --pass-arg=asyncify-imports@wasi_snapshot_preview1.fd_read
            --pass-arg=asyncify-ignore-indirect $<TARGET_FILE:${target}> -o $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
