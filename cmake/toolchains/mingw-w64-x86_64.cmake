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

# One Wine prefix per build folder, made on the first run; Wine's own notes kept off standard
# error, which the tests compare.
# The emulator carries Wine's settings itself, so that it also runs in an empty environment.
find_program(WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
find_program(WINESERVER NAMES wineserver PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
find_program(ENV_COMMAND env NO_CMAKE_FIND_ROOT_PATH)
set(WINE_ENVIRONMENT "WINEDEBUG=-all;WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix")
if(WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ENV_COMMAND} ${WINE_ENVIRONMENT} ${WINE})
endif()
