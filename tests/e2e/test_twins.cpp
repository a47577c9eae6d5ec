// SPDX-License-Identifier: MIT
// wexo-twins on a private Xvfb: a slider in a panel shows, pixel for pixel,
// what a slider window of the same size shows, at start, lit, after a drag,
// greyed and labelled; and a drag that crosses its neighbours in the panel
// stays with its slider.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "slider_view.h"
#include "tarsel_fixture.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr Millis kQuiet = 200ms;

std::string twins_path() { return program_path("WEXO_TWINS_BIN", WEXO_TWINS_BIN); }

// As twins.c lays them out: each window slider at the same place in the
// main window as its twin in the panel, which lies at (310, 0), 300 x 250.
struct Pair {
    const char* window;
    const char* panel;
    Rect at;  // in the main window, and in the panel
    bool vertical;
};
constexpr Pair kHorizontal{"window", "panel", {10, 10, 280, 20}, false};
constexpr Pair kVertical{"vwindow", "vpanel", {10, 40, 50, 200}, true};
constexpr Rect kPanel{310, 0, 300, 250};
// The neighbours, 2 px apart, in the panel.
constexpr Rect kA{60, 40, 230, 20}, kB{60, 62, 230, 20}, kC{60, 84, 230, 20};

bool has_lit(const Image& i) { return i.any(i.bounds(), litKnob()); }

std::string differing(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return "sizes differ";
    int n = 0;
    std::optional<Point> first;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y)) {
                if (!first) first = Point{x, y};
                ++n;
            }
    if (n == 0) return "";
    return std::to_string(n) + " pixels differ, the first at " +
           to_string(Rect{first->x, first->y, 1, 1}) + ": " + to_string(a.at(*first)) +
           " in the window, " + to_string(b.at(*first)) + " in the panel";
}

class TwinsTest : public ProgramTest {
protected:
    void SetUp() override {
        start(twins_path(), "Wexo twins");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app_->wait_for_line("reshape 620 260", kStartTimeout)) << app_->report();
        // Two slider windows and the panel: three children.
        ASSERT_TRUE(poll_until(
            [&] {
                int mapped = 0;
                for (WindowId c : x_->children(main_)) {
                    if (!x_->viewable(c)) continue;
                    ++mapped;
                    if (x_->geometry_in_parent(c) == kPanel) panel_ = c;
                }
                return mapped == 3 && panel_ != 0;
            },
            kSettleTimeout))
            << "no panel at " << kPanel << " beside two slider windows";
        window_ = *x_->geometry(main_);
        panel_on_screen_ = *x_->geometry(panel_);
        for (const Rect& r : {kHorizontal.at, kVertical.at}) {
            ASSERT_TRUE(x_->wait_for_image(
                in_window(r), [](const Image& i) { return i.any(i.bounds(), anyKnob()); },
                kSettleTimeout))
                << "no knob drawn in the window at " << r;
            ASSERT_TRUE(x_->wait_for_image(
                in_panel(r), [](const Image& i) { return i.any(i.bounds(), anyKnob()); },
                kSettleTimeout))
                << "no knob drawn in the panel at " << r;
        }
    }

    void TearDown() override {
        ProgramTest::TearDown();
        if (HasFailure() && last_window_.width > 0) {
            const std::string dir =
                artifact_dir(std::filesystem::temp_directory_path() / "e2e-artifacts");
            std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            std::replace(name.begin(), name.end(), '/', '-');
            save_png(last_window_, dir + "/" + name + ".window.png");
            save_png(last_panel_, dir + "/" + name + ".panel.png");
            std::cerr << "last grabs: " << dir << "/" << name << ".{window,panel}.png\n";
        }
    }

    Rect in_window(const Rect& r) const {
        return {window_.x + r.x, window_.y + r.y, r.width, r.height};
    }
    Rect in_panel(const Rect& r) const {
        return {panel_on_screen_.x + r.x, panel_on_screen_.y + r.y, r.width, r.height};
    }

    // Over the main window, clear of every slider: nothing is lit.
    void point_away() { x_->move_pointer(window_.x + 300, window_.y + 255); }

    // Where a press lands on the knob: a few pixels into its face, found
    // along the slider's middle line from its low end.
    std::optional<Point> on_knob(const Rect& screen, bool vertical) {
        const Image i = x_->grab(screen);
        if (vertical) {
            for (int y = i.height - 1; y >= 0; --y)
                if (anyKnob()(i.at(i.width / 2, y)))
                    return Point{screen.x + i.width / 2, screen.y + y - 3};
        } else {
            for (int x = 0; x < i.width; ++x)
                if (anyKnob()(i.at(x, i.height / 2)))
                    return Point{screen.x + x + 3, screen.y + i.height / 2};
        }
        return std::nullopt;
    }

    // The twins show the same pixels, once both have drawn what `ready` asks.
    ::testing::AssertionResult same_pixels(const Pair& p,
                                           const std::function<bool(const Image&)>& ready) {
        std::string why;
        const bool ok = poll_until(
            [&] {
                last_window_ = x_->grab(in_window(p.at));
                last_panel_ = x_->grab(in_panel(p.at));
                if (!ready(last_window_) || !ready(last_panel_)) {
                    why = "not both drawn as wanted";
                    return false;
                }
                why = differing(last_window_, last_panel_);
                return why.empty();
            },
            kSettleTimeout);
        if (ok) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << p.window << " and " << p.panel << ": " << why;
    }

    // Both twins, unlit, show the same.
    ::testing::AssertionResult same_at_rest(const Pair& p, const Image* not_this = nullptr) {
        point_away();
        return same_pixels(
            p, [&](const Image& i) { return !has_lit(i) && !(not_this && i == *not_this); });
    }

    // Lit by the pointer resting on its knob, each twin in turn shows the same.
    ::testing::AssertionResult same_when_lit(const Pair& p) {
        Image lit[2];
        for (int side = 0; side < 2; ++side) {
            const Rect r = side == 0 ? in_window(p.at) : in_panel(p.at);
            point_away();
            const auto at = on_knob(r, p.vertical);
            if (!at) return ::testing::AssertionFailure() << "no knob at " << r;
            x_->move_pointer(at->x, at->y);
            const auto shot = x_->wait_for_image(r, has_lit, kSettleTimeout);
            if (!shot)
                return ::testing::AssertionFailure() << "the knob at " << r << " did not light";
            lit[side] = shot.image;
        }
        last_window_ = lit[0];
        last_panel_ = lit[1];
        const std::string why = differing(lit[0], lit[1]);
        if (why.empty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << p.window << " and " << p.panel << " lit: " << why;
    }

    // A drag from a few pixels into the knob, `steps` of `step` pixels
    // towards the high end; the lines it printed, without the name.
    std::vector<std::string> drag(const Rect& screen, bool vertical, const char* name, int steps,
                                  int step) {
        std::vector<std::string> values;
        const auto at = on_knob(screen, vertical);
        if (!at) {
            ADD_FAILURE() << "no knob at " << screen;
            return values;
        }
        x_->move_pointer(at->x, at->y);
        const std::size_t from = app_->lines().size();
        x_->press(1);
        Point p = *at;
        for (int i = 0; i < steps; ++i) {
            if (vertical)
                p.y -= step;
            else
                p.x += step;
            x_->move_pointer(p.x, p.y);
        }
        x_->release(1);
        app_->drain(kQuiet);
        const std::string prefix = std::string(name) + " ";
        for (std::size_t i = from; i < app_->lines().size(); ++i) {
            const std::string& line = app_->lines()[i];
            EXPECT_TRUE(line.starts_with(prefix)) << "'" << line << "' during a drag of " << name;
            values.push_back(line.substr(prefix.size()));
        }
        return values;
    }

    ::testing::AssertionResult type(unsigned long keysym, const std::string& line) {
        point_away();
        x_->tap_key(keysym);
        return expect_lines({line}, kQuiet);
    }

    Rect window_, panel_on_screen_;
    WindowId panel_ = 0;
    Image last_window_, last_panel_;
};

class SamePixels : public TwinsTest, public ::testing::WithParamInterface<Pair> {};

// Start, lit, after the same drag on each, greyed, greyed and labelled,
// labelled, labelled and lit, tinted and labelled, and tinted and greyed:
// the twins' pixels agree in every state.
TEST_P(SamePixels, InEveryState) {
    const Pair& p = GetParam();
    ASSERT_TRUE(same_at_rest(p)) << "at start";
    ASSERT_TRUE(same_when_lit(p)) << "at start";

    const auto by_window = drag(in_window(p.at), p.vertical, p.window, 8, 6);
    const auto by_panel = drag(in_panel(p.at), p.vertical, p.panel, 8, 6);
    ASSERT_GT(by_window.size(), 1u) << "the drag moved nothing";
    EXPECT_EQ(by_window, by_panel) << "the same drag reported other values";
    const Image dragged = x_->grab(in_window(p.at));
    ASSERT_TRUE(same_at_rest(p)) << "after the drag";
    ASSERT_TRUE(same_when_lit(p)) << "after the drag";

    ASSERT_TRUE(type(XK_g, "enabled 0"));
    ASSERT_TRUE(same_at_rest(p, &dragged)) << "greyed";
    const Image greyed = last_window_;
    ASSERT_TRUE(type(XK_f, "format 1"));
    ASSERT_TRUE(same_at_rest(p, &greyed)) << "greyed and labelled";
    ASSERT_TRUE(type(XK_g, "enabled 1"));
    ASSERT_TRUE(same_at_rest(p, &greyed)) << "labelled";
    ASSERT_TRUE(same_when_lit(p)) << "labelled";
    const Image labelled = last_window_;
    ASSERT_TRUE(type(XK_t, "tint 1"));
    ASSERT_TRUE(same_at_rest(p, &labelled)) << "tinted and labelled";
    const Image tinted = last_window_;
    ASSERT_TRUE(type(XK_g, "enabled 0"));
    ASSERT_TRUE(same_at_rest(p, &tinted)) << "tinted and greyed";
}

INSTANTIATE_TEST_SUITE_P(Twins, SamePixels, ::testing::Values(kHorizontal, kVertical),
                         [](const ::testing::TestParamInfo<Pair>& i) {
                             return std::string(i.param.vertical ? "Vertical" : "Horizontal");
                         });

// A drag on a's knob that goes down across b and c, out of the panel and
// the window, and back onto c before the release: a alone reports, b does
// not light under the pointer, and b and c keep their pixels.
TEST_F(TwinsTest, DragAcrossNeighboursStaysWithItsSlider) {
    point_away();
    const auto b_start = x_->wait_for_image(
        in_panel(kB), [](const Image& i) { return !has_lit(i); }, kSettleTimeout);
    ASSERT_TRUE(b_start);
    const Image c_start = x_->grab(in_panel(kC));
    const auto at = on_knob(in_panel(kA), false);
    ASSERT_TRUE(at);
    x_->move_pointer(at->x, at->y);
    const std::size_t from = app_->lines().size();
    x_->press(1);
    ASSERT_TRUE(app_->read_line(kSettleTimeout)) << "no line for the press on a's knob";

    // Down onto b's knob (all three start at 0.5), then along it: a moves.
    const Image a_before = x_->grab(in_panel(kA));
    x_->move_pointer(at->x, at->y + 11);
    x_->move_pointer(at->x, at->y + kB.y - kA.y);
    x_->move_pointer(at->x + 20, at->y + kB.y - kA.y);
    ASSERT_TRUE(app_->read_line(kSettleTimeout)) << "no line for the drag along b";
    // One frame holds a and b: once a shows its move, b's pixels are drawn.
    ASSERT_TRUE(x_->wait_for_image(
        in_panel(kA), [&](const Image& i) { return i != a_before; }, kSettleTimeout))
        << "a's knob did not move";
    const Image b_under = x_->grab(in_panel(kB));
    EXPECT_FALSE(has_lit(b_under)) << "b lit up under a drag of a";
    last_panel_ = b_under;

    // Across c, out below the panel and the window, along there and back up.
    x_->move_pointer(at->x + 20, at->y + kC.y - kA.y);
    x_->move_pointer(at->x + 20, window_.y + window_.height + 40);
    x_->move_pointer(at->x - 30, window_.y + window_.height + 40);
    x_->move_pointer(at->x - 10, at->y + kC.y - kA.y);
    x_->release(1);
    app_->drain(kQuiet);
    int changes = 0;
    for (std::size_t i = from; i < app_->lines().size(); ++i) {
        EXPECT_TRUE(app_->lines()[i].starts_with("a ")) << "'" << app_->lines()[i] << "'";
        ++changes;
    }
    EXPECT_GE(changes, 3) << "the press, the move along b, the moves outside";

    point_away();
    EXPECT_TRUE(x_->wait_for_image(
        in_panel(kB), [&](const Image& i) { return i == b_start.image; }, kSettleTimeout))
        << "b's pixels changed";
    EXPECT_TRUE(x_->wait_for_image(
        in_panel(kC), [&](const Image& i) { return i == c_start; }, kSettleTimeout))
        << "c's pixels changed";
    // The grab is over: a press beside b's knob is b's.
    x_->move_pointer(panel_on_screen_.x + kB.x + kB.width - 3, panel_on_screen_.y + kB.y + 10);
    x_->click(1);
    const auto line = app_->read_line(kSettleTimeout);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->starts_with("b ")) << *line;
}

}  // namespace
}  // namespace e2e
