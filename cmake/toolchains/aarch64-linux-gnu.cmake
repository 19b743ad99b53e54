# 64-bit ARM Linux (arm64: Apple Silicon's Linux machines, 64-bit Raspberry Pi OS).
set(cross_triple aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
