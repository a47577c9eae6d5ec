// SPDX-License-Identifier: MIT
// wexo-colour-picker on a private Xvfb: one data callback for three sliders,
// the reset key, the sliders' keyboard, and values kept through resizes, seen
// in its output lines and on the screen.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "picker_fixture.h"

namespace e2e::picker {
namespace {

// The shared callback names the slider pressed, and the swatch takes the
// value for that channel alone.
TEST_F(PickerTest, SharedCallbackTellsTheSlidersApart) {
    ASSERT_TRUE(wait_for_swatch());
    // Each in turn, blue first, so that no order of creation can pass for it.
    for (std::size_t c : {kBlueChannel, kRedChannel, kGreenChannel}) {
        SCOPED_TRACE(kChannels[c].name);
        const std::array<int, 3> others = position_;
        page_up(c);
        for (std::size_t o = 0; o < 3; ++o) {
            if (o != c) {
                EXPECT_TRUE(wait_for_knob(o, knobAt(others[o], length())));
            }
        }
        EXPECT_TRUE(wait_for_swatch());
    }
}

// `r` puts every knob back where it started, without a report from any
// slider; the sliders then go on from there. Over a slider, whose own keys
// these are not, the key reaches the picker all the same.
TEST_F(PickerTest, ResetKeyPutsTheKnobsBack) {
    const std::pair<const char*, std::function<void()>> spots[] = {
        {"over the swatch", [&] { point_at_swatch(); }},
        {"over the red slider", [&] { point_along(kRedChannel, 2); }},
        {"over the blue slider's knob", [&] { point_along(kBlueChannel, knob_of(kBlueChannel)); }},
    };
    for (const auto& [where, point] : spots) {
        SCOPED_TRACE(where);
        for (std::size_t c = 0; c < 3; ++c) ASSERT_NO_FATAL_FAILURE(page_up(c));
        point();
        x_->tap_key(XK_r);
        ASSERT_TRUE(expect_only_line("reset"));
        for (std::size_t c = 0; c < 3; ++c) {
            position_[c] = kChannels[c].start;
            EXPECT_TRUE(wait_for_knob(c, knob_of(c)));
        }
        EXPECT_TRUE(wait_for_swatch());
        // One position up from where the reset put it.
        point_along(kGreenChannel, 2);
        x_->tap_key(XK_Right);
        EXPECT_TRUE(expect_lines(edit_lines(kGreenChannel, kChannels[kGreenChannel].start + 1)));
    }
}

struct KeyStep {
    const char* key;
    unsigned long keysym;
    int (*position)(int position, int length);
};

// With the pointer over a slider, each key moves its knob one position or one
// page, an edit each; at an end a key that cannot move it prints nothing.
TEST_F(PickerTest, KeysMoveTheKnobUnderThePointer) {
    auto up = [](int k, int) { return std::min(k + 1, kLastPosition); };
    auto down = [](int k, int) { return std::max(k - 1, 0); };
    auto pageUp = [](int k, int l) { return pagedPosition(k, +1, l); };
    auto pageDown = [](int k, int l) { return pagedPosition(k, -1, l); };
    const KeyStep steps[] = {
        {"Right", XK_Right, up},
        {"Up", XK_Up, up},
        {"Left", XK_Left, down},
        {"Down", XK_Down, down},
        {"Down", XK_Down, down},
        {"Page Up", XK_Page_Up, pageUp},
        {"Page Down", XK_Page_Down, pageDown},
        {"Page Down", XK_Page_Down, pageDown},
        {"End", XK_End, [](int, int) { return kLastPosition; }},
        {"End", XK_End, [](int, int) { return kLastPosition; }},
        {"Right", XK_Right, up},
        {"Page Up", XK_Page_Up, pageUp},
        {"Page Down", XK_Page_Down, pageDown},
        {"Home", XK_Home, [](int, int) { return 0; }},
        {"Left", XK_Left, down},
        {"Page Down", XK_Page_Down, pageDown},
        {"Page Up", XK_Page_Up, pageUp},
    };
    const std::size_t c = kBlueChannel;
    // Over the slider's left end, clear of the knob.
    point_along(c, 2);
    for (const KeyStep& step : steps) {
        SCOPED_TRACE(step.key);
        x_->tap_key(step.keysym);
        ASSERT_TRUE(expect_lines(edit_lines(c, step.position(position_[c], length()))));
        ASSERT_TRUE(wait_for_knob(c, knob_of(c)));
    }
    // The keys reached that slider only.
    EXPECT_TRUE(wait_for_knob(kRedChannel, knob_of(kRedChannel)));
    EXPECT_TRUE(wait_for_knob(kGreenChannel, knob_of(kGreenChannel)));
}

// Values set by the user survive any resizes, tiny ones included: at each
// size the knob stands where the value puts it, and back at the first size a
// key up and a key down report the very value reported before.
TEST_F(PickerTest, ResizesKeepTheValuesExactly) {
    // Off the values the knobs started from, by keys and by a page.
    auto key_over = [&](std::size_t c, unsigned long keysym, int to) {
        point_along(c, 2);
        x_->tap_key(keysym);
        ASSERT_TRUE(expect_lines(edit_lines(c, to)));
    };
    key_over(kRedChannel, XK_Left, position_[kRedChannel] - 1);
    key_over(kRedChannel, XK_Left, position_[kRedChannel] - 1);
    key_over(kGreenChannel, XK_Right, position_[kGreenChannel] + 1);
    ASSERT_NO_FATAL_FAILURE(page_up(kBlueChannel));
    const std::array<int, 3> first = position_;

    // Shrinking and growing again, then too narrow for any travel.
    const std::pair<int, int> sizes[] = {{270, 300}, {400, 300}, {271, 300}, {400, 300},
                                         {269, 300}, {400, 300}, {333, 250}, {400, 300},
                                         {60, 300},  {640, 200}, {400, 300}};
    const std::size_t before = app_->lines().size();
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_TRUE(resize(w, h));
        // Too short for the knob's face to be seen whole.
        if (length() <= kLowKnob + kKnobHighMargin) continue;
        for (std::size_t c = 0; c < 3; ++c) EXPECT_TRUE(wait_for_knob(c, knob_of(c)));
    }
    // No slider spoke during the resizes.
    for (std::size_t i = before; i < app_->lines().size(); ++i)
        EXPECT_TRUE(app_->lines()[i].starts_with("reshape ")) << app_->lines()[i];
    for (std::size_t c = 0; c < 3; ++c) {
        SCOPED_TRACE(kChannels[c].name);
        EXPECT_TRUE(wait_for_knob(c, knobAt(first[c], length())));
        point_along(c, 2);
        x_->tap_key(XK_Right);
        EXPECT_TRUE(expect_lines(edit_lines(c, first[c] + 1)));
        x_->tap_key(XK_Left);
        EXPECT_TRUE(expect_lines(edit_lines(c, first[c])));
    }
}

}  // namespace
}  // namespace e2e::picker
