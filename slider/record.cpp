// SPDX-License-Identifier: MIT
// The registry, the lookup and the mapping between knob and value.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <GL/glut.h>

#include "wexo_internal.h"

namespace wexo {

Slider* sliderList = nullptr;

void* (*allocateRecord)(std::size_t, std::size_t) = std::calloc;

// The knob's travel runs from kLow to length - kHighMargin.
constexpr int kLow = 23;
constexpr int kHighMargin = 26;
constexpr int kSpan = kLow + kHighMargin;

Slider* _wexoSliderOfWindow(int window) {
    for (Slider* slider = sliderList; slider != nullptr; slider = slider->next) {
        if (slider->window == window) return slider;
    }
    return nullptr;
}

Slider* _wexoCurrentSlider() {
    Slider* slider = _wexoSliderOfWindow(glutGetWindow());
    if (slider == nullptr) std::printf("wexo: _wexoCurrentSlider() failed!\n");
    return slider;
}

double _wexoSliderValue(const Slider* slider) {
    const int travel = slider->length - kSpan;
    // With no travel there is nothing to divide by; the knob rests at the low end.
    if (travel <= 0) return 0.0;
    return static_cast<double>(slider->knob - kLow) / static_cast<double>(travel);
}

int _wexoKnobForValue(const Slider* slider, float value) {
    const double knob =
        static_cast<double>(slider->length - kSpan) * static_cast<double>(value) + kLow;
    // Converting a NaN or an out-of-range double to int is undefined; the clamp
    // that follows brings these to the travel's ends.
    if (std::isnan(knob)) return kLow;
    if (knob <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (knob >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(knob);
}

void _wexoClampKnob(Slider* slider) {
    if (slider->knob > slider->length - kHighMargin) {
        slider->knob = slider->length - kHighMargin;
    } else if (slider->knob < kLow) {
        slider->knob = kLow;
    }
}

}  // namespace wexo
