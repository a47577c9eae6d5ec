// SPDX-License-Identifier: MIT
// wexo-colour-picker's tuned sliders on a private Xvfb: drags that land on
// the 256 positions with one colour line at the release, Shift drags at a
// tenth of the pointer's travel, locked sliders drawn in greys and deaf to
// input, and the wheel a page a notch.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "picker_fixture.h"

namespace e2e::picker {
namespace {

// A drag follows the pointer only this far inside the slider's ends.
constexpr int kDragLow = 4;
constexpr int kDragHighMargin = 6;
constexpr int kFineRatio = 10;

// Where a drag puts the slider, motion by motion: the knob follows the
// pointer pixel for pixel (a tenth of its travel since the press when fine),
// and the place, followed from where the drag began, goes to the nearest
// position; the knob's ends are the range's ends.
class DragModel {
public:
    DragModel(int position, int press, int length, bool fine)
        : length_(length),
          fine_(fine),
          anchor_(press),
          press_(std::clamp(press, kDragLow, length - kDragHighMargin - 1)),
          knob_(knobAt(position, length)),
          from_knob_(knob_),
          from_place_(positionPlace(position)) {}

    // The position after a motion to `p` along the slider.
    int motion(int p) {
        const int place = std::clamp(p, kDragLow, length_ - kDragHighMargin - 1);
        if (fine_) {
            knob_ = clampKnob(from_knob_ + (place - press_) / kFineRatio, length_);
        } else {
            knob_ = clampKnob(knob_ + place - anchor_, length_);
        }
        anchor_ = place;
        if (knob_ == highKnob(length_)) return kLastPosition;
        if (knob_ == kLowKnob) return 0;
        return positionOfPlace(from_place_ +
                               static_cast<double>(knob_ - from_knob_) / travelOf(length_));
    }

private:
    int length_;
    bool fine_;
    int anchor_;
    int press_;
    int knob_;
    int from_knob_;
    double from_place_;
};

// A colour as a disabled slider draws it, from the 8-bit colour the enabled
// one shows: halfway between its luma and mid-grey.
Rgb grey_of(Rgb c) {
    const double luma = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
    const auto g = static_cast<std::uint8_t>(std::lround(127.5 + (luma - 127.5) / 2));
    return {g, g, g};
}

// Every pixel of `got` is the grey of the same pixel of `enabled`, within
// one step of 8 bits for the rounding of the colours grabbed.
::testing::AssertionResult greys_of(const Image& enabled, const Image& got) {
    if (got.width != enabled.width || got.height != enabled.height)
        return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x)
            if (!near(got.at(x, y), grey_of(enabled.at(x, y)), 1))
                return ::testing::AssertionFailure()
                       << "at " << Point{x, y} << " " << got.at(x, y) << ", want "
                       << grey_of(enabled.at(x, y)) << " for " << enabled.at(x, y);
    return ::testing::AssertionSuccess();
}

class TuningTest : public PickerTest {
protected:
    // Moves the pointer along the slider through `points`, then waits for the
    // change lines the drag should print on the way, and no more.
    ::testing::AssertionResult drag_through(std::size_t channel, DragModel& drag,
                                            const std::vector<int>& points) {
        std::vector<std::string> want;
        for (int p : points) {
            point_along(channel, p);
            const int to = drag.motion(p);
            if (to == position_[channel]) continue;
            position_[channel] = to;
            want.push_back(channel_line(channel, to));
        }
        const std::size_t before = app_->lines().size();
        auto result = expect_lines(want);
        for (std::size_t i = before; i < app_->lines().size(); ++i) {
            if (auto on = on_a_position(channel, app_->lines()[i]); !on) return on;
        }
        if (!result) return result;
        return wait_for_knob(channel, knob_of(channel));
    }

    // Waits until every slider is drawn as `want` says against its image in
    // `enabled`.
    ::testing::AssertionResult wait_for_sliders(
        const std::array<Image, 3>& enabled,
        const std::function<::testing::AssertionResult(const Image&, const Image&)>& want) {
        for (std::size_t c = 0; c < 3; ++c) {
            ::testing::AssertionResult last = ::testing::AssertionSuccess();
            if (!poll_until([&] { return bool(last = want(enabled[c], slider_image(c))); },
                            kSettleTimeout))
                return ::testing::AssertionFailure() << kChannels[c].name << ": " << last.message();
        }
        return ::testing::AssertionSuccess();
    }

    // The sliders as drawn enabled, with the pointer over the swatch and so
    // every knob unlit.
    std::array<Image, 3> grab_unlit_sliders() {
        point_at_swatch();
        std::array<Image, 3> images;
        for (std::size_t c = 0; c < 3; ++c) {
            const bool unlit = poll_until(
                [&] {
                    images[c] = slider_image(c);
                    return drawnKnobUnderText(images[c], unlitKnob()) == knob_of(c);
                },
                kSettleTimeout);
            EXPECT_TRUE(unlit) << kChannels[c].name << " knob not drawn unlit";
        }
        return images;
    }

    void toggle_lock(const std::string& line) {
        point_at_swatch();
        x_->tap_key(XK_l);
        ASSERT_TRUE(expect_only_line(line));
    }
};

::testing::AssertionResult same_image(const Image& want, const Image& got) {
    if (got == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not drawn as before";
}

// A press on the knob prints nothing; the drag then follows the pointer
// (fractions of a position kept, past the end to 1 and back) with every
// change on a position and the knob drawn on it; the colour comes once, at
// the release.
TEST_F(TuningTest, DragLandsOnPositionsAndEndsWithOneColourLine) {
    const std::size_t c = kGreenChannel;
    const int press = knob_of(c);
    DragModel drag(position_[c], press, length(), false);
    point_along(c, press);
    x_->press(1);
    ASSERT_TRUE(expect_lines({})) << "a press on the knob";

    std::vector<int> pixel_by_pixel;
    for (int p = press + 1; p <= press + 12; ++p) pixel_by_pixel.push_back(p);
    std::vector<int> back;
    for (int p = press + 7; p >= press - 38; p -= 5) back.push_back(p);
    const int beyond = length() + 40;
    const std::vector<std::vector<int>> phases = {
        pixel_by_pixel, back, {beyond}, {beyond - 100}, {press - 60, press - 61, press - 62}};
    for (const std::vector<int>& points : phases) {
        SCOPED_TRACE("to " + std::to_string(points.back()));
        ASSERT_TRUE(drag_through(c, drag, points));
        if (points.back() == beyond) {
            EXPECT_EQ(position_[c], kLastPosition);
        }
    }
    x_->release(1);
    EXPECT_TRUE(expect_only_line(colour_line(position_)));
    EXPECT_TRUE(wait_for_swatch());
}

// A drag that comes back to where it began has changed nothing: no colour.
TEST_F(TuningTest, DragAwayAndBackEndsWithoutAColourLine) {
    const std::size_t c = kRedChannel;
    const int press = knob_of(c);
    DragModel drag(position_[c], press, length(), false);
    point_along(c, press);
    x_->press(1);
    ASSERT_TRUE(drag_through(c, drag, {press + 30}));
    ASSERT_TRUE(drag_through(c, drag, {press}));
    ASSERT_EQ(position_[c], kChannels[c].start);
    x_->release(1);
    EXPECT_TRUE(expect_lines({}));
}

// Shift held at the press makes the whole drag move the knob by a tenth of
// the pointer's travel, a slow hand's fractions kept; the next drag without
// Shift follows the pointer again.
TEST_F(TuningTest, ShiftDragMovesTheKnobATenthOfThePointersTravel) {
    const std::size_t c = kBlueChannel;
    const int press = knob_of(c);
    DragModel fine(position_[c], press, length(), true);
    point_along(c, press);
    x_->press_key(XK_Shift_L);
    x_->press(1);
    x_->release_key(XK_Shift_L);
    std::vector<int> slowly;
    for (int p = press + 7; p <= press + 140; p += 7) slowly.push_back(p);
    ASSERT_TRUE(drag_through(c, fine, slowly));
    // 140 px of travel: 14 px of knob, not 140.
    const double moved = 14.0 / travelOf(length());
    EXPECT_EQ(position_[c], positionOfPlace(positionPlace(kChannels[c].start) + moved));
    ASSERT_TRUE(drag_through(c, fine, {press + 35}));
    x_->release(1);
    ASSERT_TRUE(expect_only_line(colour_line(position_)));

    const int again = knob_of(c);
    DragModel plain(position_[c], again, length(), false);
    point_along(c, again);
    x_->press(1);
    ASSERT_TRUE(drag_through(c, plain, {again + 10, again + 20}));
    x_->release(1);
    EXPECT_TRUE(expect_only_line(colour_line(position_)));
}

// Locked, each slider shows the greys of the colours it shows unlocked, the
// knob's and trough's faces and the black it clears to among them; unlocked
// again, it is drawn as before.
TEST_F(TuningTest, LockedSlidersAreDrawnInTheGreysOfTheirColours) {
    const std::array<Image, 3> enabled = grab_unlit_sliders();
    for (std::size_t c = 0; c < 3; ++c) {
        SCOPED_TRACE(kChannels[c].name);
        const Rect all = enabled[c].bounds();
        EXPECT_TRUE(enabled[c].any(all, unlitKnob())) << "no knob face to compare";
        EXPECT_TRUE(enabled[c].any(all, is_colour(bytes_of(kChannels[c].tint), kShadeTolerance)))
            << "no trough face to compare";
        EXPECT_TRUE(enabled[c].any(all, is_colour(kBlack))) << "no cleared pixels to compare";
    }
    ASSERT_NO_FATAL_FAILURE(toggle_lock("locked"));
    EXPECT_TRUE(wait_for_sliders(enabled, greys_of));
    ASSERT_NO_FATAL_FAILURE(toggle_lock("unlocked"));
    EXPECT_TRUE(wait_for_sliders(enabled, same_image));
}

struct Input {
    const char* what;
    std::function<void()> give;
};

// A locked slider takes no press, hold, drag, key or wheel notch, and never
// lights up; unlocked, it pages again.
TEST_F(TuningTest, LockedSliderIgnoresEveryInput) {
    const std::size_t c = kRedChannel;
    const int knob = knob_of(c);
    const std::array<Image, 3> enabled = grab_unlit_sliders();
    ASSERT_NO_FATAL_FAILURE(toggle_lock("locked"));
    ASSERT_TRUE(wait_for_sliders(enabled, greys_of));
    const Image locked = slider_image(c);

    const Input inputs[] = {
        {"a press beside the knob, held past the first repeat",
         [&] {
             point_along(c, length() - 10);
             x_->press(1);
             std::this_thread::sleep_for(std::chrono::milliseconds(600));
             x_->release(1);
         }},
        {"a drag from the knob",
         [&] {
             point_along(c, knob);
             x_->press(1);
             for (int p = knob + 10; p <= knob + 60; p += 10) point_along(c, p);
             x_->release(1);
         }},
        {"keys",
         [&] {
             point_along(c, 2);
             const unsigned long keys[] = {XK_Right, XK_Page_Up, XK_End, XK_Home};
             for (unsigned long k : keys) x_->tap_key(k);
         }},
        {"wheel notches",
         [&] {
             point_along(c, knob);
             x_->click(4);
             x_->click(5);
         }},
        {"hovering on the knob", [&] { point_along(c, knob + 5); }},
    };
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.what);
        input.give();
        EXPECT_TRUE(expect_lines({}));
        EXPECT_TRUE(same_image(locked, slider_image(c)));
    }
    ASSERT_NO_FATAL_FAILURE(toggle_lock("unlocked"));
    ASSERT_NO_FATAL_FAILURE(page_up(c));
}

struct Notches {
    const char* what;
    int button;  // as XTest numbers them: 4 up, 5 down
    int at;      // along the slider
    int count;
    int reaches;  // where the notches before the last take it (-1: anywhere)
};

// Each notch anywhere over the slider, on the knob or either side of it,
// pages one page (up towards 1, down towards 0) and ends its edit; at the
// end a notch prints nothing.
TEST_F(TuningTest, WheelPagesOneNotchAtATime) {
    const std::size_t c = kRedChannel;
    const Notches table[] = {
        {"up from the knob, to the end and one more", 4, knob_of(c), 6, kLastPosition},
        {"down, right of the knob", 5, length() - 3, 3, -1},
        {"up, left of the knob", 4, 3, 1, -1},
    };
    for (const Notches& n : table) {
        SCOPED_TRACE(n.what);
        point_along(c, n.at);
        for (int i = 0; i < n.count; ++i) {
            SCOPED_TRACE("notch " + std::to_string(i + 1));
            if (i == n.count - 1 && n.reaches >= 0) {
                ASSERT_EQ(position_[c], n.reaches);
            }
            x_->click(n.button);
            const int to = pagedPosition(position_[c], n.button == 4 ? +1 : -1, length());
            ASSERT_TRUE(expect_lines(edit_lines(c, to)));
            ASSERT_TRUE(wait_for_knob(c, knob_of(c)));
        }
    }
}

}  // namespace
}  // namespace e2e::picker
