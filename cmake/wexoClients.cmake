# SPDX-License-Identifier: MIT
# Clients of wexo that the build makes, and the end-to-end tests that drive them.

# A C client built as a user of the library would build one.
function(wexo_c_client name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
  target_compile_options(${name} PRIVATE ${TARSEL_WARNINGS})
  target_link_libraries(${name} PRIVATE wexo::wexo)
endfunction()

# End-to-end tests of `client`, which they find through the macro `path_macro`
# (or the environment variable of that name).
function(wexo_client_e2e_tests name client path_macro)
  include(GoogleTest)
  add_executable(${name} ${ARGN})
  target_compile_options(${name} PRIVATE ${TARSEL_WARNINGS})
  target_link_libraries(${name} PRIVATE e2e_tarsel_fixture GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE ${path_macro}="$<TARGET_FILE:${client}>")
  add_dependencies(${name} ${client})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS e2e TIMEOUT 90)
endfunction()
