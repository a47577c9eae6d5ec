// SPDX-License-Identifier: MIT
// wexo-focus on a private Xvfb: Tab and Shift+Tab walk the focus through a
// slider window, a panel's sliders and another slider window of one parent;
// keys typed with the pointer resting on the program's window go to the
// focused slider through the program's wexoHandle... calls; and the focus
// mark is the only change to the focused slider's picture, pixel for pixel.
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

std::string focus_path() { return program_path("WEXO_FOCUS_BIN", WEXO_FOCUS_BIN); }

// As focus.c places them, in the window's pixels.
struct Placed {
    const char* name;
    Rect in_window;
};
constexpr Placed kOne{"one", {10, 10, 380, 20}};
constexpr Placed kTwo{"two", {10, 40, 380, 20}};
constexpr Placed kThree{"three", {10, 80, 380, 20}};
constexpr Placed kFour{"four", {10, 120, 380, 20}};
// Below every slider: the program's own window.
constexpr Point kRest{200, 175};

// Whether (x, y) of a slider w by h, top-down, is a pixel of the focus mark.
bool inMark(int x, int y, int w, int h) {
    const bool onOutline = x >= 2 && y >= 2 && x <= w - 3 && y <= h - 3 &&
                           (x == 2 || y == 2 || x == w - 3 || y == h - 3);
    return onOutline && (x + y) % 2 == 0;
}

class FocusTest : public ProgramTest {
protected:
    void SetUp() override {
        start(focus_path(), "Wexo focus");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app_->wait_for_line("reshape 400 200", kStartTimeout)) << app_->report();
        window_ = *x_->geometry(main_);
        for (const Placed& p : {kOne, kTwo, kThree, kFour})
            ASSERT_TRUE(knob_drawn_at(p, knobForValue(0.5f, p.in_window.width))) << p.name;
        rest();
    }

    Rect on_screen(const Placed& p) const {
        return {window_.x + p.in_window.x, window_.y + p.in_window.y, p.in_window.width,
                p.in_window.height};
    }

    void rest() { x_->move_pointer(window_.x + kRest.x, window_.y + kRest.y); }

    ::testing::AssertionResult knob_drawn_at(const Placed& p, int want) {
        std::optional<int> got;
        if (poll_until([&] { return (got = drawnKnob(x_->grab(on_screen(p)), anyKnob())) == want; },
                       kSettleTimeout))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << p.name << " knob drawn at " << (got ? std::to_string(*got) : "nowhere")
               << ", want " << want;
    }

    // freeglut gives Shift itself as a special key, GLUT_KEY_SHIFT_L (112),
    // which no slider uses: the program's.
    void shift_tab() {
        x_->press_key(XK_Shift_L);
        EXPECT_TRUE(next_lines({"special 112"}));
        x_->tap_key(XK_Tab);
        x_->release_key(XK_Shift_L);
    }

    // The program's own word on where the focus is, asked with `f`.
    ::testing::AssertionResult focused(const std::string& name) {
        x_->tap_key(XK_f);
        return expect_lines({"focused " + name});
    }

    ::testing::AssertionResult expect_lines(const std::vector<std::string>& want) {
        return ProgramTest::expect_lines(want, kQuiet);
    }

    // The slider's picture is `plain` with the focus mark over it, or exactly
    // `plain` where `marked` is false.
    ::testing::AssertionResult shows(const Placed& p, const Image& plain, bool marked) {
        const Rect area = on_screen(p);
        const auto matches = [&](const Image& img) {
            for (int y = 0; y < img.height; y++) {
                for (int x = 0; x < img.width; x++) {
                    const Rgb want =
                        marked && inMark(x, y, img.width, img.height) ? kWhite : plain.at(x, y);
                    if (img.at(x, y) != want) return false;
                }
            }
            return true;
        };
        const XSession::Shot shot = x_->wait_for_image(area, matches, kSettleTimeout);
        if (shot) return ::testing::AssertionSuccess();
        for (int y = 0; y < shot.image.height; y++) {
            for (int x = 0; x < shot.image.width; x++) {
                const bool mark = marked && inMark(x, y, shot.image.width, shot.image.height);
                const Rgb want = mark ? kWhite : plain.at(x, y);
                if (shot.image.at(x, y) != want)
                    return ::testing::AssertionFailure()
                           << p.name << " at (" << x << ", " << y << ") shows "
                           << shot.image.at(x, y) << ", want " << want
                           << (mark ? " (mark)" : " (as unfocused)");
            }
        }
        return ::testing::AssertionFailure() << p.name << ": changed meanwhile";
    }

    Rect window_;
};

// Tab walks one, two, three, four and wraps; Shift+Tab walks back; the keys
// typed meanwhile with the pointer on the program's window move the focused
// slider, and its release ends the edit.
TEST_F(FocusTest, TabAndShiftTabWalkTheParentsSlidersAndKeysGoToTheFocusedOne) {
    if (x_->shift_tab_is_iso_left_tab()) {
        // As documented: freeglut delivers no key at all for it.
        shift_tab();
        EXPECT_TRUE(focused("none"));
        x_->make_shift_tab_type_tab();
    }
    ASSERT_FALSE(x_->shift_tab_is_iso_left_tab());
    EXPECT_TRUE(focused("none"));
    x_->tap_key(XK_Tab);
    EXPECT_TRUE(focused("one"));
    x_->tap_key(XK_End);
    EXPECT_TRUE(expect_lines({"one 100", "done one 100"}));
    x_->tap_key(XK_Tab);
    EXPECT_TRUE(focused("two"));
    x_->tap_key(XK_Home);
    EXPECT_TRUE(expect_lines({"two 0", "done two 0"}));
    x_->tap_key(XK_Tab);
    EXPECT_TRUE(focused("three"));
    // Typing alone: the arrows are the program's; Enter opens the entry.
    x_->tap_key(XK_Right);
    EXPECT_TRUE(expect_lines({"special 102"}));  // GLUT_KEY_RIGHT
    for (unsigned long k : std::vector<unsigned long>{XK_Return, XK_4, XK_2, XK_Return})
        x_->tap_key(k);
    EXPECT_TRUE(expect_lines({"three 42", "done three 42"}));
    x_->tap_key(XK_Tab);
    EXPECT_TRUE(focused("four"));
    x_->tap_key(XK_Tab);
    EXPECT_TRUE(focused("one"));
    shift_tab();
    EXPECT_TRUE(focused("four"));
    shift_tab();
    EXPECT_TRUE(focused("three"));
    shift_tab();
    EXPECT_TRUE(focused("two"));
    x_->tap_key(XK_End);
    EXPECT_TRUE(expect_lines({"two 100", "done two 100"}));
    EXPECT_TRUE(knob_drawn_at(kTwo, highKnob(kTwo.in_window.width)));
    // A key it does not use is the program's; Escape takes the focus away.
    x_->tap_key(XK_x);
    EXPECT_TRUE(expect_lines({"key 120"}));
    x_->tap_key(XK_Escape);
    EXPECT_TRUE(focused("none"));
    x_->tap_key(XK_Escape);
    EXPECT_TRUE(expect_lines({"key 27"}));
}

// Over the sliders themselves the walk is the same, and a press on the
// program's window passed on takes the focus away.
TEST_F(FocusTest, TabOverTheSlidersAndAPressOnTheWindow) {
    const Rect four = on_screen(kFour);
    x_->move_pointer(four.x + 370, four.y + 10);
    x_->tap_key(XK_Tab);
    EXPECT_TRUE(focused("one"));
    const Rect panel = on_screen(kThree);
    x_->move_pointer(panel.x + 370, panel.y + 25);  // in the panel, beside both
    x_->tap_key(XK_Tab);
    EXPECT_TRUE(focused("two"));
    // The key goes to two, not to four under the pointer.
    x_->move_pointer(four.x + 370, four.y + 10);
    x_->tap_key(XK_Home);
    EXPECT_TRUE(expect_lines({"two 0", "done two 0"}));
    EXPECT_TRUE(knob_drawn_at(kFour, knobForValue(0.5f, kFour.in_window.width)));
    rest();
    x_->click(1);
    EXPECT_TRUE(expect_lines({"press 1"}));
    EXPECT_TRUE(focused("none"));
    x_->click(1);
    EXPECT_TRUE(expect_lines({"press 0"}));
}

// The focused slider is its unfocused picture with the mark over it, and the
// slider the focus left is its unfocused picture again, in a slider window
// and in a panel.
TEST_F(FocusTest, TheFocusMarkIsTheOnlyChangeToTheSlidersPicture) {
    const Image one = x_->grab(on_screen(kOne));
    const Image two = x_->grab(on_screen(kTwo));
    x_->tap_key(XK_Tab);
    EXPECT_TRUE(shows(kOne, one, true));
    EXPECT_TRUE(shows(kTwo, two, false));
    x_->tap_key(XK_Tab);
    EXPECT_TRUE(shows(kTwo, two, true));
    EXPECT_TRUE(shows(kOne, one, false));
    x_->tap_key(XK_Escape);
    EXPECT_TRUE(shows(kTwo, two, false));
    EXPECT_TRUE(focused("none"));
}

}  // namespace
}  // namespace e2e
