// SPDX-License-Identifier: MIT
// What the tests know about wexo-mixer (where mixer.c puts its 48 sliders in
// its one panel, their ranges and steps, the lines it prints), and a fixture
// that runs it on a private Xvfb with the panel laid out and drawn.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "slider_view.h"
#include "tarsel_fixture.h"

namespace e2e::mixer {

using namespace std::chrono_literals;

inline std::string mixer_path() { return program_path("WEXO_MIXER_BIN", WEXO_MIXER_BIN); }

inline constexpr int kWidth = 820, kHeight = 560;
inline constexpr int kChannels = 16, kPerRow = 8;
// The panel 8 px in from each edge of the window.
inline constexpr int kMargin = 8;

inline Rect panel_in_window(int width, int height) {
    return {kMargin, kMargin, width - 2 * kMargin, height - 2 * kMargin};
}

enum Control { kGain, kPan, kFader };
inline constexpr std::array<Control, 3> kControls{kGain, kPan, kFader};

struct Setting {
    const char* name;
    SliderRange range;
    int start;  // the position it starts on
};
// gain -12..12 dB and the fader -60..6 dB in whole dB, the pan -1..1 in tenths.
inline constexpr std::array<Setting, 3> kSettings{{{"gain", {-12.0, 12.0, false, 25}, 12},
                                                   {"pan", {-1.0, 1.0, false, 21}, 10},
                                                   {"fader", {-60.0, 6.0, false, 67}, 60}}};

// A channel's column: gain, pan and fader, 4 px apart.
inline constexpr int kColumnHeight = 20 + 4 + 20 + 4 + 200;

// The panel's height below which the bottom row hangs 8 px under the top
// one, in content taller than the panel, which then scrolls.
inline constexpr int kTallPanel = 2 * kColumnHeight + 3 * kMargin;

// As mixer.c places them, in the content of a panel `panel_height` high: a
// column every 100 px from 8 in; gain and pan 88 x 20, 4 px apart, the fader
// 88 x 200 under them; the top row from 8 below the panel's top, the bottom
// row down to 8 above its bottom, or under the top row in a short panel.
inline Rect control_in_panel(int channel, Control c, int panel_height) {
    constexpr int kPitch = 100, kLength = 88, kThickness = 20, kGap = 4;
    constexpr int kFaderWidth = 88, kFaderLength = 200;
    const int above = c == kFader ? 2 * (kThickness + kGap) : c * (kThickness + kGap);
    Rect r{kMargin + (channel % kPerRow) * kPitch, 0, kLength, kThickness};
    if (c == kFader) r = {r.x + (kLength - kFaderWidth) / 2, 0, kFaderWidth, kFaderLength};
    const int bottom = panel_height >= kTallPanel ? panel_height - kMargin - kColumnHeight
                                                  : 2 * kMargin + kColumnHeight;
    const int top = channel < kPerRow ? kMargin : bottom;
    r.y = top + above;
    return r;
}

inline bool vertical(Control c) { return c == kFader; }
inline int length_of(Control c) {
    const Rect r = control_in_panel(0, c, kHeight - 2 * kMargin);
    return vertical(c) ? r.height : r.width;
}

inline int last_position(Control c) { return kSettings[c].range.steps - 1; }

inline float position_value(Control c, int k) {
    const SliderRange& r = kSettings[c].range;
    return rangedValue(r, positionPlace(k, r.steps));
}

// A page: the slider's length over 25 as a share of its travel, in positions
// rounded half up, at least one.
inline int positions_per_page(Control c) {
    const int length = length_of(c);
    const double page = length / 25.0 / (length - kLowKnob - kKnobHighMargin);
    return std::max(1, static_cast<int>(std::floor(page * last_position(c) + 0.5)));
}

inline std::string control_line(int channel, Control c, int position) {
    char line[64];
    std::snprintf(line, sizeof line, "%s %d %g", kSettings[c].name, channel + 1,
                  static_cast<double>(position_value(c, position)));
    return line;
}

inline std::string reshape_text(int width, int height) {
    return "reshape " + std::to_string(width) + " " + std::to_string(height);
}

inline bool any_knob(Rgb c) { return unlitKnob()(c) || litKnob()(c); }

// The text mixer.c draws on a control of a channel at position k: the gain
// in dB, the pan as C, Ln or Rn in tenths, and the fader with the channel's
// name and its level.
inline std::string control_text(int channel, Control c, int k) {
    const double v = position_value(c, k);
    char text[64];
    if (c == kGain) std::snprintf(text, sizeof text, "%+.0f", v);
    if (c == kFader) std::snprintf(text, sizeof text, "%d: %.0f dB", channel + 1, v);
    if (c == kPan) {
        const int tenths = static_cast<int>(std::lround(v * 10));
        if (tenths == 0) return "C";
        std::snprintf(text, sizeof text, "%c%d", tenths < 0 ? 'L' : 'R', std::abs(tenths));
    }
    return text;
}

// ---- the fixture -------------------------------------------------------------

class MixerTest : public ProgramTest {
protected:
    // A line that should not come; presses here are let go at once.
    static constexpr Millis kQuiet = 200ms;

    void SetUp() override {
        start(mixer_path(), "Mixer");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app_->wait_for_line(reshape_text(kWidth, kHeight), kStartTimeout))
            << app_->report();
        for (auto& channel : position_)
            for (Control c : kControls) channel[c] = kSettings[c].start;
        ASSERT_TRUE(wait_for_panel(kWidth, kHeight));
        ASSERT_TRUE(wait_for_knobs());
    }

    std::string reshape_report(int width, int height) const override {
        return reshape_text(width, height);
    }

    // Waits until the window's one child, the panel, is mapped where the size
    // puts it.
    ::testing::AssertionResult wait_for_panel(int width, int height) {
        const Rect want = panel_in_window(width, height);
        std::vector<WindowId> kids;
        const bool ok = poll_until(
            [&] {
                kids = x_->children(main_);
                return kids.size() == 1 && x_->viewable(kids[0]) &&
                       x_->geometry_in_parent(kids[0]) == want;
            },
            kSettleTimeout);
        if (!ok) {
            auto failure = ::testing::AssertionFailure()
                           << kids.size() << " child windows, want the panel alone at " << want;
            for (WindowId k : kids)
                if (auto g = x_->geometry_in_parent(k)) failure << "; one at " << *g;
            return failure;
        }
        panel_ = kids[0];
        width_ = width;
        height_ = height;
        return ::testing::AssertionSuccess();
    }

    int panel_height() const { return height_ - 2 * kMargin; }

    Rect on_screen(int channel, Control c) const {
        const auto panel = x_->geometry(panel_);
        const Rect r = control_in_panel(channel, c, panel_height());
        return {panel->x + r.x, panel->y + r.y - scroll_, r.width, r.height};
    }

    // Every slider of the panel shows a knob.
    ::testing::AssertionResult wait_for_knobs() {
        int missing = -1;
        const bool ok = poll_until(
            [&] {
                const auto panel = x_->geometry(panel_);
                if (!panel) return false;
                const Image img = x_->grab(*panel);
                for (int ch = 0; ch < kChannels; ++ch)
                    for (Control c : kControls) {
                        const Rect r = control_in_panel(ch, c, panel_height());
                        if (!img.any(r, any_knob)) {
                            missing = ch * 3 + c;
                            return false;
                        }
                    }
                return true;
            },
            kSettleTimeout);
        if (ok) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "no knob drawn on channel " << missing / 3 + 1 << "'s "
               << kSettings[static_cast<std::size_t>(missing % 3)].name;
    }

    // Near the slider's low end, on its middle across: clear of its text.
    void point_at(int channel, Control c) {
        const Rect r = on_screen(channel, c);
        if (vertical(c))
            x_->move_pointer(r.x + r.width / 2, r.y + r.height - 3);
        else
            x_->move_pointer(r.x + 3, r.y + r.height / 2);
    }

    // Where the test has put a slider.
    int& position(int channel, Control c) {
        return position_[static_cast<std::size_t>(channel)][c];
    }

    // A key over a slider: its line if the position changes, else none.
    ::testing::AssertionResult key_over(int channel, Control c, unsigned long keysym, int to) {
        point_at(channel, c);
        x_->tap_key(keysym);
        to = std::clamp(to, 0, last_position(c));
        if (to == position(channel, c)) return no_line(kQuiet);
        position(channel, c) = to;
        return expect_lines({control_line(channel, c, to)}, kQuiet);
    }

    WindowId panel_ = 0;
    int width_ = 0, height_ = 0;
    int scroll_ = 0;  // where the panel shows its content from, down
    std::array<std::array<int, 3>, kChannels> position_{};
};

}  // namespace e2e::mixer
