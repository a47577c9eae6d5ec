# SPDX-License-Identifier: MIT
# Which of the tests and the benchmark to build. BUILD_TESTING=OFF, CMake's
# usual switch, turns them all off; otherwise a part whose libraries are
# missing is left out with a note, so that a plain build needs only GL, GLU
# and GLUT.
option(BUILD_TESTING "Build the tests and the benchmark" ON)
option(TARSEL_TESTS "Build the tests" ON)
option(TARSEL_E2E_TESTS "Build the end-to-end tests (need Xvfb, Xlib, XTest, libpng)" ON)
option(TARSEL_BENCH "Build the benchmark in bench/ (needs Xlib, XTest, libpng)" ON)
# The tests build it anyway; with them off (./demo.sh) it is the one tool
# taken from tests/.
option(TARSEL_SNAP "Build tarsel-snap, the headless demo's screenshot tool (needs Xlib, XTest, libpng)" OFF)

# Normal variables from here on: they shadow the cache for this run only, so
# installing a missing library and configuring again brings the part back.
if(NOT BUILD_TESTING)
  set(TARSEL_TESTS OFF)
  set(TARSEL_BENCH OFF)
endif()

if(TARSEL_TESTS)
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    message(WARNING "Tests are off: GoogleTest not found (Debian: libgtest-dev). "
      "Configure with -DBUILD_TESTING=OFF to build without them and without this warning.")
    set(TARSEL_TESTS OFF)
  endif()
endif()

if((TARSEL_TESTS AND TARSEL_E2E_TESTS) OR TARSEL_BENCH OR TARSEL_SNAP)
  find_package(X11 QUIET)
  find_package(PNG QUIET)
  set(tarsel_screen_missing "")
  if(NOT TARGET X11::Xtst)
    list(APPEND tarsel_screen_missing "XTest (libxtst-dev)")
  endif()
  if(NOT PNG_FOUND)
    list(APPEND tarsel_screen_missing "libpng (libpng-dev)")
  endif()
  if(tarsel_screen_missing)
    list(JOIN tarsel_screen_missing " and " tarsel_screen_missing)
    if(TARSEL_TESTS AND TARSEL_E2E_TESTS)
      message(WARNING "End-to-end tests are off: ${tarsel_screen_missing} not found.")
      set(TARSEL_E2E_TESTS OFF)
    endif()
    if(TARSEL_BENCH)
      message(WARNING "The benchmark is off: ${tarsel_screen_missing} not found.")
      set(TARSEL_BENCH OFF)
    endif()
    if(TARSEL_SNAP)
      message(WARNING "tarsel-snap is off: ${tarsel_screen_missing} not found.")
      set(TARSEL_SNAP OFF)
    endif()
  endif()
endif()

if(NOT TARSEL_TESTS)
  message(STATUS "Tests are off: building the library, the program and the example only")
endif()
