// SPDX-License-Identifier: MIT
// wexo-mixer on a private Xvfb: 48 sliders in one child window, each one
// reached by the keys, presses and drags over it and reporting as its
// channel and control, the reset key from anywhere, and the panel following
// the window with the values kept.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "mixer_fixture.h"

namespace e2e::mixer {
namespace {

struct KeyCase {
    int channel;  // 0 to 15
    Control control;
    const char* key;
    unsigned long keysym;
    std::function<int(int from, Control c)> to;
};

int up(int k, Control) { return k + 1; }
int down(int k, Control) { return k - 1; }
int page_up(int k, Control c) { return k + positions_per_page(c); }
int page_down(int k, Control c) { return k - positions_per_page(c); }
int home(int, Control) { return 0; }
int end(int, Control c) { return last_position(c); }

// Every slider's text, at every position, goes where the toolkit puts it
// (centred beside the knob's box where it fits there, else over the knob)
// and lies wholly beside the knob: across within the slider, along clear of
// the knob's box.
TEST(MixerLayout, EveryTextFitsBesideItsKnobAtEveryPosition) {
    constexpr int kCellHeight = 13, kGlyph = 8;
    for (int channel = 0; channel < kChannels; ++channel)
        for (Control c : kControls)
            for (int k = 0; k <= last_position(c); ++k) {
                const std::string text = control_text(channel, c, k);
                SCOPED_TRACE(std::string(kSettings[c].name) + " of channel " +
                             std::to_string(channel + 1) + ": \"" + text + "\"");
                const Rect r = control_in_panel(channel, c, kHeight - 2 * kMargin);
                const int across = vertical(c) ? r.width : r.height;
                const int extent =
                    vertical(c) ? kCellHeight : kGlyph * static_cast<int>(text.size());
                ASSERT_LE(kGlyph * static_cast<int>(text.size()), r.width - 6)
                    << "too wide to draw";
                ASSERT_GE(across, 20) << "too thin to draw";
                const int length = length_of(c);
                const int knob = knobForPlace(positionPlace(k, kSettings[c].range.steps), length);
                const int start = besideKnob(length, knob, extent);
                const bool clear =
                    start + extent <= knob - kKnobBoxBefore || start > knob + kKnobBoxAfter;
                EXPECT_TRUE(clear)
                    << "text at " << start << ".." << start + extent << " over the knob's box at "
                    << knob - kKnobBoxBefore << ".." << knob + kKnobBoxAfter;
            }
}

// On the screen at the start, as docs/mixer.png shows it: every slider
// shows its white text, and none of it lies across the knob's span.
TEST_F(MixerTest, EveryLabelIsDrawnBesideItsKnob) {
    const auto panel = x_->geometry(panel_);
    ASSERT_TRUE(panel);
    const Image img = x_->grab(*panel);
    const auto white = is_colour({255, 255, 255}, 0);
    for (int channel = 0; channel < kChannels; ++channel)
        for (Control c : kControls) {
            SCOPED_TRACE(std::string(kSettings[c].name) + " of channel " +
                         std::to_string(channel + 1));
            const Rect r = control_in_panel(channel, c, panel_height());
            const Image strip = img.crop(r);
            const int length = vertical(c) ? r.height : r.width;
            const int across = vertical(c) ? r.width : r.height;
            // Along the axis: where the knob's face is, and where white text is.
            int knob_from = length, knob_to = -1, text_from = length, text_to = -1;
            for (int along = 0; along < length; ++along)
                for (int a = 0; a < across; ++a) {
                    const Rgb px = vertical(c) ? strip.at(a, along) : strip.at(along, a);
                    if (any_knob(px)) knob_from = std::min(knob_from, along), knob_to = along;
                    if (white(px)) text_from = std::min(text_from, along), text_to = along;
                }
            ASSERT_GE(knob_to, 0) << "no knob drawn";
            ASSERT_GE(text_to, 0) << "no text drawn";
            // The face lies inside the knob's 43 px box, 3 px of bevel each side.
            const bool clear = text_to < knob_from - 3 || text_from > knob_to + 3;
            EXPECT_TRUE(clear) << "text along " << text_from << ".." << text_to
                               << ", knob's face along " << knob_from << ".." << knob_to;
        }
}

// Each key reaches the slider under the pointer alone, in either row, in the
// first and last columns and between, and it reports as its channel and
// control; at an end, a key that cannot move it prints nothing.
TEST_F(MixerTest, KeysReachTheSliderUnderThePointerAndNoOther) {
    const KeyCase cases[] = {
        {0, kFader, "Up", XK_Up, up},
        {0, kFader, "Page Up", XK_Page_Up, page_up},
        {0, kFader, "End", XK_End, end},
        {0, kFader, "Up at the end", XK_Up, up},
        {0, kPan, "Left", XK_Left, down},
        {0, kGain, "Right", XK_Right, up},
        {7, kPan, "Home", XK_Home, home},
        {7, kPan, "Right", XK_Right, up},
        {8, kGain, "Page Down", XK_Page_Down, page_down},
        {8, kFader, "Down", XK_Down, down},
        {12, kGain, "End", XK_End, end},
        {15, kFader, "Home", XK_Home, home},
        {15, kFader, "Down at the end", XK_Down, down},
        {15, kPan, "Page Up", XK_Page_Up, page_up},
        {1, kFader, "Down", XK_Down, down},
    };
    for (const KeyCase& k : cases) {
        SCOPED_TRACE(std::string(kSettings[k.control].name) + " of channel " +
                     std::to_string(k.channel + 1) + ", " + k.key);
        ASSERT_TRUE(key_over(k.channel, k.control, k.keysym,
                             k.to(position(k.channel, k.control), k.control)));
    }
}

// A press beside the knob pages that slider, towards the pointer.
TEST_F(MixerTest, PressBesideTheKnobPagesThatSlider) {
    struct Press {
        int channel;
        Control control;
        bool high;  // at the high end, else the low end
    };
    const Press presses[] = {{3, kFader, false},
                             {3, kFader, true},
                             {11, kPan, true},
                             {11, kGain, false},
                             {14, kFader, false}};
    for (const Press& p : presses) {
        SCOPED_TRACE(std::string(kSettings[p.control].name) + " of channel " +
                     std::to_string(p.channel + 1) + (p.high ? ", high end" : ", low end"));
        const Rect r = on_screen(p.channel, p.control);
        // Two pixels in from the end, where no knob on a position can reach.
        if (vertical(p.control))
            x_->move_pointer(r.x + r.width / 2, p.high ? r.y + 2 : r.y + r.height - 3);
        else
            x_->move_pointer(p.high ? r.x + r.width - 3 : r.x + 2, r.y + r.height / 2);
        x_->click(1);
        int& at = position(p.channel, p.control);
        at = std::clamp(at + (p.high ? 1 : -1) * positions_per_page(p.control), 0,
                        last_position(p.control));
        ASSERT_TRUE(expect_lines({control_line(p.channel, p.control, at)}, kQuiet));
    }
}

// A drag on a fader reports that fader alone, one whole dB at a time, down
// from where it started.
TEST_F(MixerTest, DragOnAFaderReportsItsPositions) {
    constexpr int kChannel = 5;
    const Rect r = on_screen(kChannel, kFader);
    // The knob of the start, 0 dB, is where the fader's column shows knob pixels.
    const std::size_t before = app_->lines().size();
    const Image img = x_->grab(r);
    const auto on_knob = img.find({r.width / 2, 0, 1, r.height}, any_knob);
    ASSERT_TRUE(on_knob) << "no knob on the fader";
    const int x = r.x + r.width / 2;
    int y = r.y + on_knob->y + 2;
    x_->move_pointer(x, y);
    x_->press(1);
    for (int i = 0; i < 12; ++i) x_->move_pointer(x, y += 5);
    x_->release(1);

    const std::regex fader_line(R"(fader 6 (-?\d+))");
    ASSERT_TRUE(app_->read_line(kSettleTimeout)) << "no line for the press";
    app_->drain(kQuiet);
    const std::vector<std::string>& lines = app_->lines();
    int last = kSettings[kFader].start;
    int changes = 0;
    for (std::size_t i = before; i < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, fader_line)) << "line '" << lines[i] << "'";
        const int db = std::stoi(m[1]);
        const int k = db + 60;
        if (i == before && k == last) continue;  // the press on the knob, reported as it is
        EXPECT_LT(k, last) << lines[i] << " is not below the last report";
        last = k;
        ++changes;
    }
    EXPECT_GT(changes, 0) << "the drag moved nothing";
    // 60 px down a 151 px travel of 66 positions: some 26 dB.
    EXPECT_NEAR(last, kSettings[kFader].start - 26, 3);
}

// `r` puts all 48 back without a report, typed over the window's margin,
// over the panel where no slider is, and over a slider; each slider then goes
// on from its start.
TEST_F(MixerTest, ResetPutsEverySliderBackFromAnywhere) {
    const std::pair<const char*, std::function<void()>> spots[] = {
        {"over the window's margin",
         [&] {
             const auto w = x_->geometry(main_);
             x_->move_pointer(w->x + 3, w->y + kHeight / 2);
         }},
        {"over the panel between the rows",
         [&] {
             const auto p = x_->geometry(panel_);
             x_->move_pointer(p->x + 400, p->y + panel_height() / 2);
         }},
        {"over channel 10's pan", [&] { point_at(9, kPan); }},
    };
    for (const auto& [where, point] : spots) {
        SCOPED_TRACE(where);
        ASSERT_TRUE(key_over(2, kFader, XK_Home, 0));
        ASSERT_TRUE(key_over(9, kPan, XK_End, last_position(kPan)));
        ASSERT_TRUE(key_over(15, kGain, XK_Left, position(15, kGain) - 1));
        point();
        x_->tap_key(XK_r);
        ASSERT_TRUE(expect_lines({"reset"}, kQuiet));
        for (auto& channel : position_)
            for (Control c : kControls) channel[c] = kSettings[c].start;
        EXPECT_TRUE(key_over(2, kFader, XK_Up, kSettings[kFader].start + 1));
        EXPECT_TRUE(key_over(9, kPan, XK_Left, kSettings[kPan].start - 1));
        EXPECT_TRUE(key_over(15, kGain, XK_Right, kSettings[kGain].start + 1));
    }
}

// The window keeps one child however many sliders it holds; the panel
// follows the window, the bottom row stays on its bottom edge, and values
// outlive the resizes.
TEST_F(MixerTest, PanelFollowsTheWindowAndKeepsTheValues) {
    ASSERT_TRUE(
        key_over(9, kFader, XK_Page_Down, position(9, kFader) - positions_per_page(kFader)));
    ASSERT_TRUE(key_over(1, kGain, XK_Home, 0));
    const std::pair<int, int> sizes[] = {{700, 620}, {300, 200}, {1000, 700}, {kWidth, kHeight}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_TRUE(resize_and_wait_report(w, h));
        ASSERT_TRUE(wait_for_panel(w, h));
        if (panel_height() < kTallPanel) continue;  // the bottom row out of view
        // The bottom row where the new height puts it: its key reaches it.
        ASSERT_TRUE(key_over(9, kFader, XK_Up, position(9, kFader) + 1));
        ASSERT_TRUE(key_over(9, kFader, XK_Down, position(9, kFader) - 1));
    }
    EXPECT_TRUE(key_over(1, kGain, XK_Right, 1));
    EXPECT_TRUE(key_over(9, kFader, XK_Down, position(9, kFader) - 1));
}

// Shorter than its channels, the panel scrolls: its scroll slider shows along
// its right edge, and dragging it to the bottom brings the bottom row into
// view, where a press reaches it.
TEST_F(MixerTest, AShortWindowScrollsWithTheScrollSlider) {
    constexpr int kShort = 300;
    ASSERT_TRUE(resize_and_wait_report(kWidth, kShort));
    ASSERT_TRUE(wait_for_panel(kWidth, kShort));
    const Rect panel = *x_->geometry(panel_);
    // Its knob at the top, centred 26 px down the right edge: its face above
    // the grip.
    const int barX = panel.x + panel.width - 8;
    ASSERT_TRUE(poll_until(
        [&] {
            return any_knob(x_->grab({barX, panel.y + 20, 1, 1}).at(0, 0));
        },
        kSettleTimeout));
    x_->move_pointer(barX, panel.y + 26);
    x_->press(1);
    for (int y = 40; y <= panel.height + 40; y += 20) x_->move_pointer(barX, panel.y + y);
    x_->release(1);
    EXPECT_TRUE(no_line(kQuiet));
    // Content 2 * (8 + 248) high: the bottom row where the scroll puts it.
    scroll_ = 2 * (kMargin + kColumnHeight) - panel.height;
    ASSERT_TRUE(poll_until(
        [&] {
            return x_->grab(on_screen(8, kFader)).any({0, 0, 88, 200}, any_knob);
        },
        kSettleTimeout));
    EXPECT_TRUE(key_over(8, kGain, XK_Right, position(8, kGain) + 1));
    EXPECT_TRUE(key_over(9, kFader, XK_Down, position(9, kFader) - 1));
}

}  // namespace
}  // namespace e2e::mixer
