# WebAssembly programs for WASI, built with clang, Debian's wasi-libc and libc++ for wasm32
# (wasi-libc, libc++-14-dev-wasm32, libc++abi-14-dev-wasm32, libclang-rt-14-dev-wasm32, lld); the
# tools that run and post-process them are cmake/WebAssembly.cmake's.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})  # Platform/WASI.cmake
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)

# Small modules: whole-program optimization, unused sections dropped, names stripped. Debian's
# libc++ for wasm32 is built without exceptions, which WebAssembly's runtimes do not all have.
set(CMAKE_C_FLAGS_INIT -flto)
set(CMAKE_CXX_FLAGS_INIT "-flto -fno-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-flto -Wl,--gc-sections -Wl,--strip-all")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
