// SPDX-License-Identifier: MIT
// Changes of value by the user: where the knob lands, with or without steps,
// and what the client hears of it.
#include <algorithm>
#include <climits>
#include <cmath>

#include <GL/glut.h>

#include "wexo_internal.h"

namespace wexo {

namespace {

constexpr double kPagesPerLength = 25.0;
// A page that ends exactly on a position must not skip it for a rounding error.
constexpr double kOnAPosition = 1e-9;

int lastPosition(const Slider* slider) { return slider->steps - 1; }

float valueOfKnob(const Slider* slider) { return static_cast<float>(_wexoSliderValue(slider)); }

// With no steps the value is the knob's, as it always was.
void valueFromKnob(Slider* slider) {
    _wexoClampKnob(slider);
    slider->value = valueOfKnob(slider);
}

}  // namespace

int _wexoNearestPosition(const Slider* slider, double value) {
    const double at = std::floor(value * lastPosition(slider) + 0.5);
    return static_cast<int>(std::clamp(at, 0.0, static_cast<double>(lastPosition(slider))));
}

float _wexoPositionValue(const Slider* slider, int position) {
    const int k = std::clamp(position, 0, lastPosition(slider));
    return static_cast<float>(static_cast<double>(k) / lastPosition(slider));
}

void _wexoMoveToValue(Slider* slider, float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    if (slider->steps != 0) value = _wexoPositionValue(slider, _wexoNearestPosition(slider, value));
    slider->value = value;
    _wexoPlaceKnob(slider);
}

void _wexoPageStep(Slider* slider, int direction) {
    const double knob = slider->knob + direction * (slider->length / kPagesPerLength);
    const double bounded = std::clamp(std::trunc(knob), double{INT_MIN}, double{INT_MAX});
    slider->knob = static_cast<int>(bounded);
    _wexoClampKnob(slider);
}

// With steps the drag is followed in value from where it began, so that the
// fractions of a position are kept and a drag that comes back lands where it
// started; the ends of the travel are the ends of the range.
void _wexoDragTo(Slider* slider, int knob) {
    slider->knob = knob;
    if (slider->steps == 0) {
        valueFromKnob(slider);
        return;
    }
    _wexoClampKnob(slider);
    const int travel = slider->length - kKnobLow - kKnobHighMargin;
    double value = 0.0;
    if (travel > 0 && slider->knob >= slider->length - kKnobHighMargin) {
        value = 1.0;
    } else if (travel > 0 && slider->knob > kKnobLow) {
        value = interaction.dragFromValue +
                static_cast<double>(slider->knob - interaction.dragFromKnob) / travel;
    }
    _wexoMoveToValue(slider, _wexoPositionValue(slider, _wexoNearestPosition(slider, value)));
}

void _wexoTouchKnob(Slider* slider) {
    if (slider->steps == 0) valueFromKnob(slider);
}

// With steps: one page, then on to the next position in that direction, at
// least one away from where the slider was.
void _wexoPage(Slider* slider, int direction) {
    if (slider->steps == 0) {
        _wexoPageStep(slider, direction);
        valueFromKnob(slider);
        return;
    }
    const int from = _wexoNearestPosition(slider, slider->value);
    _wexoPageStep(slider, direction);
    const double at = _wexoSliderValue(slider) * lastPosition(slider);
    const int to = direction > 0
                       ? std::max(from + 1, static_cast<int>(std::ceil(at - kOnAPosition)))
                       : std::min(from - 1, static_cast<int>(std::floor(at + kOnAPosition)));
    _wexoMoveToValue(slider, _wexoPositionValue(slider, to));
}

void _wexoStep(Slider* slider, int direction) {
    if (slider->steps == 0) {
        slider->knob += direction;
        valueFromKnob(slider);
        return;
    }
    const int from = _wexoNearestPosition(slider, slider->value);
    _wexoMoveToValue(slider, _wexoPositionValue(slider, from + direction));
}

// The client runs with the parent current, so its own redisplay goes there.
void _wexoReport(Slider* slider, float before) {
    // With steps a change that ends where it began is none.
    if (slider->steps != 0 && slider->value == before) return;
    glutSetWindow(slider->parent);
    if (slider->sliderCallback != nullptr) {
        slider->sliderCallback(slider->window, slider->value, slider->callbackData);
    } else if (slider->callback != nullptr) {
        slider->callback(slider->value);
    }
}

bool _wexoDone(Slider* slider, float before) {
    if (slider->value == before || slider->doneCallback == nullptr) return false;
    glutSetWindow(slider->parent);
    slider->doneCallback(slider->window, slider->value, slider->doneData);
    return true;
}

void _wexoMovedByProgram(Slider* slider) {
    _wexoRestartDrag(slider);
    if (interaction.editSlider == slider) interaction.editStart = slider->value;
}

void _wexoBeginOwnEdit(Slider* slider) {
    interaction.outerWindow =
        interaction.editSlider != nullptr ? interaction.editSlider->window : 0;
    interaction.outerStart = interaction.editStart;
    _wexoBeginEdit(slider);
}

void _wexoEndOwnEdit(int window) {
    // Destroying the slider meanwhile has ended the edit already.
    if (interaction.editSlider != nullptr && interaction.editSlider->window == window)
        _wexoEndEdit();
    Slider* outer = _wexoSliderOfWindow(interaction.outerWindow);
    interaction.outerWindow = 0;
    if (outer == nullptr || interaction.editSlider != nullptr) return;
    interaction.editSlider = outer;
    interaction.editStart = interaction.outerStart;
}

void _wexoBeginEdit(Slider* slider) {
    interaction.editSlider = slider;
    interaction.editStart = slider->value;
}

bool _wexoEndEdit() {
    Slider* slider = interaction.editSlider;
    if (slider == nullptr) return false;
    // Cleared first: the done callback may start or end edits of its own.
    interaction.editSlider = nullptr;
    return _wexoDone(slider, interaction.editStart);
}

}  // namespace wexo
