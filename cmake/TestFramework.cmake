# GoogleTest for the tests: the machine's prebuilt library, or one built here from the sources
# that Debian ships in /usr/src/googletest, for toolchains the prebuilt one cannot link with
# (libc++, a cross compiler).
if(FRENCH_CONSOLE_GOOGLETEST_FROM_SOURCE)
  set(INSTALL_GTEST OFF)
  if(MINGW OR WASI)
    set(gtest_disable_pthreads ON) # MinGW's GoogleTest uses Windows threads; WASI has none
  endif()
  # Defines GTest::gtest and GTest::gtest_main, as the prebuilt package does.
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  if(WASI)
    # Capturing a stream takes dup2 and temporary files, which WASI has not; nor has its libc++
    # exceptions, which GoogleTest's own flags turn on.
    target_compile_definitions(gtest PUBLIC GTEST_HAS_STREAM_REDIRECTION=0)
    target_compile_options(gtest PRIVATE -fno-exceptions)
    target_compile_options(gtest_main PRIVATE -fno-exceptions)
  endif()
else()
  find_package(GTest REQUIRED)
endif()
