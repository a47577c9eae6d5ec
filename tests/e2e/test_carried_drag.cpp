// SPDX-License-Identifier: MIT
// wexo-carried-drag on a private Xvfb: a slider window and a panel's slider
// dragged through XTest while a resize, wexoPlaceSlider or wexoPlacePanel
// moves them under the resting pointer. The move reports nothing, a pixel of
// pointer motion after it moves the value by a pixel of the new travel, and
// the way back gives the value back exactly, which the done notice commits.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include "slider_view.h"
#include "tarsel_fixture.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr Millis kQuiet = 300ms;

std::string carried_path() { return program_path("WEXO_CARRIED_DRAG_BIN", WEXO_CARRIED_DRAG_BIN); }

// As carried_drag.c places them, in the window's pixels.
struct CarryCase {
    const char* name;
    const char* move;  // "resize", or the key that places anew
    Rect slider;       // before and after the move
    Rect sliderAfter;
    Rect host;  // its window in the main one: the slider window or the panel
    Rect hostAfter;
};

void PrintTo(const CarryCase& c, std::ostream* os) { *os << c.name << " " << c.move; }

constexpr Rect kAlone{190, 10, 300, 20};
constexpr Rect kPanel{170, 50, 320, 80};
constexpr Rect kInner{180, 70, 300, 20};

const CarryCase kCases[] = {
    {"alone", "resize", kAlone, {240, 10, 300, 20}, kAlone, {240, 10, 300, 20}},
    {"alone", "a", kAlone, {150, 10, 330, 20}, kAlone, {150, 10, 330, 20}},
    {"inner", "resize", kInner, {230, 70, 300, 20}, kPanel, {220, 50, 320, 80}},
    {"inner", "p", kInner, {150, 70, 300, 20}, kPanel, {140, 50, 320, 80}},
    {"inner", "b", kInner, {210, 70, 260, 20}, kPanel, kPanel},
};

class CarriedDragTest : public ProgramTest, public ::testing::WithParamInterface<CarryCase> {
protected:
    void SetUp() override {
        start(carried_path(), "Wexo carried drag");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app_->wait_for_line("reshape 500 160", kStartTimeout)) << app_->report();
        window_ = *x_->geometry(main_);
    }

    Rect on_screen(const Rect& r) const {
        return {window_.x + r.x, window_.y + r.y, r.width, r.height};
    }

    std::optional<WindowId> child_at(const Rect& in_window) {
        std::optional<WindowId> found;
        poll_until(
            [&] {
                for (WindowId w : x_->children(main_))
                    if (x_->geometry_in_parent(w) == in_window) found = w;
                return found.has_value();
            },
            kSettleTimeout);
        return found;
    }

    // The next line, a report of the slider: its value.
    ::testing::AssertionResult next_value(const std::string& name, float* value) {
        const auto line = app_->read_line(kSettleTimeout);
        const std::string prefix = name + " ";
        if (!line || !line->starts_with(prefix))
            return ::testing::AssertionFailure()
                   << "want a report of " << name << ", got '" << line.value_or("nothing") << "'";
        *value = std::strtof(line->c_str() + prefix.size(), nullptr);
        return ::testing::AssertionSuccess();
    }

    Rect window_;
};

std::string printed(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

TEST_P(CarriedDragTest, TheMoveChangesNoValueAndTheDragGoesOnFromThePointer) {
    const CarryCase& c = GetParam();
    const std::string name = c.name;
    const auto host = child_at(c.host);
    ASSERT_TRUE(host) << "no window at " << c.host;
    const Rect strip = on_screen(c.slider);
    const int knob = knobForValue(0.5f, c.slider.width);
    ASSERT_TRUE(
        poll_until([&] { return drawnKnob(x_->grab(strip), anyKnob()) == knob; }, kSettleTimeout))
        << "knob not drawn at " << knob;

    int x = strip.x + knob;
    const int y = strip.y + kSliderMiddle;
    x_->move_pointer(x, y);
    x_->press(1);
    ASSERT_TRUE(next_lines({name + " 0.5"}));
    x_->move_pointer(x += 10, y);
    float left = 0.0f;
    ASSERT_TRUE(next_value(name, &left));
    EXPECT_NEAR(left, 0.5 + 10.0 / (c.slider.width - 49), 1e-6);

    if (std::string(c.move) == "resize") {
        x_->resize(main_, 550, 160);
        EXPECT_TRUE(next_lines({"reshape 550 160"}));
    } else {
        x_->tap_key(static_cast<unsigned long>(XK_a + (c.move[0] - 'a')));
        EXPECT_TRUE(next_lines({std::string("placed ") + c.move}));
    }
    // Moved on the server, so that the pointer's next events come in the
    // window's new pixels; the move itself is no report.
    ASSERT_TRUE(x_->wait_for_geometry(*host, c.hostAfter, kSettleTimeout, true));
    EXPECT_TRUE(no_line(kQuiet));

    // A pixel along the knob's new travel.
    x_->move_pointer(x + 1, y);
    float stepped = 0.0f;
    ASSERT_TRUE(next_value(name, &stepped));
    EXPECT_NEAR(stepped - left, 1.0 / (c.sliderAfter.width - 49), 1e-6);
    // And back: the value the move left, exactly.
    x_->move_pointer(x, y);
    EXPECT_TRUE(next_lines({name + " " + printed(left)}));
    const Rect after = on_screen(c.sliderAfter);
    const int shown = knobForValue(left, c.sliderAfter.width);
    std::optional<int> drawn;
    EXPECT_TRUE(poll_until(
        [&] {
            drawn = drawnKnob(x_->grab(after), anyKnob());
            return drawn && std::abs(*drawn - shown) <= 1;
        },
        kSettleTimeout))
        << "knob drawn at " << drawn.value_or(-1) << ", want " << shown;
    x_->release(1);
    EXPECT_TRUE(expect_lines({"done " + name + " " + printed(left)}, kQuiet));
}

std::string caseName(const ::testing::TestParamInfo<CarryCase>& param) {
    return std::string(param.param.name) + "_" + param.param.move;
}

INSTANTIATE_TEST_SUITE_P(Moves, CarriedDragTest, ::testing::ValuesIn(kCases), caseName);

}  // namespace
}  // namespace e2e
