# Linux on another processor, built with Debian's cross compiler for `cross_triple`
# (g++-<triple>) and run under qemu-user (Debian: qemu-user-static) wherever the build runs what
# it built: tests and their discovery. Included by the toolchain file of each processor, which
# sets `cross_triple` and CMAKE_SYSTEM_PROCESSOR, the processor's name in qemu's.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${cross_triple}-gcc)
set(CMAKE_CXX_COMPILER ${cross_triple}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${cross_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# qemu's static build: this machine's dynamic loader leaves it alone, so that a library a test
# preloads reaches the emulated program rather than qemu. -L: the target's C library.
find_program(QEMU NAMES qemu-${CMAKE_SYSTEM_PROCESSOR}-static NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU} -L ${CMAKE_FIND_ROOT_PATH})
