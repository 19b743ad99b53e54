# GoogleTest for the tests: the machine's prebuilt library, or one built here from the sources
# that Debian ships in /usr/src/googletest, for toolchains the prebuilt one cannot link with
# (libc++, a cross compiler).
if(FRENCH_CONSOLE_GOOGLETEST_FROM_SOURCE)
  set(INSTALL_GTEST OFF)
  set(gtest_disable_pthreads ${MINGW}) # MinGW's GoogleTest uses Windows threads
  # Defines GTest::gtest and GTest::gtest_main, as the prebuilt package does.
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()
