# WASI, which CMake 3.25 does not know: a POSIX-like system whose programs are WebAssembly modules
# that a runtime runs.
set(WASI 1)
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
include(Platform/UnixPaths)
