// SPDX-License-Identifier: MIT
// What the e2e tests know about a horizontal slider: its knob's travel, the
// value and report line for a knob, and where its knob is drawn.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "tarsel_fixture.h"

namespace e2e {

inline constexpr int kLowKnob = 23;
inline constexpr int kKnobHighMargin = 26;
inline constexpr int kSliderMiddle = 10;  // across the 20 px strip
// The knob's face reaches this far before its centre.
inline constexpr int kKnobFaceBefore = 17;
// A press or the pointer is on the knob wherever its box is drawn, this far
// before and after its centre.
inline constexpr int kKnobBoxBefore = 20;
inline constexpr int kKnobBoxAfter = 22;

inline constexpr Rgb kKnobFace{147, 128, 128};
inline constexpr Rgb kKnobLit{185, 166, 166};
inline constexpr Rgb kTroughFace{121, 77, 77};
inline constexpr int kShadeTolerance = 3;

inline int highKnob(int length) { return length - kKnobHighMargin; }

inline float valueAt(int knob, int length) {
    if (length <= kLowKnob + kKnobHighMargin) return 0.0f;
    return static_cast<float>(static_cast<double>(knob - kLowKnob) /
                              (length - kLowKnob - kKnobHighMargin));
}

inline int clampKnob(int knob, int length) {
    if (knob > highKnob(length)) return highKnob(length);
    return std::max(knob, kLowKnob);
}

// The value a drag reaches with the knob at `knob`, begun at `fromKnob` on
// the program's value `from`: that value moved by the knob's travel over the
// travel's length, the travel's ends being the range's.
inline float draggedValue(float from, int fromKnob, int knob, int length) {
    if (knob <= kLowKnob) return 0.0f;
    if (knob >= highKnob(length)) return 1.0f;
    const double travel = length - kLowKnob - kKnobHighMargin;
    return static_cast<float>(
        std::clamp(static_cast<double>(from) + (knob - fromKnob) / travel, 0.0, 1.0));
}

// Where a slider of `length` puts the knob for a value: the travel times the
// value, nudged by 1/64 so that a value taken from a knob maps back to it.
inline int knobForValue(float value, int length) {
    const double at =
        (length - kLowKnob - kKnobHighMargin) * static_cast<double>(value) + kLowKnob + 1.0 / 64.0;
    return clampKnob(static_cast<int>(at), length);
}

// Where a slider's text `extent` pixels long starts along a horizontal slider
// `length` long: centred in the larger part of the trough beside the knob's
// box where it fits there with 3 pixels to spare each side, else centred on
// the slider.
inline int besideKnob(int length, int knob, int extent) {
    const int before = knob - kKnobBoxBefore;
    const int after = length - (knob + kKnobBoxAfter + 1);
    const int room = std::max(before, after);
    const int start = before > after ? 0 : knob + kKnobBoxAfter + 1;
    return extent <= room - 6 ? start + (room - extent) / 2 : (length - extent) / 2;
}

// One page: the length over 25, added in double and cut towards zero.
inline int pagedKnob(int knob, int direction, int length) {
    return clampKnob(static_cast<int>(std::trunc(knob + direction * (length / 25.0))), length);
}

inline std::string sliderLine(float value) {
    char line[64];
    std::snprintf(line, sizeof line, "We got a \"slider(%f)\" event", static_cast<double>(value));
    return line;
}

inline bool isSliderLine(const std::string& line) { return line.starts_with("We got a \"slider("); }

// The knob's centre as drawn: the first knob-coloured pixel along the middle
// row, plus the face's reach before the centre.
inline std::optional<int> drawnKnob(const Image& strip, const PixelPred& face) {
    for (int x = 0; x < strip.width; ++x)
        if (face(strip.at(x, kSliderMiddle))) return x + kKnobFaceBefore;
    return std::nullopt;
}

inline PixelPred unlitKnob() { return is_colour(kKnobFace, kShadeTolerance); }
inline PixelPred litKnob() { return is_colour(kKnobLit, kShadeTolerance); }
// The knob lit or not: the pointer may rest on it.
inline PixelPred anyKnob() {
    return [](Rgb c) { return unlitKnob()(c) || litKnob()(c); };
}

// A slider's range and mapping as a program sets them.
struct SliderRange {
    double min, max;
    bool logarithmic;
    int steps;  // 0: continuous
};

// The value at place t along the travel: min + (max - min) t, or
// min (max / min)^t when logarithmic, in double narrowed once; the ends are
// the range's own.
inline float rangedValue(const SliderRange& r, double t) {
    if (t <= 0) return static_cast<float>(r.min);
    if (t >= 1) return static_cast<float>(r.max);
    const double v =
        r.logarithmic ? r.min * std::pow(r.max / r.min, t) : r.min + (r.max - r.min) * t;
    return static_cast<float>(v);
}

// The place of a knob along the travel, and of position k of `steps`.
inline double knobPlace(int knob, int length) {
    return static_cast<double>(knob - kLowKnob) / (length - kLowKnob - kKnobHighMargin);
}
inline double positionPlace(int k, int steps) { return static_cast<double>(k) / (steps - 1); }

// Where the knob is drawn for place t, nudged as knobForValue is.
inline int knobForPlace(double t, int length) {
    const double at = (length - kLowKnob - kKnobHighMargin) * t + kLowKnob + 1.0 / 64.0;
    return clampKnob(static_cast<int>(at), length);
}

// The nearest of `steps` positions to place t, halves going up.
inline int nearestStep(double t, int steps) {
    return std::clamp(static_cast<int>(std::floor(t * (steps - 1) + 0.5)), 0, steps - 1);
}

// The demo running with its slider mapped and laid out at 600x620 and its
// scene drawn, so that it takes input; strip_ is the slider on the screen.
class DemoSliderTest : public TarselTest {
protected:
    void SetUp() override {
        TarselTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app_->wait_for_line(reshape_line(600, 620), kStartTimeout)) << app_->report();
        auto s = slider();
        ASSERT_TRUE(s);
        ASSERT_TRUE(poll_until([&] { return x_->viewable(*s); }, kSettleTimeout));
        ASSERT_EQ(x_->wait_for_geometry(*s, slider_rect(600), kSettleTimeout, true),
                  slider_rect(600));
        auto abs = x_->geometry(*s);
        ASSERT_TRUE(abs);
        strip_ = *abs;
        wait_for_window_image([](const Image& img) { return every_panel_has_lines(img); });
    }

    Rect strip_;
};

}  // namespace e2e
