// SPDX-License-Identifier: MIT
// wexo-log-steps on a private Xvfb: a logarithmic slider with four positions
// reports exactly their values for its keys, draws its knob on them, and
// shows a value the program sets at once, text and knob.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "slider_view.h"
#include "tarsel_fixture.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// Well past the 30 ms after a key's release that its done notice waits.
constexpr Millis kQuiet = 300ms;

std::string client_path() { return program_path("WEXO_LOG_STEPS_BIN", WEXO_LOG_STEPS_BIN); }

// As log_steps.c makes it.
constexpr int kWidth = 420, kHeight = 80;
constexpr Rect kSliderAt{10, 30, 400, 20};
constexpr int kLength = kSliderAt.width;
constexpr SliderRange kRange{1.0, 1000.0, true, 4};
constexpr int kLast = kRange.steps - 1;
// Along the slider, clear of every position's knob box and of the text.
constexpr int kPointerAlong = 300;
// Where "1" to "1000" is drawn, centred; clear of every position's knob box.
constexpr Rect kTextArea{176, 0, 50, kSliderAt.height};

float positionValue(int k) { return rangedValue(kRange, positionPlace(k, kRange.steps)); }
int positionKnob(int k) { return knobForPlace(positionPlace(k, kRange.steps), kLength); }

std::string printed(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

class LogStepsTest : public ProgramTest {
protected:
    void SetUp() override {
        start(client_path(), "Log steps");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app_->wait_for_line(
            "reshape " + std::to_string(kWidth) + " " + std::to_string(kHeight), kStartTimeout))
            << app_->report();
        ASSERT_TRUE(poll_until(
            [&] {
                for (WindowId c : x_->children(main_))
                    if (x_->geometry_in_parent(c) == kSliderAt && x_->viewable(c)) return true;
                return false;
            },
            kSettleTimeout))
            << "no slider at " << kSliderAt;
        const auto window = x_->geometry(main_);
        ASSERT_TRUE(window);
        strip_ = {window->x + kSliderAt.x, window->y + kSliderAt.y, kSliderAt.width,
                  kSliderAt.height};
        ASSERT_TRUE(knob_drawn_at(positionKnob(0)));
        x_->move_pointer(strip_.x + kPointerAlong, strip_.y + kSliderMiddle);
    }

    ::testing::AssertionResult knob_drawn_at(int want) {
        std::optional<int> got;
        if (poll_until([&] { return (got = drawnKnob(x_->grab(strip_), anyKnob())) == want; },
                       kSettleTimeout))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "knob drawn at " << (got ? std::to_string(*got) : "nowhere") << ", want " << want;
    }

    Rect text_on_screen() const {
        return {strip_.x + kTextArea.x, strip_.y + kTextArea.y, kTextArea.width, kTextArea.height};
    }

    // Waits for the text area to show `want`; on a timeout says so.
    ::testing::AssertionResult text_shows(const Image& want, Millis timeout = kSettleTimeout) {
        if (x_->wait_for_image(
                text_on_screen(), [&](const Image& i) { return i == want; }, timeout))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the text area never showed the expected text";
    }

    // The two lines a key that moves the slider to position k must bring.
    ::testing::AssertionResult moved_to(int k) {
        return next_lines(
            {"value " + printed(positionValue(k)), "done " + printed(positionValue(k))});
    }

    ::testing::AssertionResult no_line() { return ProgramTest::no_line(kQuiet); }

    Rect strip_;
};

// Each key lands on a position (a page is less than one position here, so
// one), reported once with its done notice; at an end nothing is reported.
TEST_F(LogStepsTest, KeysStepThroughThePositionsAndTheKnobIsDrawnOnThem) {
    struct Step {
        unsigned long key;
        const char* name;
        int position;
    };
    const Step steps[] = {
        {XK_Right, "Right", 1},     {XK_Right, "Right", 2}, {XK_Right, "Right", 3},
        {XK_Right, "Right", 3},     {XK_Left, "Left", 2},   {XK_Page_Down, "Page Down", 1},
        {XK_Page_Up, "Page Up", 2}, {XK_Home, "Home", 0},   {XK_Left, "Left", 0},
        {XK_End, "End", 3},         {XK_Left, "Left", 2},   {XK_Left, "Left", 1},
        {XK_Left, "Left", 0}};
    // The rule's values in float are the powers of ten themselves.
    const char* const shown[] = {"1", "10", "100", "1000"};
    for (int k = 0; k <= kLast; ++k) ASSERT_EQ(printed(positionValue(k)), shown[k]) << k;
    int at = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.name) + " from position " + std::to_string(at));
        x_->tap_key(s.key);
        if (s.position == at)
            ASSERT_TRUE(no_line());
        else
            ASSERT_TRUE(moved_to(s.position));
        EXPECT_TRUE(knob_drawn_at(positionKnob(s.position)));
        at = s.position;
    }
}

// `s` sets 100 through wexoSetSliderValue: no report, and with no further
// input the slider shows it as a key's move to 100 did.
TEST_F(LogStepsTest, AValueSetByTheProgramIsDrawnAtOnce) {
    const Image at_one = x_->grab(text_on_screen());
    x_->tap_key(XK_Right);
    ASSERT_TRUE(moved_to(1));
    x_->tap_key(XK_Right);
    ASSERT_TRUE(moved_to(2));
    ASSERT_TRUE(knob_drawn_at(positionKnob(2)));
    const Image at_hundred = x_->grab(text_on_screen());
    ASSERT_NE(at_hundred, at_one) << "the text did not change from 1 to 100";

    x_->tap_key(XK_Home);
    ASSERT_TRUE(moved_to(0));
    ASSERT_TRUE(knob_drawn_at(positionKnob(0)));
    ASSERT_TRUE(text_shows(at_one));

    x_->tap_key(XK_s);
    ASSERT_EQ(app_->read_line(kSettleTimeout), "set " + printed(positionValue(2)));
    EXPECT_TRUE(knob_drawn_at(positionKnob(2)));
    EXPECT_TRUE(text_shows(at_hundred));
    EXPECT_TRUE(no_line()) << "the program's own change was reported";
}

}  // namespace
}  // namespace e2e
