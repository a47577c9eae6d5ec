// SPDX-License-Identifier: MIT
// Knob and value: the mapping in both directions and the clamp.
#include <cmath>
#include <cstdint>
#include <limits>

#include "support.h"

namespace {

using wexo::Slider;

Slider sliderOf(int length, int knob) {
    Slider s{};
    s.length = length;
    s.knob = knob;
    return s;
}

struct ClampCase {
    int length;
    int knob;
    int clamped;
};

class Clamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(Clamp, BringsTheKnobIntoItsTravel) {
    Slider s = sliderOf(GetParam().length, GetParam().knob);
    wexo::_wexoClampKnob(&s);
    EXPECT_EQ(s.knob, GetParam().clamped);
}

INSTANTIATE_TEST_SUITE_P(Cases, Clamp,
                         ::testing::Values(ClampCase{100, 75, 74}, ClampCase{100, 74, 74},
                                           ClampCase{100, 23, 23}, ClampCase{100, 22, 23},
                                           ClampCase{580, 555, 554}, ClampCase{580, -5, 23},
                                           // Empty travel: the upper bound is tested first.
                                           ClampCase{40, 15, 14}, ClampCase{40, 14, 23},
                                           ClampCase{40, -100, 23}, ClampCase{49, 23, 23},
                                           ClampCase{49, 24, 23}, ClampCase{1, 0, -25}));

struct KnobCase {
    int length;
    float value;
    int knob;     // before the clamp
    int clamped;  // after it
};

class KnobForValue : public ::testing::TestWithParam<KnobCase> {};

TEST_P(KnobForValue, TruncatesTheProductAndSum) {
    Slider s = sliderOf(GetParam().length, 0);
    const int knob = wexo::_wexoKnobForValue(&s, GetParam().value);
    EXPECT_EQ(knob, GetParam().knob);
    s.knob = knob;
    wexo::_wexoClampKnob(&s);
    EXPECT_EQ(s.knob, GetParam().clamped);
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, KnobForValue,
    ::testing::Values(KnobCase{580, 0.5f, 288, 288}, KnobCase{100, 0.5f, 48, 48},
                      KnobCase{580, 0.0f, 23, 23}, KnobCase{580, 1.0f, 554, 554},
                      KnobCase{100, 1.5f, 99, 74}, KnobCase{100, -0.2f, 12, 23},
                      // Not a number, infinities and huge values give ints, never a trap.
                      KnobCase{100, kNaN, 23, 23}, KnobCase{100, kInf, INT32_MAX, 74},
                      KnobCase{100, -kInf, INT32_MIN, 23}, KnobCase{100, 1e30f, INT32_MAX, 74},
                      KnobCase{40, 0.5f, 18, 14}, KnobCase{49, 0.7f, 23, 23}));

TEST(SliderValue, BothEndsMapExactlyInBothDirections) {
    for (int length : {50, 100, 580, 1000, 32767}) {
        Slider s = sliderOf(length, 23);
        EXPECT_EQ(wexo::_wexoSliderValue(&s), 0.0) << length;
        EXPECT_EQ(wexo::_wexoKnobForValue(&s, 0.0f), 23) << length;
        s.knob = length - 26;
        EXPECT_EQ(wexo::_wexoSliderValue(&s), 1.0) << length;
        EXPECT_EQ(wexo::_wexoKnobForValue(&s, 1.0f), length - 26) << length;
    }
}

TEST(SliderValue, IsTheKnobsPlaceInItsTravelInDoublePrecision) {
    Slider s = sliderOf(580, 288);
    EXPECT_EQ(wexo::_wexoSliderValue(&s), 265.0 / 531.0);
    // Narrowed to float it falls just below, yet maps back to the knob it came from.
    EXPECT_LT(static_cast<double>(static_cast<float>(265.0 / 531.0)), 265.0 / 531.0);
    EXPECT_EQ(wexo::_wexoKnobForValue(&s, static_cast<float>(265.0 / 531.0)), 288);
}

// Knob to float value and back is exact at every knob of every length up to
// the longest window X allows.
TEST(SliderValue, KnobToValueAndBackIsExact) {
    for (int length : {50, 51, 100, 580, 581, 1000, 4097, 16385, 32767}) {
        for (int knob = 23; knob <= length - 26; knob++) {
            Slider s = sliderOf(length, knob);
            const auto value = static_cast<float>(wexo::_wexoSliderValue(&s));
            ASSERT_EQ(wexo::_wexoKnobForValue(&s, value), knob) << length;
        }
    }
}

TEST(SliderValue, WithNoTravelIsAPlainZero) {
    // At 49 the travel has no length; below, dividing would give -0 or worse.
    for (int length : {49, 48, 40, 1}) {
        for (int knob : {23, 14, -25}) {
            Slider s = sliderOf(length, knob);
            const double value = wexo::_wexoSliderValue(&s);
            EXPECT_EQ(value, 0.0) << length << " " << knob;
            EXPECT_FALSE(std::signbit(value)) << length << " " << knob;
        }
    }
}

}  // namespace
