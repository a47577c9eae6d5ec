// SPDX-License-Identifier: MIT
// wexo-colour-picker's drawn values and tinted troughs on a private Xvfb,
// pixel for pixel against the same strings and fills drawn by freeglut itself
// in wexo-text-reference: the start labels, labels following keys and the
// reset at once, greys when locked.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "picker_fixture.h"

namespace e2e::picker {
namespace {

using Colour = std::array<float, 3>;

// GLUT's 8x13 font: cells 8 wide and 14 high, 3 of them below the baseline.
constexpr int kGlyphWidth = 8;
constexpr int kCellHeight = 14;
constexpr int kDescent = 3;
constexpr int kSliderHeight = 20;
// The trough's face lies this far in from the window's edges.
constexpr int kTroughInset = 3;
// The knob's raised box, 3 in from the sides, its face 3 in from the box;
// GL lines on whole coordinates light the pixel before, so its drawing
// reaches one further left.
constexpr int kKnobBoxLength = kKnobBoxBefore + 1 + kKnobBoxAfter;
constexpr int kKnobInset = 3;
constexpr int kBevel = 3;
// The grip lines, at knob - 3 to knob + 4 and so lighting one column before
// each, cross the knob's face.
constexpr int kGripsBefore = 3;
constexpr int kGripsAfter = 4;

constexpr Colour kWhiteInk{1.0f, 1.0f, 1.0f};
constexpr Colour kBlackInk{0.0f, 0.0f, 0.0f};
constexpr Colour kGreyWhiteInk{0.75f, 0.75f, 0.75f};
constexpr Colour kGreyBlackInk{0.25f, 0.25f, 0.25f};
constexpr Colour kKnobFaceColour{0.575f, 0.5f, 0.5f};

std::string reference_path() {
    return program_path("WEXO_TEXT_REFERENCE_BIN", WEXO_TEXT_REFERENCE_BIN);
}

// As a disabled slider draws a colour: halfway between its luma and mid-grey.
Colour greyed(const Colour& c) {
    const double luma = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
    const auto g = static_cast<float>(0.5 + (luma - 0.5) / 2.0);
    return {g, g, g};
}

// What a slider shows: a channel at a position, locked or not.
struct Shown {
    std::size_t channel;
    int position;
    bool locked = false;
};

// Where the value's text goes: its white copy at raster position (x, y),
// bottom-up in the slider's own pixels, over a black one at (x + 1, y - 1).
struct Label {
    std::string text;
    int x = 0;
    int y = 0;
    bool drawn = false;

    int n() const { return static_cast<int>(text.size()); }
    // Both copies' cells, top-down: 8n + 1 columns from x, from the white
    // cell's top row down to the shadow cell's bottom row.
    Rect box(int height) const {
        const int top = y - kDescent + kCellHeight - 1;
        const int bottom = y - 1 - kDescent;
        return {x, height - 1 - top, kGlyphWidth * n() + 1, top - bottom + 1};
    }
};

Label label_of(const Shown& s, int width, int height) {
    char text[64];
    std::snprintf(text, sizeof text, kChannels[s.channel].format,
                  static_cast<double>(positionValue(s.position)));
    Label l;
    l.text = text;
    l.x = besideKnob(width, knobAt(s.position, width), kGlyphWidth * l.n());
    l.y = (height - kCellHeight) / 2 + kDescent;
    l.drawn = kGlyphWidth * l.n() <= width - 6 && height >= 20;
    return l;
}

struct Look {
    Colour trough, knob, white, black;
};

Look look_of(const Shown& s) {
    const Colour tint = kChannels[s.channel].tint;
    if (s.locked) return {greyed(tint), greyed(kKnobFaceColour), kGreyWhiteInk, kGreyBlackInk};
    return {tint, kKnobFaceColour, kWhiteInk, kBlackInk};
}

std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

// On the frame buffer's 8-bit step that GL rounds it to. llvmpipe turns a
// colour between two steps into a byte by one rule in a frame of a new
// context and by another in later frames of plain 2D scenes, as the
// reference's are: 0.45 gives 115, then 114. A busy X server can have the
// reference draw a second frame.
void add_colour(std::vector<std::string>& args, const Colour& c) {
    const Rgb b = bytes_of(c);
    for (std::uint8_t v : {b.r, b.g, b.b}) args.push_back(number(static_cast<float>(v / 255.0)));
}

void add_fill(std::vector<std::string>& args, int x0, int y0, int x1, int y1, const Colour& c) {
    for (const std::string& a : {std::string("fill"), std::to_string(x0), std::to_string(y0),
                                 std::to_string(x1), std::to_string(y1)})
        args.push_back(a);
    add_colour(args, c);
}

void add_text(std::vector<std::string>& args, int x, int y, const std::string& text,
              const Colour& c) {
    for (const std::string& a : {std::string("text"), std::to_string(x), std::to_string(y), text})
        args.push_back(a);
    add_colour(args, c);
}

// Regions of a slider `width` wide with its knob at `knob`, top-down.
struct Regions {
    Rect trough_face, knob_columns, knob_face;
    Rect grips;  // across the knob's face
};

Regions regions_of(int width, int height, int knob) {
    const int box = knob - kKnobBoxBefore;
    return {
        {kTroughInset, kTroughInset, width - 2 * kTroughInset, height - 2 * kTroughInset},
        {box - 1, 0, kKnobBoxLength + 1, height},
        {box + kBevel, kKnobInset + kBevel, kKnobBoxLength - 2 * kBevel,
         height - 2 * (kKnobInset + kBevel)},
        {knob - kGripsBefore - 1, 0, kGripsBefore + kGripsAfter + 1, height},
    };
}

// The reference for a slider: its trough's colour and knob's face filled, then the
// label as the toolkit draws it, shadow first.
void add_panel(std::vector<std::string>& args, const Shown& s, int width, int height, int knob) {
    const Look look = look_of(s);
    args.emplace_back("panel");
    // The whole panel, not only the face: nothing there may pass for ink.
    add_fill(args, 0, 0, width, height, look.trough);
    const int face = knob - kKnobBoxBefore + kBevel;
    add_fill(args, face, kKnobInset + kBevel, face + kKnobBoxLength - 2 * kBevel,
             height - kKnobInset - kBevel, look.knob);
    const Label label = label_of(s, width, height);
    if (!label.drawn) return;
    add_text(args, label.x + 1, label.y - 1, label.text, look.black);
    add_text(args, label.x, label.y, label.text, look.white);
}

bool is_ink_of(const Look& look, Rgb c) {
    return c == bytes_of(look.white) || c == bytes_of(look.black);
}

// `got`, a slider showing `s` with its knob at `knob`, against `ref`, its
// reference: the trough's face clear of the knob exactly as filled, and in
// the label's box every pixel as the reference has it wherever the reference
// filled what the slider shows (the trough's face, the knob's face between
// the grips), elsewhere the ink exactly where the reference has ink and no
// ink over the knob where the reference has none.
::testing::AssertionResult same_as_reference(const Image& got, const Image& ref, const Shown& s,
                                             int knob) {
    if (got.width != ref.width || got.height != ref.height)
        return ::testing::AssertionFailure() << "sizes differ";
    const Look look = look_of(s);
    const Regions r = regions_of(got.width, got.height, knob);
    const Label label = label_of(s, got.width, got.height);
    const Rect box = label.box(got.height);
    auto off = [&](Point p, const char* what) {
        return ::testing::AssertionFailure() << "'" << label.text << "' at " << p << " " << what
                                             << ": " << got.at(p) << ", reference " << ref.at(p);
    };
    for (int y = 0; y < got.height; ++y) {
        for (int x = 0; x < got.width; ++x) {
            const Point p{x, y};
            const bool on_trough = r.trough_face.contains(p) && !r.knob_columns.contains(p);
            const bool on_knob_face = r.knob_face.contains(p) && !r.grips.contains(p);
            const bool in_box = label.drawn && box.contains(p);
            if (on_trough && !in_box && got.at(p) != ref.at(p)) return off(p, "on the trough");
            if (!in_box) continue;
            if (on_trough || on_knob_face) {
                if (got.at(p) != ref.at(p)) return off(p, "over a face");
            } else if (is_ink_of(look, ref.at(p))) {
                if (got.at(p) != ref.at(p)) return off(p, "ink");
            } else if (r.knob_columns.contains(p) && r.trough_face.contains(p) &&
                       is_ink_of(look, got.at(p))) {
                return off(p, "ink over the knob");
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// A reference's label lies in its box, in both inks, and no ink is on the
// trough's face outside it; else a comparison could pass on no text at all.
::testing::AssertionResult inked_in_its_box(const Image& ref, const Shown& s) {
    const Label label = label_of(s, ref.width, ref.height);
    if (!label.drawn) return ::testing::AssertionFailure() << "'" << label.text << "' left out";
    const Look look = look_of(s);
    const Rect box = label.box(ref.height);
    if (!ref.any(box, is_colour(bytes_of(look.white))) ||
        !ref.any(box, is_colour(bytes_of(look.black))))
        return ::testing::AssertionFailure() << "'" << label.text << "' not in both inks";
    const Rect face = regions_of(ref.width, ref.height, 0).trough_face;
    for (int y = face.y; y < face.y + face.height; ++y)
        for (int x = face.x; x < face.x + face.width; ++x)
            if (!box.contains({x, y}) && is_ink_of(look, ref.at(x, y)))
                return ::testing::AssertionFailure()
                       << "'" << label.text << "' inks " << Point{x, y} << " outside its box";
    return ::testing::AssertionSuccess();
}

class PickerTextTest : public PickerTest {
protected:
    static constexpr Point kReferenceAt{0, 1000};
    static constexpr int kPanelGap = 10;

    int slider_width() const { return length(); }

    // The references for what the sliders will show, drawn by freeglut in a
    // window of their own away from the picker's.
    std::vector<Image> references(const std::vector<Shown>& shown) {
        std::vector<std::string> args = {
            std::to_string(kReferenceAt.x), std::to_string(kReferenceAt.y),
            std::to_string(slider_width()), std::to_string(kSliderHeight)};
        for (const Shown& s : shown)
            add_panel(args, s, slider_width(), kSliderHeight, knobAt(s.position, length()));
        Process::Options opts;
        opts.args = args;
        opts.env["DISPLAY"] = xvfb_->display();
        Process reference(reference_path(), opts);
        std::vector<Image> panels;
        EXPECT_TRUE(reference.wait_for_line("drawn", kStartTimeout)) << reference.report();
        auto w = x_->wait_for_window("Text reference", kStartTimeout);
        EXPECT_TRUE(w) << reference.report();
        if (!w) return panels;
        auto at = x_->geometry(*w);
        if (!at) return panels;
        auto panel_rect = [&](std::size_t i) {
            return Rect{at->x + kPanelGap,
                        at->y + kPanelGap + static_cast<int>(i) * (kSliderHeight + kPanelGap),
                        slider_width(), kSliderHeight};
        };
        // Drawn once its trough's face shows and the picture holds.
        for (std::size_t i = 0; i < shown.size(); ++i) {
            Image last;
            const bool still = poll_until(
                [&] {
                    Image now = x_->grab(panel_rect(i));
                    const bool same = now == last && near(now.at(kTroughInset, kTroughInset),
                                                          bytes_of(look_of(shown[i]).trough), 1);
                    last = std::move(now);
                    return same;
                },
                kSettleTimeout);
            EXPECT_TRUE(still) << "reference panel " << i << " not drawn";
            EXPECT_TRUE(inked_in_its_box(last, shown[i])) << "reference panel " << i;
            panels.push_back(last);
        }
        // Whichever frame of it is grabbed, the reference is the same.
        x_->expose(*w);
        EXPECT_TRUE(reference.wait_for_line("drawn", kStartTimeout)) << reference.report();
        for (std::size_t i = 0; i < panels.size(); ++i) {
            const bool same =
                poll_until([&] { return x_->grab(panel_rect(i)) == panels[i]; }, kSettleTimeout);
            EXPECT_TRUE(same) << "reference panel " << i << " changed in its next frame";
        }
        return panels;
    }

    // Waits until slider `s.channel` shows `s` as `ref` has it; `knob_first`
    // also asks that the very frame with the knob at its place show it.
    ::testing::AssertionResult wait_for_shown(const Shown& s, const Image& ref,
                                              bool knob_first = false) {
        const int knob = knobAt(s.position, length());
        const Look look = look_of(s);
        const PixelPred knob_face = s.locked ? is_colour(bytes_of(look.knob)) : any_knob;
        const PixelPred ink = [&](Rgb c) { return is_ink_of(look, c); };
        ::testing::AssertionResult last = ::testing::AssertionFailure() << "never grabbed";
        const bool ok = poll_until(
            [&] {
                const Image got = slider_image(s.channel);
                if (knob_first && drawnKnobUnderText(got, knob_face, ink) != knob) {
                    last = ::testing::AssertionFailure() << "knob not yet at " << knob;
                    return false;
                }
                last = same_as_reference(got, ref, s, knob);
                // Once the knob is in place the label must be too.
                return knob_first || bool(last);
            },
            kSettleTimeout);
        if (ok && last) return last;
        return ::testing::AssertionFailure() << kChannels[s.channel].name << ": " << last.message();
    }

    std::vector<Shown> start_shown(bool locked = false) const {
        std::vector<Shown> shown;
        for (std::size_t c = 0; c < 3; ++c) shown.push_back({c, kChannels[c].start, locked});
        return shown;
    }

    void tap_over(std::size_t channel, unsigned long keysym) {
        point_along(channel, 2);
        x_->tap_key(keysym);
    }
};

// At the start each slider shows its channel and byte, "R 204", "G 128" and
// "B 51", as freeglut draws them, on its tinted trough.
TEST_F(PickerTextTest, StartLabelsAreFreeglutsOwnText) {
    point_at_swatch();
    const std::vector<Shown> shown = start_shown();
    const std::vector<Image> refs = references(shown);
    ASSERT_EQ(refs.size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_TRUE(wait_for_shown(shown[i], refs[i]));
}

struct KeyMove {
    const char* what;
    std::size_t channel;
    unsigned long keysym;
    int (*position)(int position, int length);
};

// Each key that moves a slider shows its new value in the very frame that
// shows the knob's new place; the other sliders keep theirs.
TEST_F(PickerTextTest, KeysChangeTheLabelAtOnce) {
    auto up = [](int k, int) { return std::min(k + 1, kLastPosition); };
    auto down = [](int k, int) { return std::max(k - 1, 0); };
    const KeyMove moves[] = {
        {"Right over red", kRedChannel, XK_Right, up},
        {"Page Up over blue", kBlueChannel, XK_Page_Up,
         [](int k, int l) { return pagedPosition(k, +1, l); }},
        {"End over green", kGreenChannel, XK_End, [](int, int) { return kLastPosition; }},
        {"Home over green", kGreenChannel, XK_Home, [](int, int) { return 0; }},
        {"Left over red", kRedChannel, XK_Left, down},
        {"Down over red", kRedChannel, XK_Down, down},
    };
    // What each move leaves the sliders showing, by the positions' rules.
    std::vector<Shown> shown = start_shown();
    std::array<int, 3> at = position_;
    for (const KeyMove& m : moves) {
        at[m.channel] = m.position(at[m.channel], length());
        shown.push_back({m.channel, at[m.channel]});
    }
    const std::vector<Image> refs = references(shown);
    ASSERT_EQ(refs.size(), shown.size());
    for (std::size_t c = 0; c < 3; ++c) ASSERT_TRUE(wait_for_shown(shown[c], refs[c]));

    std::array<std::size_t, 3> now = {0, 1, 2};  // which reference each slider shows
    for (std::size_t i = 0; i < std::size(moves); ++i) {
        const KeyMove& m = moves[i];
        SCOPED_TRACE(m.what);
        const std::size_t r = 3 + i;
        tap_over(m.channel, m.keysym);
        ASSERT_TRUE(expect_lines(edit_lines(m.channel, shown[r].position)));
        now[m.channel] = r;
        EXPECT_TRUE(wait_for_shown(shown[r], refs[r], true));
        for (std::size_t c = 0; c < 3; ++c)
            if (c != m.channel) {
                EXPECT_TRUE(wait_for_shown(shown[now[c]], refs[now[c]]));
            }
    }
}

// `r` sets the values from the program: the start labels are back in the
// frame that shows the knobs back, locked or not.
TEST_F(PickerTextTest, ResetShowsTheStartLabelsAtOnce) {
    std::vector<Shown> shown = start_shown();
    const std::vector<Shown> locked = start_shown(true);
    shown.insert(shown.end(), locked.begin(), locked.end());
    const std::vector<Image> refs = references(shown);
    ASSERT_EQ(refs.size(), shown.size());

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "unlocked" : "locked");
        tap_over(kRedChannel, XK_Right);
        ASSERT_TRUE(expect_lines(edit_lines(kRedChannel, position_[kRedChannel] + 1)));
        tap_over(kGreenChannel, XK_Home);
        ASSERT_TRUE(expect_lines(edit_lines(kGreenChannel, 0)));
        ASSERT_NO_FATAL_FAILURE(page_up(kBlueChannel));
        for (std::size_t c = 0; c < 3; ++c) ASSERT_TRUE(wait_for_knob(c, knob_of(c)));
        if (round == 1) {
            point_at_swatch();
            x_->tap_key(XK_l);
            ASSERT_TRUE(expect_only_line("locked"));
        }
        point_at_swatch();
        x_->tap_key(XK_r);
        ASSERT_TRUE(expect_only_line("reset"));
        for (std::size_t c = 0; c < 3; ++c) {
            position_[c] = kChannels[c].start;
            const std::size_t r = static_cast<std::size_t>(round) * 3 + c;
            EXPECT_TRUE(wait_for_shown(shown[r], refs[r], true));
        }
        if (round == 1) {
            x_->tap_key(XK_l);
            ASSERT_TRUE(expect_only_line("unlocked"));
        }
    }
}

// Locked (by `l` over a slider, which forwards it), the labels, knobs and
// troughs are drawn in the greys of their colours, the inks as 0.75 and
// 0.25; unlocked again, as at the start.
TEST_F(PickerTextTest, LockedLabelsAndTroughsAreGrey) {
    std::vector<Shown> shown = start_shown();
    const std::vector<Shown> locked = start_shown(true);
    shown.insert(shown.end(), locked.begin(), locked.end());
    const std::vector<Image> refs = references(shown);
    ASSERT_EQ(refs.size(), shown.size());

    point_at_swatch();
    for (std::size_t c = 0; c < 3; ++c) ASSERT_TRUE(wait_for_shown(shown[c], refs[c]));
    tap_over(kGreenChannel, XK_l);
    ASSERT_TRUE(expect_only_line("locked"));
    point_at_swatch();
    for (std::size_t c = 0; c < 3; ++c) EXPECT_TRUE(wait_for_shown(shown[3 + c], refs[3 + c]));
    x_->tap_key(XK_l);
    ASSERT_TRUE(expect_only_line("unlocked"));
    for (std::size_t c = 0; c < 3; ++c) EXPECT_TRUE(wait_for_shown(shown[c], refs[c]));
}

// The troughs' faces read back as the three tints, 8 bits rounded from the
// picker's colours, and locked as their greys; no two alike.
TEST_F(PickerTextTest, TroughFacesShowTheTints) {
    point_at_swatch();
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        if (locked) {
            x_->tap_key(XK_l);
            ASSERT_TRUE(expect_only_line("locked"));
        }
        std::array<Rgb, 3> seen{};
        for (std::size_t c = 0; c < 3; ++c) {
            SCOPED_TRACE(kChannels[c].name);
            const Colour tint = kChannels[c].tint;
            const Rgb want = bytes_of(locked ? greyed(tint) : tint);
            const Regions r = regions_of(slider_width(), kSliderHeight, knob_of(c));
            const Shown s{c, position_[c], locked};
            const Rect box = label_of(s, slider_width(), kSliderHeight).box(kSliderHeight);
            // The face wherever neither the knob nor the label covers it.
            auto off_tint = [&](const Image& img) -> std::optional<Point> {
                const Rect& f = r.trough_face;
                for (int y = f.y; y < f.y + f.height; ++y)
                    for (int x = f.x; x < f.x + f.width; ++x) {
                        const Point p{x, y};
                        if (r.knob_columns.contains(p) || box.contains(p)) continue;
                        if (!near(img.at(p), want, 1)) return p;
                    }
                return std::nullopt;
            };
            Image got;
            std::optional<Point> off;
            EXPECT_TRUE(poll_until([&] { return !(off = off_tint(got = slider_image(c))); },
                                   kSettleTimeout))
                << "want " << want << ", at " << *off << " " << got.at(*off);
            const Point sample{r.trough_face.x, r.trough_face.y};
            seen[c] = got.at(sample);
        }
        EXPECT_NE(seen[0], seen[1]);
        EXPECT_NE(seen[1], seen[2]);
        EXPECT_NE(seen[0], seen[2]);
    }
}

}  // namespace
}  // namespace e2e::picker
