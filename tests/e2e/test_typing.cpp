// SPDX-License-Identifier: MIT
// wexo-typing on a private Xvfb: values typed into a slider window and into
// a panel's sliders through XTest, committed with Enter or keypad Enter,
// dropped with Escape.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "slider_view.h"
#include "tarsel_fixture.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr Millis kQuiet = 300ms;
constexpr int kLength = 380;

std::string typing_path() { return program_path("WEXO_TYPING_BIN", WEXO_TYPING_BIN); }

// As typing.c places them: the slider window, then the panel's two.
struct Placed {
    const char* name;
    Rect in_window;
};
constexpr Placed kAlone{"alone", {10, 10, kLength, 20}};
constexpr Placed kStepped{"stepped", {10, 40, kLength, 20}};
constexpr Placed kFree{"free", {10, 80, kLength, 20}};

class TypingTest : public ProgramTest {
protected:
    void SetUp() override {
        start(typing_path(), "Wexo typing");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app_->wait_for_line("reshape 400 120", kStartTimeout)) << app_->report();
        window_ = *x_->geometry(main_);
        for (const Placed& p : {kAlone, kStepped, kFree})
            ASSERT_TRUE(knob_drawn_at(p, knobForValue(0.5f, kLength))) << p.name;
    }

    Rect on_screen(const Placed& p) const {
        return {window_.x + p.in_window.x, window_.y + p.in_window.y, p.in_window.width,
                p.in_window.height};
    }

    void point_at(const Placed& p, int along) {
        const Rect r = on_screen(p);
        x_->move_pointer(r.x + along, r.y + kSliderMiddle);
    }

    ::testing::AssertionResult knob_drawn_at(const Placed& p, int want) {
        std::optional<int> got;
        if (poll_until([&] { return (got = drawnKnob(x_->grab(on_screen(p)), anyKnob())) == want; },
                       kSettleTimeout))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << p.name << " knob drawn at " << (got ? std::to_string(*got) : "nowhere")
               << ", want " << want;
    }

    // While an entry is open the slider shows no knob, and its text in white.
    ::testing::AssertionResult entry_shown(const Placed& p) {
        const bool ok = poll_until(
            [&] {
                const Image img = x_->grab(on_screen(p));
                return !drawnKnob(img, anyKnob()) && img.any(img.bounds(), is_colour(kWhite));
            },
            kSettleTimeout);
        if (ok) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << p.name << ": no entry drawn";
    }

    void type(const std::vector<unsigned long>& keys) {
        for (unsigned long k : keys) x_->tap_key(k);
    }

    ::testing::AssertionResult expect_lines(const std::vector<std::string>& want) {
        return ProgramTest::expect_lines(want, kQuiet);
    }

    Rect window_;
};

struct TypedCase {
    Placed slider;
    unsigned long enter;
    std::string value;  // as reported after typing 42.5
};

// Enter opens an entry, the typed number replaces the selected one, and
// Enter commits it: one report and one done notice, the knob drawn at the
// value; a stepped slider takes the nearest position.
TEST_F(TypingTest, ATypedValueAndEnterSetTheSliderInAWindowAndInAPanel) {
    const TypedCase cases[] = {
        {kAlone, XK_Return, "42.5"}, {kStepped, XK_Return, "43"}, {kFree, XK_KP_Enter, "42.5"}};
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.slider.name);
        point_at(c.slider, 5);
        x_->tap_key(c.enter);
        ASSERT_TRUE(entry_shown(c.slider));
        type({XK_4, XK_2, XK_period, XK_5});
        EXPECT_TRUE(expect_lines({}));
        x_->tap_key(c.enter);
        const std::string name = c.slider.name;
        EXPECT_TRUE(expect_lines({name + " " + c.value, "done " + name + " " + c.value}));
        const float v = std::stof(c.value) / 100.0f;
        EXPECT_TRUE(knob_drawn_at(c.slider, knobForValue(v, kLength)));
    }
}

// Escape drops the entry: nothing reported, the knob back where it was; a
// text that is no number keeps the entry open until then.
TEST_F(TypingTest, EscapeAndTextThatIsNoNumberChangeNothing) {
    for (const Placed& p : {kAlone, kFree}) {
        SCOPED_TRACE(p.name);
        point_at(p, 5);
        x_->tap_key(XK_Return);
        ASSERT_TRUE(entry_shown(p));
        type({XK_minus, XK_minus, XK_9, XK_Return});
        EXPECT_TRUE(expect_lines({}));
        EXPECT_TRUE(entry_shown(p)) << "refused, still open";
        x_->tap_key(XK_Escape);
        EXPECT_TRUE(knob_drawn_at(p, knobForValue(0.5f, kLength)));
        EXPECT_TRUE(expect_lines({}));
    }
    // The entry is gone: over the window, every slider is at rest.
    x_->move_pointer(window_.x + 200, window_.y + 115);
    x_->tap_key(XK_e);
    EXPECT_TRUE(expect_lines({"editing alone 0", "editing stepped 0", "editing free 0"}));
}

}  // namespace
}  // namespace e2e
