# Windows x86-64 programs from Linux with MinGW-w64 (Debian: g++-mingw-w64-x86-64-posix), run
# under Wine (Debian: wine64) wherever the build runs what it built: tests and their discovery.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Everything linked statically, so that each program runs on a bare Windows without MinGW's DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One Wine prefix per build folder, made on the first run. Wine's messages are kept off standard
# error, which the tests compare, except its errors in loading a program and mapping its memory:
# a program that Wine fails to start says why. (Its other errors come with every new prefix and
# only say that there is no display.)
# Wine runs with the address space laid out alike each time (setarch -R): laid out at random, it
# now and then finds something of its own where Windows' shared user data must go, and stops
# before the program starts ("failed to map the shared user data").
# The emulator carries Wine's settings itself, so that it also runs in an empty environment.
find_program(WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
find_program(WINESERVER NAMES wineserver PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
find_program(SETARCH setarch REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_program(ENV_COMMAND env NO_CMAKE_FIND_ROOT_PATH)
set(WINE_ENVIRONMENT "WINEDEBUG=-all,err+module,err+virtual;WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix")
if(WINE)
  set(WINE_COMMAND ${SETARCH} -R ${WINE})
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ENV_COMMAND} ${WINE_ENVIRONMENT} ${WINE_COMMAND})
endif()
