// SPDX-License-Identifier: MIT
// wexo-scrolling on a private Xvfb: a panel of ten sliders in a window half
// as tall, scrolled by wheel notches through XTest and by dragging its scroll
// slider; the sliders that come into view are drawn where the scroll puts
// them, and a press on one of them reports that slider.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "slider_view.h"
#include "tarsel_fixture.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr int kSliderWidth = 200;
// Content 380 high in a panel of the window's height less 1 (a size of -1
// ends a pixel short of the far edge): 181 to scroll.
constexpr int kMostScroll = 181;
constexpr int kBarX = 300 - 8;

std::string scrolling_path() { return program_path("WEXO_SCROLLING_BIN", WEXO_SCROLLING_BIN); }

class ScrollingTest : public ProgramTest {
protected:
    void SetUp() override {
        start(scrolling_path(), "Wexo scrolling");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app_->wait_for_line("reshape 300 200", kStartTimeout)) << app_->report();
        window_ = *x_->geometry(main_);
    }

    // Slider i's strip on the screen with the content shown from `scroll`.
    Rect strip(int i, int scroll) const {
        return {window_.x, window_.y + 40 * i - scroll, kSliderWidth, 20};
    }

    // Whether slider i shows its own knob (its value i / 10) there.
    bool shows(int i, int scroll) {
        const int want = knobForValue(static_cast<float>(i) / 10.0f, kSliderWidth);
        return drawnKnob(x_->grab(strip(i, scroll)), anyKnob()) == want;
    }

    // Asked with the pointer beside every slider: keys go to the window under it.
    ::testing::AssertionResult scrolled_to(int y) {
        x_->move_pointer(window_.x + 250, window_.y + 100);
        x_->tap_key(XK_s);
        return next_lines({"scroll 0 " + std::to_string(y)});
    }

    Rect window_;
};

TEST_F(ScrollingTest, TheWheelBringsSlidersIntoViewAndAPressHitsThem) {
    ASSERT_TRUE(poll_until([&] { return shows(0, 0) && shows(4, 0); }, kSettleTimeout));
    // Beside every slider: three notches down (X's button 5), 40 px each.
    x_->move_pointer(window_.x + 250, window_.y + 100);
    for (int i = 0; i < 3; i++) x_->click(5);
    ASSERT_TRUE(scrolled_to(120));
    // s7, below the window before, at window y 160 now, and s4 at 40.
    EXPECT_TRUE(poll_until([&] { return shows(7, 120) && shows(4, 120); }, kSettleTimeout));
    // The notches reported nothing.
    EXPECT_TRUE(no_line(300ms));
    // A press at the left end of s4, beside its knob: one page down.
    const Rect s4 = strip(4, 120);
    x_->move_pointer(s4.x + 3, s4.y + kSliderMiddle);
    x_->press(1);
    const int paged = pagedKnob(knobForValue(0.4f, kSliderWidth), -1, kSliderWidth);
    char value[32];
    std::snprintf(value, sizeof value, "%.9g", static_cast<double>(valueAt(paged, kSliderWidth)));
    EXPECT_TRUE(next_lines({std::string("s4 ") + value}));
    x_->release(1);
    EXPECT_TRUE(next_lines({std::string("done s4 ") + value}));
    // Back up past the top: clamped at 0.
    x_->move_pointer(window_.x + 250, window_.y + 100);
    for (int i = 0; i < 4; i++) x_->click(4);
    EXPECT_TRUE(scrolled_to(0));
    EXPECT_TRUE(poll_until([&] { return shows(0, 0); }, kSettleTimeout));
}

TEST_F(ScrollingTest, DraggingTheScrollSliderShowsTheBottom) {
    ASSERT_TRUE(poll_until([&] { return shows(0, 0); }, kSettleTimeout));
    // Its knob's face drawn at the top of the right edge, above the grip.
    ASSERT_TRUE(poll_until(
        [&] {
            return anyKnob()(x_->grab({window_.x + kBarX, window_.y + 20, 1, 1}).at(0, 0));
        },
        kSettleTimeout));
    // Its knob at the top: 26 px from the top edge of the 200 px window.
    x_->move_pointer(window_.x + kBarX, window_.y + 26);
    x_->press(1);
    for (int y = 40; y <= 240; y += 20) x_->move_pointer(window_.x + kBarX, window_.y + y);
    x_->release(1);
    ASSERT_TRUE(scrolled_to(kMostScroll));
    // The scroll slider reports nothing of its own.
    EXPECT_TRUE(no_line(300ms));
    // s9 at the bottom of the window, drawn where the scroll puts it.
    EXPECT_TRUE(
        poll_until([&] { return shows(9, kMostScroll) && shows(5, kMostScroll); }, kSettleTimeout));
    const Rect s9 = strip(9, kMostScroll);
    x_->move_pointer(s9.x + 3, s9.y + kSliderMiddle);
    x_->click(1);
    const int paged = pagedKnob(knobForValue(0.9f, kSliderWidth), -1, kSliderWidth);
    char value[32];
    std::snprintf(value, sizeof value, "%.9g", static_cast<double>(valueAt(paged, kSliderWidth)));
    EXPECT_TRUE(next_lines({std::string("s9 ") + value, std::string("done s9 ") + value}));
}

}  // namespace
}  // namespace e2e
