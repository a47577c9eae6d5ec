# SPDX-License-Identifier: MIT
# The slider's drawing: a second client for its end-to-end tests, and the
# generator of the README's screenshots, the demo's and the examples':
#   cmake --build BUILD --target screenshots    (writes docs/*.png)
add_executable(wexo-draw-probe draw_probe.cpp)
target_compile_options(wexo-draw-probe PRIVATE ${TARSEL_WARNINGS})
target_link_libraries(wexo-draw-probe PRIVATE wexo)

add_executable(tarsel-screenshots screenshots.cpp)
target_compile_options(tarsel-screenshots PRIVATE ${TARSEL_WARNINGS})
target_link_libraries(tarsel-screenshots PRIVATE e2e_tarsel_fixture)

# The pictures, the second client, and the examples (made in examples/) that
# the pictures show.
target_compile_definitions(tarsel_e2e_tests PRIVATE
  TARSEL_DOCS_DIR="${PROJECT_SOURCE_DIR}/docs"
  WEXO_DRAW_PROBE="$<TARGET_FILE:wexo-draw-probe>"
  WEXO_COLOUR_PICKER_BIN="$<TARGET_FILE:wexo-colour-picker>"
  WEXO_PARAMETERS_BIN="$<TARGET_FILE:wexo-parameters>"
  WEXO_MIXER_BIN="$<TARGET_FILE:wexo-mixer>")
add_dependencies(tarsel_e2e_tests wexo-draw-probe wexo-colour-picker wexo-parameters wexo-mixer)

add_custom_target(screenshots
  COMMAND tarsel-screenshots $<TARGET_FILE:tarsel> ${PROJECT_SOURCE_DIR}/docs
  COMMAND tarsel-screenshots --example colour-picker.png $<TARGET_FILE:wexo-colour-picker>
    ${PROJECT_SOURCE_DIR}/docs
  COMMAND tarsel-screenshots --example parameters.png $<TARGET_FILE:wexo-parameters>
    ${PROJECT_SOURCE_DIR}/docs
  COMMAND tarsel-screenshots --example mixer.png $<TARGET_FILE:wexo-mixer> ${PROJECT_SOURCE_DIR}/docs
  DEPENDS tarsel tarsel-screenshots wexo-colour-picker wexo-parameters wexo-mixer
  COMMENT "Saving the README's screenshots to docs/"
  VERBATIM)
