# SPDX-License-Identifier: MIT
# The slider's drawing: a second client for its end-to-end tests, and the
# generator of the README's screenshots:
#   cmake --build BUILD --target screenshots    (writes docs/*.png)
add_executable(wexo-draw-probe draw_probe.cpp)
target_compile_options(wexo-draw-probe PRIVATE ${TARSEL_WARNINGS})
target_link_libraries(wexo-draw-probe PRIVATE wexo)

add_executable(tarsel-screenshots screenshots.cpp)
target_compile_options(tarsel-screenshots PRIVATE ${TARSEL_WARNINGS})
target_link_libraries(tarsel-screenshots PRIVATE e2e_tarsel_fixture)

target_compile_definitions(tarsel_e2e_tests PRIVATE
  TARSEL_DOCS_DIR="${PROJECT_SOURCE_DIR}/docs"
  WEXO_DRAW_PROBE="$<TARGET_FILE:wexo-draw-probe>")
add_dependencies(tarsel_e2e_tests wexo-draw-probe)

add_custom_target(screenshots
  COMMAND tarsel-screenshots $<TARGET_FILE:tarsel> ${PROJECT_SOURCE_DIR}/docs
  DEPENDS tarsel tarsel-screenshots
  COMMENT "Saving the README's screenshots to docs/"
  VERBATIM)
