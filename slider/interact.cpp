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

void pageStep(Slider* slider, int direction) {
    const double knob = slider->knob + direction * (slider->length / kPagesPerLength);
    const double bounded = std::clamp(std::trunc(knob), double{INT_MIN}, double{INT_MAX});
    slider->knob = static_cast<int>(bounded);
    _wexoClampKnob(slider);
}

// The client runs with the parent current, so its own redisplay goes there.
void report(const Slider* slider) {
    glutSetWindow(slider->parent);
    if (slider->callback != nullptr) slider->callback(static_cast<float>(_wexoSliderValue(slider)));
}

// Moves the knob by as much as the pointer moved since the anchor, while the
// pointer stays inside the window's ends; the anchor then follows the pointer.
void dragAlong(Slider* slider, int p, int* anchor) {
    const int high = slider->length - kDragHighMargin;
    if (*anchor < kDragLow) *anchor = kDragLow;
    if (*anchor > high) *anchor = high;
    if (p >= kDragLow && p < high) {
        const long long moved = static_cast<long long>(*anchor) - p;
        slider->knob = saturate(slider->knob - moved);
        *anchor = p;
    }
}

}  // namespace

// Uses the height the layout pass gives the window, clamped the same way, so a
// given height of 0 or beyond what X takes still flips against the real one.
void _wexoFlipY(const Slider* slider, int* y) {
    int parentHeight = 0;
    if (slider->height < 0) {
        glutSetWindow(slider->parent);
        parentHeight = glutGet(GLUT_WINDOW_HEIGHT);
        glutSetWindow(slider->window);
    }
    const int height = _wexoResolveSize(slider->height, slider->y, parentHeight);
    *y = saturate(static_cast<long long>(height) - *y);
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
    if (state != GLUT_DOWN) {
        slider->highlighted = 0;
        return;
    }
    const int side = _wexoKnobSide(slider, x, y);
    if (side == 0) {
        dragSlider = slider;
    } else {
        pageStep(slider, side);
    }
    glutPostRedisplay();
    report(slider);
    repeatDirection = side;
    // Window identifiers are never reused, so one names this slider for good.
    if (side != 0) glutTimerFunc(kFirstRepeatMs, _wexoSliderTimer, slider->window);
}

void _wexoSliderTimer(int value) {
    Slider* slider = _wexoSliderOfWindow(value);
    if (slider == nullptr) return;
    const auto current = static_cast<float>(_wexoSliderValue(slider));
    if (repeatDirection == 0) return;
    // At either end there is nothing left to page.
    if (!(current > 0.0f) || !(current < 1.0f)) return;
    pageStep(slider, repeatDirection);
    glutSetWindow(slider->window);
    glutPostRedisplay();
    report(slider);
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
    report(slider);
}

void _wexoSliderPassive(int x, int y) {
    Slider* slider = _wexoCurrentSlider();
    if (slider == nullptr) return;
    _wexoFlipY(slider, &y);
    slider->highlighted = _wexoKnobSide(slider, x, y) == 0 ? 1 : 0;
    glutPostRedisplay();
}

}  // namespace wexo
