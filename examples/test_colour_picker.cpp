// SPDX-License-Identifier: MIT
// wexo-colour-picker on a private Xvfb: one data callback for three sliders,
// the reset key, the sliders' keyboard, and values kept through resizes, seen
// in its output lines and on the screen.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "slider_view.h"
#include "tarsel_fixture.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// How long to wait for a line that should not come. Each press here is
// released at once, so no auto-repeat follows; a stray line would also show
// as the wrong next line.
constexpr Millis kQuiet = 150ms;

std::string picker_path() {
    const char* env = std::getenv("WEXO_COLOUR_PICKER_BIN");
    return env && *env ? env : WEXO_COLOUR_PICKER_BIN;
}

// As colour_picker.c makes them: 20 px high, 10 px from the left and right
// edges, 10 px apart from y = 10; the swatch 10 px in from the sides and the
// bottom, below a 100 px strip.
struct Channel {
    const char* name;
    float start;
};
constexpr std::array<Channel, 3> kChannels{{{"red", 0.8f}, {"green", 0.5f}, {"blue", 0.2f}}};
constexpr std::size_t kRed = 0, kGreenChannel = 1, kBlue = 2;
constexpr int kMargin = 10;
constexpr int kStrip = 100;

Rect slider_in_window(std::size_t channel, int width) {
    return {kMargin, kMargin + static_cast<int>(channel) * 30, width - 2 * kMargin, 20};
}

int length_at(int width) { return width - 2 * kMargin; }

std::string reshape_text(int width, int height) {
    return "reshape " + std::to_string(width) + " " + std::to_string(height);
}

std::string channel_line(std::size_t channel, float value) {
    char line[64];
    std::snprintf(line, sizeof line, "%s %f", kChannels[channel].name, static_cast<double>(value));
    return line;
}

bool any_knob(Rgb c) { return unlitKnob()(c) || litKnob()(c); }

class PickerTest : public ProgramTest {
protected:
    void SetUp() override {
        start(picker_path(), "Colour picker");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app_->wait_for_line(reshape_text(400, 300), kStartTimeout)) << app_->report();
        width_ = 400;
        height_ = 300;
        ASSERT_TRUE(wait_for_layout());
        for (std::size_t c = 0; c < 3; ++c) {
            knob_[c] = knobForValue(kChannels[c].start, length_at(400));
            ASSERT_TRUE(wait_for_knob(c, knob_[c]));
        }
    }

    std::string reshape_report(int width, int height) const override {
        return reshape_text(width, height);
    }

    // Waits until the three sliders are mapped where the current size puts them.
    ::testing::AssertionResult wait_for_layout() {
        std::vector<Rect> got;
        const bool ok = poll_until(
            [&] {
                got.clear();
                for (WindowId c : x_->children(main_))
                    if (auto g = x_->geometry_in_parent(c); g && x_->viewable(c)) got.push_back(*g);
                if (got.size() != 3) return false;
                for (std::size_t c = 0; c < 3; ++c)
                    if (std::find(got.begin(), got.end(), slider_in_window(c, width_)) == got.end())
                        return false;
                return true;
            },
            kSettleTimeout);
        if (ok) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "at width " << width_ << " children:";
        for (const Rect& r : got) failure << " " << r;
        return failure;
    }

    ::testing::AssertionResult resize(int width, int height) {
        auto reported = resize_and_wait_report(width, height);
        if (!reported) return reported;
        width_ = width;
        height_ = height;
        return wait_for_layout();
    }

    Rect slider_on_screen(std::size_t channel) const {
        const auto window = x_->geometry(main_);
        const Rect r = slider_in_window(channel, width_);
        return {window->x + r.x, window->y + r.y, r.width, r.height};
    }

    // Where a pixel along the slider lies on the screen, on its middle row.
    Point along(std::size_t channel, int p) const {
        const Rect s = slider_on_screen(channel);
        return {s.x + p, s.y + kSliderMiddle};
    }

    ::testing::AssertionResult wait_for_knob(std::size_t channel, int want) {
        std::optional<int> got;
        const bool ok = poll_until(
            [&] {
                got = drawnKnob(x_->grab(slider_on_screen(channel)), any_knob);
                return got == want;
            },
            kSettleTimeout);
        if (ok) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << kChannels[channel].name << " knob drawn at "
               << (got ? std::to_string(*got) : "nowhere") << ", want " << want;
    }

    // The next line, which must be `want`, and nothing else within kQuiet.
    ::testing::AssertionResult expect_only_line(const std::string& want) {
        const std::size_t before = app_->lines().size();
        auto line = app_->read_line(kSettleTimeout);
        if (!line) return ::testing::AssertionFailure() << "no line, want '" << want << "'";
        if (*line != want)
            return ::testing::AssertionFailure() << "line '" << *line << "', want '" << want << "'";
        app_->drain(kQuiet);
        if (app_->lines().size() != before + 1)
            return ::testing::AssertionFailure()
                   << "more lines after '" << want << "': '" << app_->lines().back() << "'";
        return ::testing::AssertionSuccess();
    }

    // Presses and releases button 1 at `p` along the slider.
    void press_at(std::size_t channel, int p) {
        const Point at = along(channel, p);
        x_->move_pointer(at.x, at.y);
        x_->click(1);
    }

    // A page towards the high end, reported and drawn; the knob follows it.
    void page_up(std::size_t channel) {
        const int length = length_at(width_);
        press_at(channel, length - 1 - 6);
        knob_[channel] = pagedKnob(knob_[channel], +1, length);
        ASSERT_TRUE(expect_only_line(channel_line(channel, valueAt(knob_[channel], length))));
        ASSERT_TRUE(wait_for_knob(channel, knob_[channel]));
    }

    // The swatch's colour, from its middle.
    Rgb swatch() const {
        const auto window = x_->geometry(main_);
        const Point mid{window->x + width_ / 2, window->y + (kStrip + height_ - kMargin) / 2};
        return x_->grab(Rect{mid.x, mid.y, 1, 1}).at(0, 0);
    }

    static Rgb colour_of(const std::array<float, 3>& v) {
        auto byte = [](float f) { return static_cast<std::uint8_t>(std::lround(f * 255.0f)); };
        return {byte(v[0]), byte(v[1]), byte(v[2])};
    }

    ::testing::AssertionResult wait_for_swatch(const std::array<float, 3>& values) {
        const Rgb want = colour_of(values);
        Rgb got;
        if (poll_until([&] { return near(got = swatch(), want, 1); }, kSettleTimeout))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "swatch " << got << ", want " << want;
    }

    int width_ = 0;
    int height_ = 0;
    std::array<int, 3> knob_{};
};

// The shared callback names the slider pressed, and the swatch takes the
// value for that channel alone.
TEST_F(PickerTest, SharedCallbackTellsTheSlidersApart) {
    std::array<float, 3> values{kChannels[0].start, kChannels[1].start, kChannels[2].start};
    ASSERT_TRUE(wait_for_swatch(values));
    // Each in turn, blue first, so that no order of creation can pass for it.
    for (std::size_t c : {kBlue, kRed, kGreenChannel}) {
        SCOPED_TRACE(kChannels[c].name);
        const std::array<int, 3> others = knob_;
        page_up(c);
        for (std::size_t o = 0; o < 3; ++o) {
            if (o != c) {
                EXPECT_TRUE(wait_for_knob(o, others[o]));
            }
        }
        values[c] = valueAt(knob_[c], length_at(width_));
        EXPECT_TRUE(wait_for_swatch(values));
    }
}

// `r` over the swatch puts every knob back where it started, without a
// report from any slider; the sliders then go on from there.
TEST_F(PickerTest, ResetKeyPutsTheKnobsBack) {
    const std::array<int, 3> start = knob_;
    for (std::size_t c = 0; c < 3; ++c) ASSERT_NO_FATAL_FAILURE(page_up(c));
    const auto window = x_->geometry(main_);
    x_->move_pointer(window->x + width_ / 2, window->y + height_ / 2);
    x_->tap_key(XK_r);
    ASSERT_TRUE(expect_only_line("reset"));
    for (std::size_t c = 0; c < 3; ++c) EXPECT_TRUE(wait_for_knob(c, start[c]));
    EXPECT_TRUE(wait_for_swatch({kChannels[0].start, kChannels[1].start, kChannels[2].start}));
    // A press on the knob reports where the reset put it.
    press_at(kGreenChannel, start[kGreenChannel]);
    EXPECT_TRUE(expect_only_line(
        channel_line(kGreenChannel, valueAt(start[kGreenChannel], length_at(width_)))));
}

struct KeyStep {
    const char* key;
    unsigned long keysym;
    int (*knob)(int knob, int length);
};

// With the pointer over a slider, each key moves its knob, one report a key,
// also at an end where the knob cannot move.
TEST_F(PickerTest, KeysMoveTheKnobUnderThePointer) {
    const KeyStep steps[] = {
        {"Right", XK_Right, [](int k, int l) { return clampKnob(k + 1, l); }},
        {"Up", XK_Up, [](int k, int l) { return clampKnob(k + 1, l); }},
        {"Left", XK_Left, [](int k, int l) { return clampKnob(k - 1, l); }},
        {"Down", XK_Down, [](int k, int l) { return clampKnob(k - 1, l); }},
        {"Down", XK_Down, [](int k, int l) { return clampKnob(k - 1, l); }},
        {"Page Up", XK_Page_Up, [](int k, int l) { return pagedKnob(k, +1, l); }},
        {"Page Down", XK_Page_Down, [](int k, int l) { return pagedKnob(k, -1, l); }},
        {"Page Down", XK_Page_Down, [](int k, int l) { return pagedKnob(k, -1, l); }},
        {"End", XK_End, [](int, int l) { return highKnob(l); }},
        {"Right", XK_Right, [](int k, int l) { return clampKnob(k + 1, l); }},
        {"Page Down", XK_Page_Down, [](int k, int l) { return pagedKnob(k, -1, l); }},
        {"Home", XK_Home, [](int, int) { return kLowKnob; }},
        {"Left", XK_Left, [](int k, int l) { return clampKnob(k - 1, l); }},
        {"Page Up", XK_Page_Up, [](int k, int l) { return pagedKnob(k, +1, l); }},
    };
    const std::size_t c = kBlue;
    const int length = length_at(width_);
    // Over the slider's left end, clear of the knob.
    const Point over = along(c, 2);
    x_->move_pointer(over.x, over.y);
    for (const KeyStep& step : steps) {
        SCOPED_TRACE(step.key);
        knob_[c] = step.knob(knob_[c], length);
        x_->tap_key(step.keysym);
        ASSERT_TRUE(expect_only_line(channel_line(c, valueAt(knob_[c], length))));
        ASSERT_TRUE(wait_for_knob(c, knob_[c]));
    }
    // The keys reached that slider only.
    EXPECT_TRUE(wait_for_knob(kRed, knobForValue(kChannels[kRed].start, length)));
    EXPECT_TRUE(wait_for_knob(kGreenChannel, knobForValue(kChannels[kGreenChannel].start, length)));
}

// Values set by the user survive any resizes, tiny ones included: at each
// size the knob stands where the value puts it, and back at the first size a
// press on the knob reports the very value reported before.
TEST_F(PickerTest, ResizesKeepTheValuesExactly) {
    const int length = length_at(width_);
    // Off the values the knobs started from, by keys and by a page.
    auto key_over = [&](std::size_t c, unsigned long keysym, int knob) {
        const Point over = along(c, 2);
        x_->move_pointer(over.x, over.y);
        x_->tap_key(keysym);
        knob_[c] = knob;
        ASSERT_TRUE(expect_only_line(channel_line(c, valueAt(knob, length))));
    };
    key_over(kRed, XK_Left, knob_[kRed] - 1);
    key_over(kRed, XK_Left, knob_[kRed] - 1);
    key_over(kGreenChannel, XK_Right, knob_[kGreenChannel] + 1);
    ASSERT_NO_FATAL_FAILURE(page_up(kBlue));
    std::array<float, 3> values{};
    std::array<std::string, 3> lines;
    for (std::size_t c = 0; c < 3; ++c) {
        values[c] = valueAt(knob_[c], length);
        lines[c] = channel_line(c, values[c]);
    }
    const std::array<int, 3> first = knob_;

    // Shrinking and growing again, then too narrow for any travel.
    const std::pair<int, int> sizes[] = {{270, 300}, {400, 300}, {271, 300}, {400, 300},
                                         {269, 300}, {400, 300}, {333, 250}, {400, 300},
                                         {60, 300},  {640, 200}, {400, 300}};
    const std::size_t before = app_->lines().size();
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_TRUE(resize(w, h));
        const int l = length_at(w);
        // Too short for the knob's face to be seen whole.
        if (l <= kLowKnob + kKnobHighMargin) continue;
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_TRUE(wait_for_knob(c, knobForValue(values[c], l)));
    }
    // No slider spoke during the resizes.
    for (std::size_t i = before; i < app_->lines().size(); ++i)
        EXPECT_TRUE(app_->lines()[i].starts_with("reshape ")) << app_->lines()[i];
    for (std::size_t c = 0; c < 3; ++c) {
        SCOPED_TRACE(kChannels[c].name);
        EXPECT_TRUE(wait_for_knob(c, first[c]));
        press_at(c, first[c]);
        EXPECT_TRUE(expect_only_line(lines[c]));
    }
}

}  // namespace
}  // namespace e2e
