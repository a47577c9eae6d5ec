// SPDX-License-Identifier: MIT
// Mouse interaction: drag, page, auto-repeat and hover.
#include <algorithm>
#include <climits>
#include <cmath>

#include <GL/glut.h>

#include "wexo_internal.h"

namespace wexo {

Slider* dragSlider = nullptr;
int lastX = 0;
int lastY = 0;
int repeatDirection = 0;
unsigned repeatChain = 0;
int repeatWindow = 0;

namespace {

// The knob is hit within this many pixels of its centre, exclusive.
constexpr int kKnobReach = 20;
// A drag follows the pointer only this far inside the window's ends.
constexpr int kDragLow = 4;
constexpr int kDragHighMargin = 6;
constexpr double kPagesPerLength = 25.0;
constexpr unsigned kFirstRepeatMs = 500;
constexpr unsigned kRepeatMs = 20;

// Pointer coordinates can lie far outside the window; results that would not
// fit an int saturate, which sane inputs never reach.
int saturate(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

int alongAxis(const Slider* slider, int x, int y) { return slider->vertical ? y : x; }

// Moves the knob by as much as the pointer moved since the anchor; a pointer
// beyond the window's ends counts as standing at the nearer end, so a quick
// drag still reaches them. The anchor then follows the pointer.
void dragAlong(Slider* slider, int p, int* anchor) {
    const int high = slider->length - kDragHighMargin;
    if (*anchor < kDragLow) *anchor = kDragLow;
    if (*anchor > high) *anchor = high;
    // Too short a window accepts no position at all.
    if (high - 1 < kDragLow) return;
    const int accepted = std::clamp(p, kDragLow, high - 1);
    const long long moved = static_cast<long long>(*anchor) - accepted;
    slider->knob = saturate(slider->knob - moved);
    *anchor = accepted;
}

// Starts a new chain: whatever firing is pending belongs to an older one.
unsigned newChain() { return ++repeatChain; }

}  // namespace

void _wexoPageStep(Slider* slider, int direction) {
    const double knob = slider->knob + direction * (slider->length / kPagesPerLength);
    const double bounded = std::clamp(std::trunc(knob), double{INT_MIN}, double{INT_MAX});
    slider->knob = static_cast<int>(bounded);
    _wexoClampKnob(slider);
}

// The client runs with the parent current, so its own redisplay goes there.
// The record may be gone when the client returns.
void _wexoReport(Slider* slider) {
    const auto value = static_cast<float>(_wexoSliderValue(slider));
    slider->value = value;
    glutSetWindow(slider->parent);
    if (slider->sliderCallback != nullptr) {
        slider->sliderCallback(slider->window, value, slider->callbackData);
    } else if (slider->callback != nullptr) {
        slider->callback(value);
    }
}

// Against the height the window was given, which may differ from the one
// asked for (never below 1, never beyond what X takes).
void _wexoFlipY(const Slider* slider, int* y) {
    *y = saturate(static_cast<long long>(slider->windowHeight) - *y);
}

int _wexoKnobSide(const Slider* slider, int x, int y) {
    const long long p = alongAxis(slider, x, y);
    const long long knob = slider->knob;
    if (knob - kKnobReach < p && p < knob + kKnobReach) return 0;
    return p < knob ? -1 : 1;
}

void _wexoSliderMouse(int, int state, int x, int y) {
    Slider* slider = _wexoCurrentSlider();
    if (slider == nullptr) return;
    _wexoFlipY(slider, &y);
    // Any press or release ends a drag and an auto-repeat.
    lastX = x;
    lastY = y;
    dragSlider = nullptr;
    repeatDirection = 0;
    const unsigned chain = newChain();
    if (state != GLUT_DOWN) {
        slider->highlighted = 0;
        return;
    }
    const int side = _wexoKnobSide(slider, x, y);
    if (side == 0) {
        dragSlider = slider;
    } else {
        _wexoPageStep(slider, side);
        repeatWindow = slider->window;
    }
    glutPostRedisplay();
    _wexoReport(slider);
    // The client may have pressed on, or destroyed the slider, meanwhile.
    if (side == 0 || chain != repeatChain) return;
    repeatDirection = side;
    glutTimerFunc(kFirstRepeatMs, _wexoSliderTimer, static_cast<int>(chain));
}

void _wexoSliderTimer(int value) {
    // Only the newest chain pages; a later button event started another.
    if (static_cast<unsigned>(value) != repeatChain || repeatDirection == 0) return;
    Slider* slider = _wexoSliderOfWindow(repeatWindow);
    if (slider == nullptr) return;
    const auto current = static_cast<float>(_wexoSliderValue(slider));
    // At either end there is nothing left to page.
    if (!(current > 0.0f) || !(current < 1.0f)) return;
    _wexoPageStep(slider, repeatDirection);
    glutSetWindow(slider->window);
    glutPostRedisplay();
    _wexoReport(slider);
    if (static_cast<unsigned>(value) == repeatChain)
        glutTimerFunc(kRepeatMs, _wexoSliderTimer, value);
}

void _wexoSliderMotion(int x, int y) {
    Slider* slider = dragSlider;
    if (slider == nullptr) return;
    _wexoFlipY(slider, &y);
    if (slider->vertical) {
        dragAlong(slider, y, &lastY);
    } else {
        dragAlong(slider, x, &lastX);
    }
    _wexoClampKnob(slider);
    // GLUT made current whichever window it delivered the motion to.
    glutSetWindow(slider->window);
    glutPostRedisplay();
    // Reported even when the knob stayed put.
    _wexoReport(slider);
}

void _wexoSliderPassive(int x, int y) {
    Slider* slider = _wexoCurrentSlider();
    if (slider == nullptr) return;
    _wexoFlipY(slider, &y);
    slider->highlighted = _wexoKnobSide(slider, x, y) == 0 ? 1 : 0;
    glutPostRedisplay();
}

}  // namespace wexo
