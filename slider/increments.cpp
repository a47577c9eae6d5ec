// SPDX-License-Identifier: MIT
// Increments for the keys and the wheel in the program's units: a step for
// the arrow keys and a page for Page Up, Page Down and the wheel, where a
// pixel or a page of pixels would be too fine or too coarse.
#include <algorithm>
#include <cmath>

#include "wexo_internal.h"

namespace wexo {
namespace {

// Finer than this, an increment could not move a float value of the range.
constexpr double kFinestFraction = 1e-6;

bool validIncrement(const Slider* slider, float amount) {
    if (!std::isfinite(amount) || amount < 0.0f) return false;
    if (amount == 0.0f) return true;
    if (slider->logarithmic) return amount >= 1.0 + kFinestFraction;
    return amount >= (static_cast<double>(slider->max) - slider->min) * kFinestFraction;
}

// The whole positions an increment spans, halves up, at least one; more than
// the travel holds is the travel.
int positionsFor(const Slider* slider, float amount) {
    const double span = slider->logarithmic
                            ? std::log(static_cast<double>(slider->max) / slider->min)
                            : static_cast<double>(slider->max) - slider->min;
    const double each = span / (slider->steps - 1);
    const double units = slider->logarithmic ? std::log(static_cast<double>(amount)) : amount;
    const double positions = std::floor(units / each + 0.5);
    return static_cast<int>(std::clamp(positions, 1.0, static_cast<double>(slider->steps - 1)));
}

// From the value where it is; a logarithmic slider multiplies and divides.
void moveBy(Slider* slider, float amount, int direction) {
    if (slider->steps != 0) {
        _wexoMoveToPosition(slider,
                            _wexoPositionOf(slider) + direction * positionsFor(slider, amount));
        return;
    }
    const double value = slider->value;
    const double moved = slider->logarithmic
                             ? value * std::pow(static_cast<double>(amount), direction)
                             : value + direction * static_cast<double>(amount);
    // Within the range before narrowing, so that no double overflows a float.
    _wexoMoveToValue(slider, static_cast<float>(std::clamp(moved, static_cast<double>(slider->min),
                                                           static_cast<double>(slider->max))));
}

}  // namespace

void _wexoStepIncrement(Slider* slider, int direction) {
    if (slider->step == 0.0f) {
        _wexoStep(slider, direction);
    } else {
        moveBy(slider, slider->step, direction);
    }
}

void _wexoPageIncrement(Slider* slider, int direction) {
    if (slider->page == 0.0f) {
        _wexoPage(slider, direction);
    } else {
        moveBy(slider, slider->page, direction);
    }
}

void _wexoForgetIncrements(Slider* slider) {
    slider->step = 0.0f;
    slider->page = 0.0f;
}

}  // namespace wexo

extern "C" int wexoSetSliderIncrements(int id, float step, float page) {
    wexo::Slider* slider = wexo::_wexoSliderOf(id);
    if (slider == nullptr || !wexo::validIncrement(slider, step) ||
        !wexo::validIncrement(slider, page))
        return -1;
    slider->step = step;
    slider->page = page;
    return 0;
}
