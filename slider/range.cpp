// SPDX-License-Identifier: MIT
// A slider's range, linear or logarithmic: the program's units.
#include <cmath>

#include "wexo_internal.h"

namespace wexo {
namespace {

// The value is kept where the new mapping allows, onto a position with
// steps, untold; only the knob moves.
void remap(Slider* slider) {
    _wexoMoveToValue(slider, slider->value);
    _wexoMovedByProgram(slider);
    _wexoRedraw(slider);
}

}  // namespace
}  // namespace wexo

extern "C" int wexoSetSliderRange(int id, float min, float max) {
    wexo::Slider* slider = wexo::_wexoSliderOf(id);
    if (slider == nullptr || !std::isfinite(min) || !std::isfinite(max) || !(min < max)) return -1;
    if (slider->logarithmic && !(min > 0.0f)) return -1;
    // An end of -0 would print as such.
    if (min == 0.0f) min = 0.0f;
    if (max == 0.0f) max = 0.0f;
    wexo::_wexoForgetIncrements(slider);
    // The same range again leaves the knob where it is.
    if (min == slider->min && max == slider->max) return 0;
    slider->min = min;
    slider->max = max;
    wexo::remap(slider);
    return 0;
}

extern "C" int wexoSetSliderLogarithmic(int id, int enabled) {
    wexo::Slider* slider = wexo::_wexoSliderOf(id);
    if (slider == nullptr) return -1;
    if (enabled && !(slider->min > 0.0f)) return -1;
    wexo::_wexoForgetIncrements(slider);
    if ((enabled ? 1 : 0) == slider->logarithmic) return 0;
    slider->logarithmic = enabled ? 1 : 0;
    wexo::remap(slider);
    return 0;
}
