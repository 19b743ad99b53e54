# 32-bit ARM Linux with hardware floating point (armhf: the older Raspberry Pi OS), where long,
# size_t and pointers are 32 bits wide.
set(cross_triple arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
