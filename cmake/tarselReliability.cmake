# SPDX-License-Identifier: MIT
# Reliability builds: sanitizers over the whole tree (scripts/sanitize.sh), the
# libFuzzer target (scripts/fuzz.sh) and the valgrind session (scripts/memcheck.sh).
option(TARSEL_SANITIZE "Build everything with AddressSanitizer and UBSan (clang)" OFF)
option(TARSEL_FUZZ "Build the libFuzzer target in tests/fuzz (clang)" OFF)

# Calls `command` on every target that compiles, in `dir` and below,
# whichever directory made them.
function(tarsel_for_compiled_targets dir command)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      cmake_language(CALL ${command} ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    tarsel_for_compiled_targets(${sub} ${command})
  endforeach()
endfunction()

if(TARSEL_FUZZ)
  add_subdirectory(tests/fuzz)
endif()
if(TARSEL_TESTS AND TARSEL_E2E_TESTS)
  add_subdirectory(tests/valgrind)
endif()

# clang's -Wconversion also takes in -Wsign-conversion in C++, which g++'s
# does not; keep the warning set the code is held to the same for both.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  function(tarsel_gcc_conversion_set target)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-sign-conversion>)
  endfunction()
  # Deferred to the end of this file, so that targets added below count too.
  cmake_language(DEFER CALL tarsel_for_compiled_targets ${PROJECT_SOURCE_DIR}
    tarsel_gcc_conversion_set)
endif()

if(TARSEL_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TARSEL_SANITIZE needs clang: configure with CC=clang CXX=clang++")
  endif()
  set(TARSEL_SANITIZE_FLAGS
    -fsanitize=address,undefined,float-cast-overflow,float-divide-by-zero,implicit-conversion
    -fno-sanitize-recover=all -fno-omit-frame-pointer)
  # libwexo is linked with --no-undefined, so it needs the sanitizer runtime
  # as a shared library of its own; every target then shares that one copy.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-runtime-dir
    OUTPUT_VARIABLE TARSEL_SANITIZER_RUNTIME OUTPUT_STRIP_TRAILING_WHITESPACE)
  function(tarsel_sanitize target)
    # The fuzz target brings its own, with the fuzzer's runtime.
    if(target STREQUAL "fuzz_events")
      return()
    endif()
    target_compile_options(${target} PRIVATE ${TARSEL_SANITIZE_FLAGS})
    target_link_options(${target} PRIVATE ${TARSEL_SANITIZE_FLAGS} -shared-libsan
      LINKER:-rpath,${TARSEL_SANITIZER_RUNTIME})
  endfunction()
  cmake_language(DEFER CALL tarsel_for_compiled_targets ${PROJECT_SOURCE_DIR} tarsel_sanitize)
endif()
