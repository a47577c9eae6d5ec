// SPDX-License-Identifier: MIT
// A slider's value and its place along the travel. The place t, from 0 at
// one end to 1 at the other, is kept beside the value: the knob is placed
// from it, so that layout keeps the knob where the value put it.
#include <algorithm>
#include <cmath>

#include "wexo_internal.h"

namespace wexo {
namespace {

int lastPosition(const Slider* slider) { return slider->steps - 1; }

}  // namespace

// In double, narrowed once; the ends are the range's own.
float _wexoValueAt(const Slider* slider, double place) {
    if (place <= 0.0) return slider->min;
    if (place >= 1.0) return slider->max;
    const double min = slider->min;
    const double max = slider->max;
    const double value =
        slider->logarithmic ? min * std::pow(max / min, place) : min + (max - min) * place;
    // Narrowing may round past an end, or a tiny negative value to -0.
    const float narrowed = std::clamp(static_cast<float>(value), slider->min, slider->max);
    return narrowed == 0.0f ? 0.0f : narrowed;
}

double _wexoPlaceOf(const Slider* slider, float value) {
    if (!(value > slider->min)) return 0.0;
    if (!(value < slider->max)) return 1.0;
    const double min = slider->min;
    const double max = slider->max;
    const double place = slider->logarithmic ? std::log(value / min) / std::log(max / min)
                                             : (value - min) / (max - min);
    return std::clamp(place, 0.0, 1.0);
}

float _wexoClampValue(const Slider* slider, float value) {
    // -0 would print as such; it is 0.
    if (value == 0.0f) value = 0.0f;
    return std::clamp(value, slider->min, slider->max);
}

void _wexoSetPlace(Slider* slider, double place) {
    slider->place = std::clamp(place, 0.0, 1.0);
    slider->value = _wexoValueAt(slider, slider->place);
    _wexoPlaceKnob(slider);
}

int _wexoNearestPosition(const Slider* slider, double place) {
    const double at = std::floor(place * lastPosition(slider) + 0.5);
    return static_cast<int>(std::clamp(at, 0.0, static_cast<double>(lastPosition(slider))));
}

int _wexoPositionOf(const Slider* slider) { return _wexoNearestPosition(slider, slider->place); }

void _wexoMoveToPosition(Slider* slider, int position) {
    const int k = std::clamp(position, 0, lastPosition(slider));
    _wexoSetPlace(slider, static_cast<double>(k) / lastPosition(slider));
}

void _wexoMoveToPlace(Slider* slider, double place) {
    if (slider->steps != 0) {
        _wexoMoveToPosition(slider, _wexoNearestPosition(slider, place));
    } else {
        _wexoSetPlace(slider, place);
    }
}

// The program's value is kept as given, within the range; with steps it
// goes onto the nearest position.
void _wexoMoveToValue(Slider* slider, float value) {
    value = _wexoClampValue(slider, value);
    if (slider->steps != 0) {
        _wexoMoveToPlace(slider, _wexoPlaceOf(slider, value));
        return;
    }
    slider->value = value;
    slider->place = _wexoPlaceOf(slider, value);
    _wexoPlaceKnob(slider);
}

}  // namespace wexo
