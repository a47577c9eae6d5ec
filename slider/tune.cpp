// SPDX-License-Identifier: MIT
// How a slider behaves: steps, enabled or not, the wheel.
#include <GL/glut.h>

#include "wexo_internal.h"

namespace {

// Beyond this, neighbouring positions would share a float near 1.
constexpr int kMostSteps = 1000000;

}  // namespace

extern "C" int wexoSetSliderSteps(int id, int steps) {
    wexo::Slider* slider = wexo::_wexoSliderOf(id);
    if (slider == nullptr || steps == 1 || steps < 0 || steps > kMostSteps) return -1;
    wexo::_wexoForgetIncrements(slider);
    // The steps it has: the value is on a position already.
    if (steps == slider->steps) return 0;
    slider->steps = steps;
    // Onto the nearest position, untold: the program changed it, not the user.
    // Continuous, value and place stay as they are; with steps, onto the
    // position nearest the place.
    if (steps != 0) wexo::_wexoMoveToPlace(slider, slider->place);
    wexo::_wexoMovedByProgram(slider);
    wexo::_wexoRedraw(slider);
    return 0;
}

extern "C" int wexoSetSliderEnabled(int id, int enabled) {
    wexo::Slider* slider = wexo::_wexoSliderOf(id);
    if (slider == nullptr) return -1;
    const int wasDisabled = slider->disabled;
    if ((enabled ? 0 : 1) == wasDisabled) return 0;
    const wexo::SavedWindow saved = wexo::_wexoSaveWindow();
    slider->disabled = enabled ? 0 : 1;
    if (slider->disabled && !wasDisabled) {
        slider->highlighted = 0;
        // The done callback may destroy the slider.
        wexo::_wexoEndInteraction(slider);
        slider = wexo::_wexoSliderOf(id);
    }
    if (slider != nullptr) {
        // Enabled again under a resting pointer, the knob lights as it would.
        if (!slider->disabled) wexo::_wexoRelight(slider);
        wexo::_wexoFocusRecheck(slider);
        wexo::_wexoRedraw(slider);
    }
    wexo::_wexoRestoreSaved(saved);
    return 0;
}

extern "C" int wexoSetSliderWheel(int id, int enabled) {
    wexo::Slider* slider = wexo::_wexoSliderOf(id);
    if (slider == nullptr) return -1;
    slider->wheel = enabled ? 1 : 0;
    return 0;
}
