// SPDX-License-Identifier: MIT
// wexo-player on a private Xvfb: the knob's light following the pointer out
// of the slider's window and back, the sideways scroll, a held arrow as one
// edit, keys the sliders pass on to the window, and a program that moves its
// timeline only while the user is not editing it.
#include <GL/glut.h>
// After glut.h, which defines what it needs.
#include <GL/freeglut_ext.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "slider_view.h"
#include "tarsel_fixture.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// How long to wait for a line that should not come.
constexpr Millis kQuiet = 200ms;
// Longer than the 500 ms before a held press first repeats.
constexpr Millis kPastFirstRepeat = 700ms;
// The server's auto-repeat, set for these tests.
constexpr Millis kRepeatDelay = 300ms;
constexpr Millis kRepeatInterval = 30ms;

// GLUT's numbers for the special keys used here.
constexpr int kGlutF5 = 5;
constexpr int kGlutRight = 102;
constexpr int kGlutHome = 106;

std::string player_path() { return program_path("WEXO_PLAYER_BIN", WEXO_PLAYER_BIN); }

// As player.c places them in its 400x200 window.
constexpr Rect kTimeline{10, 10, 380, 20};
constexpr Rect kVolume{10, 40, 350, 20};
constexpr Rect kPan{371, 40, 20, 150};
constexpr float kTimelineStart = 0.25f;
// A spot of the window clear of every slider.
constexpr Point kClear{200, 120};
// What the timer adds each time it moves the timeline.
constexpr double kTickStep = 0.002;

int travel() { return kTimeline.width - kLowKnob - kKnobHighMargin; }
int knobOf(float value) { return knobForValue(value, kTimeline.width); }
float valueOfKnob(int knob) { return valueAt(knob, kTimeline.width); }

std::string valueLine(const char* name, double value) {
    char line[64];
    std::snprintf(line, sizeof line, "%s %f", name, value);
    return line;
}
std::string timelineLine(double value) { return valueLine("timeline", value); }
std::string doneLine(double value) { return valueLine("done timeline", value); }

// The value of a line that starts with `prefix` and a space.
std::optional<double> valueIn(const std::string& line, const std::string& prefix) {
    if (!line.starts_with(prefix + " ")) return std::nullopt;
    return std::strtod(line.c_str() + prefix.size() + 1, nullptr);
}

bool isMoved(const std::string& line) { return line.starts_with("moved "); }
bool isDone(const std::string& line) { return line.starts_with("done "); }

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "\n  | " + l;
    return out;
}

::testing::AssertionResult same_image(const Image& want, const Image& got) {
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x)
            if (got.at(x, y) != want.at(x, y))
                return ::testing::AssertionFailure()
                       << "at " << Point{x, y} << " " << got.at(x, y) << " was " << want.at(x, y);
    return ::testing::AssertionSuccess();
}

class PlayerTest : public ProgramTest {
protected:
    void SetUp() override {
        start(player_path(), "Wexo player");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app_->wait_for_line("reshape 400 200", kStartTimeout)) << app_->report();
        ASSERT_EQ(app_->lines().front(), "forwarding on 0");
        ASSERT_TRUE(wait_for_layout());
        x_->set_key_repeat(kRepeatDelay, kRepeatInterval);
        x_->move_pointer(0, x_->screen().height - 1);
        ASSERT_TRUE(wait_for_knob(knobOf(kTimelineStart), unlitKnob()));
    }

    std::string reshape_report(int width, int height) const override {
        return "reshape " + std::to_string(width) + " " + std::to_string(height);
    }

    ::testing::AssertionResult wait_for_layout() {
        std::vector<Rect> got;
        const bool ok = poll_until(
            [&] {
                got.clear();
                for (WindowId c : x_->children(main_))
                    if (auto g = x_->geometry_in_parent(c); g && x_->viewable(c)) got.push_back(*g);
                for (const Rect& want : {kTimeline, kVolume, kPan})
                    if (std::find(got.begin(), got.end(), want) == got.end()) return false;
                return true;
            },
            kSettleTimeout);
        if (ok) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "children:";
        for (const Rect& r : got) failure << " " << r;
        return failure;
    }

    Rect on_screen(const Rect& in_window) const {
        const auto w = x_->geometry(main_);
        return {w->x + in_window.x, w->y + in_window.y, in_window.width, in_window.height};
    }

    // Moves the pointer to `p` in the window's pixels.
    void point(Point p) {
        const auto w = x_->geometry(main_);
        x_->move_pointer(w->x + p.x, w->y + p.y);
    }
    // Along the timeline, `across` from its top.
    static Point on_timeline(int along, int across = kSliderMiddle) {
        return {kTimeline.x + along, kTimeline.y + across};
    }

    ::testing::AssertionResult wait_for_knob(int want, const PixelPred& face) {
        std::optional<int> got;
        const bool ok = poll_until(
            [&] {
                got = drawnKnob(x_->grab(on_screen(kTimeline)), face);
                return got == want;
            },
            kSettleTimeout);
        if (ok) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "knob of that shade drawn at " << (got ? std::to_string(*got) : "nowhere")
               << ", want " << want;
    }

    // The slider's pixels once it has drawn its knob and holds still.
    Image settled(const Rect& slider) {
        Image last = x_->grab(on_screen(slider));
        const bool still = poll_until(
            [&] {
                const Image now = x_->grab(on_screen(slider));
                const bool same = now == last && now.any(now.bounds(), unlitKnob());
                last = now;
                return same;
            },
            kSettleTimeout, 100ms);
        EXPECT_TRUE(still) << "the slider at " << slider << " never held still";
        return last;
    }

    // The next lines, which must be `want` in order, and nothing else within kQuiet.
    ::testing::AssertionResult expect_lines(const std::vector<std::string>& want) {
        return ProgramTest::expect_lines(want, kQuiet);
    }

    // Lines up to and with the first that `last` matches.
    std::vector<std::string> lines_through(const std::function<bool(const std::string&)>& last) {
        std::vector<std::string> got;
        while (auto line = app_->read_line(kSettleTimeout)) {
            got.push_back(*line);
            if (last(*line)) return got;
        }
        ADD_FAILURE() << "no closing line after:" << joined(got);
        return got;
    }

    // A key over the window's own pixels, and its line.
    std::string key_line(char key, Point at) const {
        return std::string("key ") + key + " x=" + std::to_string(at.x) +
               " y=" + std::to_string(at.y) + " parent";
    }
    ::testing::AssertionResult type_over_window(char key, unsigned long keysym,
                                                const std::vector<std::string>& then) {
        point(kClear);
        x_->tap_key(keysym);
        std::vector<std::string> want{key_line(key, kClear)};
        want.insert(want.end(), then.begin(), then.end());
        return expect_lines(want);
    }
};

// ---- the knob's light ---------------------------------------------------------

struct Hover {
    const char* what;
    Point at;  // in the window
    bool lit;
};

// The knob lights on every pixel of its box and nowhere beside it; leaving
// the slider's window, whichever way, puts the light out though no motion
// off the knob reached the slider; coming back lights it again. A click on
// the knob leaves it lit.
TEST_F(PlayerTest, KnobLightFollowsThePointerOutOfTheWindowAndBack) {
    const int knob = knobOf(kTimelineStart);
    const Hover moves[] = {
        {"just past the box's high end", on_timeline(knob + 23), false},
        {"the box's last pixel", on_timeline(knob + 22), true},
        {"just before the box", on_timeline(knob - 21), false},
        {"the box's first pixel", on_timeline(knob - 20), true},
        {"up out of the slider into the window", on_timeline(knob, -4), false},
        {"back onto the knob", on_timeline(knob + 5), true},
        {"down out of the slider", on_timeline(knob, kTimeline.height + 4), false},
        {"back", on_timeline(knob), true},
        {"out of the low end sideways", on_timeline(-6), false},
        {"back", on_timeline(knob - 10), true},
        {"out of the high end sideways", on_timeline(kTimeline.width + 5), false},
        {"back from the side", on_timeline(knob + 15), true},
    };
    for (const Hover& m : moves) {
        SCOPED_TRACE(m.what);
        point(m.at);
        ASSERT_TRUE(wait_for_knob(knob, m.lit ? litKnob() : unlitKnob()));
    }
    EXPECT_TRUE(expect_lines({})) << "hovering reports nothing";

    // The press reports the value as the program set it, and the click is
    // over once the editing line comes; the arrow then redraws the knob a
    // pixel on, still under the pointer and so still lit.
    x_->click(1);
    ASSERT_TRUE(expect_lines({timelineLine(kTimelineStart)}));
    x_->tap_key(XK_e);
    ASSERT_EQ(app_->read_line(kSettleTimeout).value_or("none").substr(0, 6), "key e ");
    ASSERT_TRUE(expect_lines({"editing 0"}));
    x_->tap_key(XK_Right);
    const float stepped = valueOfKnob(knob + 1);
    ASSERT_TRUE(expect_lines({timelineLine(stepped), doneLine(stepped)}));
    ASSERT_TRUE(wait_for_knob(knob + 1, litKnob())) << "the knob went dark after the click";
    const auto until = Clock::now() + 300ms;
    do {
        const Image strip = x_->grab(on_screen(kTimeline));
        ASSERT_EQ(drawnKnob(strip, litKnob()), knob + 1) << "the knob went dark after the click";
    } while (Clock::now() < until);
}

// ---- the sideways scroll ------------------------------------------------------

struct Notches {
    const char* what;
    int direction;  // -1 left, +1 right
    int along;      // the pointer, along the timeline
    int count;
    Millis held;  // between each notch's press and release
};

// Each notch moves the timeline one page, left towards 0 and right towards
// 1, wherever the pointer is, and is an edit of its own: never paging towards
// the pointer, never repeating however long it is held.
TEST_F(PlayerTest, SidewaysScrollPagesTheTimelineOneNotchAtATime) {
    const Notches table[] = {
        {"right, the pointer left of the knob", +1, 3, 2, 0ms},
        {"left, the pointer right of the knob", -1, kTimeline.width - 4, 3, 0ms},
        {"right, held past a press's first repeat", +1, kTimeline.width - 4, 1, kPastFirstRepeat},
        {"left, on the knob", -1, -1, 1, 0ms},
    };
    int knob = knobOf(kTimelineStart);
    for (const Notches& n : table) {
        SCOPED_TRACE(n.what);
        point(on_timeline(n.along < 0 ? knob : n.along));
        for (int i = 0; i < n.count; ++i) {
            SCOPED_TRACE("notch " + std::to_string(i + 1));
            x_->press_scroll(n.direction);
            std::this_thread::sleep_for(n.held);
            x_->release_scroll(n.direction);
            knob = pagedKnob(knob, n.direction, kTimeline.width);
            const float value = valueOfKnob(knob);
            ASSERT_TRUE(expect_lines({timelineLine(value), doneLine(value)}));
            ASSERT_TRUE(wait_for_knob(knob, [](Rgb c) { return unlitKnob()(c) || litKnob()(c); }));
        }
    }
}

// On a vertical slider with the wheel on, the sideways scroll does nothing,
// held or not, while the wheel itself pages it.
TEST_F(PlayerTest, SidewaysScrollLeavesAVerticalSliderAlone) {
    point({kPan.x + kPan.width / 2, kPan.y + 8});
    const Image before = settled(kPan);
    for (int direction : {-1, +1}) {
        SCOPED_TRACE(direction);
        x_->press_scroll(direction);
        x_->release_scroll(direction);
        x_->press_scroll(direction);
        std::this_thread::sleep_for(kPastFirstRepeat);
        x_->release_scroll(direction);
        EXPECT_TRUE(expect_lines({}));
        EXPECT_TRUE(same_image(before, x_->grab(on_screen(kPan))));
    }
    x_->click(4);
    auto line = app_->read_line(kSettleTimeout);
    ASSERT_TRUE(line);
    auto value = valueIn(*line, "pan");
    ASSERT_TRUE(value) << *line;
    EXPECT_GT(*value, 0.5);
    EXPECT_TRUE(expect_lines({valueLine("done pan", *value)}));
}

// ---- a held key ---------------------------------------------------------------

struct HeldKey {
    const char* what;
    unsigned long keysym;
    int direction;
};

// An arrow held down moves the timeline a pixel at each of the server's
// repeats and reports each, and the done notice comes once, after the
// release, with where the last repeat left it.
TEST_F(PlayerTest, HeldArrowIsOneEditWithOneDoneNotice) {
    const HeldKey table[] = {{"Right", XK_Right, +1}, {"Left", XK_Left, -1}};
    int knob = knobOf(kTimelineStart);
    point(on_timeline(kTimeline.width - 4));
    for (const HeldKey& k : table) {
        SCOPED_TRACE(k.what);
        const auto start = std::ssize(app_->lines());
        x_->press_key(k.keysym);
        std::this_thread::sleep_for(1200ms);
        x_->release_key(k.keysym);
        ASSERT_TRUE(app_->wait_for_line(isDone, kSettleTimeout)) << "no done notice";
        app_->drain(kQuiet);
        const std::vector<std::string> got(app_->lines().begin() + start, app_->lines().end());
        const auto changes = std::count_if(got.begin(), got.end(), [](const std::string& l) {
            return l.starts_with("timeline ");
        });
        // 900 ms of repeats 30 ms apart: far more than a press and a few.
        ASSERT_GE(changes, 10) << "too few repeats:" << joined(got);
        std::vector<std::string> want;
        for (int i = 1; i <= changes; ++i)
            want.push_back(timelineLine(valueOfKnob(knob + k.direction * i)));
        knob += k.direction * static_cast<int>(changes);
        want.push_back(doneLine(valueOfKnob(knob)));
        ASSERT_EQ(got, want);
        ASSERT_TRUE(wait_for_knob(knob, unlitKnob()));
    }
}

// ---- keys the sliders do not use ----------------------------------------------

struct Forwarded {
    const char* what;
    Point at;  // in the window
    unsigned long keysym;
    std::string line;  // after "key " or "special ", before the coordinates
    bool special;
};

std::string forwardedLine(const Forwarded& f) {
    return std::string(f.special ? "special " : "key ") + f.line + " x=" + std::to_string(f.at.x) +
           " y=" + std::to_string(f.at.y) + " parent";
}

// A key a slider does not use reaches the window's callbacks with the
// pointer in the window's pixels and the window current, as if the slider
// were not there, also for the sliders made after the forwarding was asked
// for; a key the slider uses does not; after NULL, nothing comes.
TEST_F(PlayerTest, KeysTheSlidersDoNotUseReachTheWindow) {
    const Forwarded table[] = {
        {"a letter over the window itself", kClear, XK_z, "z", false},
        {"a letter over the timeline, which takes keys",
         {kTimeline.x + 300, kTimeline.y + 4},
         XK_x,
         "x",
         false},
        {"F5 over the timeline",
         {kTimeline.x + 2, kTimeline.y + 17},
         XK_F5,
         std::to_string(kGlutF5),
         true},
        {"Right over the volume, which takes none",
         {kVolume.x + 200, kVolume.y + 10},
         XK_Right,
         std::to_string(kGlutRight),
         true},
        {"a letter over the volume", {kVolume.x + kVolume.width - 1, kVolume.y}, XK_y, "y", false},
        {"Home over the vertical pan",
         {kPan.x + 3, kPan.y + 120},
         XK_Home,
         std::to_string(kGlutHome),
         true},
    };
    for (const Forwarded& f : table) {
        SCOPED_TRACE(f.what);
        point(f.at);
        x_->tap_key(f.keysym);
        EXPECT_TRUE(expect_lines({forwardedLine(f)}));
    }

    // The timeline's own key moves it and goes no further.
    point(on_timeline(300));
    x_->tap_key(XK_Right);
    const float moved = valueOfKnob(knobOf(kTimelineStart) + 1);
    EXPECT_TRUE(expect_lines({timelineLine(moved), doneLine(moved)}));

    ASSERT_TRUE(type_over_window('f', XK_f, {"forwarding off 0"}));
    for (const Forwarded& f : {table[1], table[3], table[5]}) {
        SCOPED_TRACE(std::string("forwarding off: ") + f.what);
        point(f.at);
        x_->tap_key(f.keysym);
        EXPECT_TRUE(expect_lines({}));
    }
    ASSERT_TRUE(type_over_window('f', XK_f, {"forwarding on 0"}));
    point(table[1].at);
    x_->tap_key(table[1].keysym);
    EXPECT_TRUE(expect_lines({forwardedLine(table[1])}));
}

// With Shift or Ctrl held, the keys the timeline uses are the program's: they
// reach the window, the modifiers with them, and move nothing. With the
// releases asked for, each forwarded key's release follows it; the release of
// the timeline's own key stays the timeline's.
TEST_F(PlayerTest, ShortcutsAndTheirReleasesReachTheWindowOverASlider) {
    ASSERT_TRUE(type_over_window('u', XK_u, {"releases on 0"}));
    const Point at = on_timeline(300);
    const std::string xy = " x=" + std::to_string(at.x) + " y=" + std::to_string(at.y) + " parent";
    const std::string ctrl = std::to_string(GLUT_KEY_CTRL_L);
    const std::string shift = std::to_string(GLUT_KEY_SHIFT_L);
    point(at);

    x_->press_key(XK_Control_L);
    x_->tap_key(XK_Home);
    x_->release_key(XK_Control_L);
    EXPECT_TRUE(
        expect_lines({"special " + ctrl + xy, "special " + std::to_string(kGlutHome) + xy + " ctrl",
                      "special up " + std::to_string(kGlutHome) + xy, "special up " + ctrl + xy}));

    x_->press_key(XK_Shift_L);
    x_->tap_key(XK_Right);
    x_->release_key(XK_Shift_L);
    EXPECT_TRUE(expect_lines(
        {"special " + shift + xy, "special " + std::to_string(kGlutRight) + xy + " shift",
         "special up " + std::to_string(kGlutRight) + xy, "special up " + shift + xy}));

    x_->tap_key(XK_z);
    EXPECT_TRUE(expect_lines({"key z" + xy, "up z" + xy}));

    // The timeline's own: moved, and its release goes no further.
    x_->tap_key(XK_Right);
    const float moved = valueOfKnob(knobOf(kTimelineStart) + 1);
    EXPECT_TRUE(expect_lines({timelineLine(moved), doneLine(moved)}));

    ASSERT_TRUE(type_over_window('u', XK_u, {"releases off 0"}));
    point(at);
    x_->tap_key(XK_z);
    EXPECT_TRUE(expect_lines({"key z" + xy}));
}

// ---- paging up to the pointer ---------------------------------------------------

// With paging up to the pointer, a press held beside the knob pages until the
// knob's box holds the pointer and stays there however long the button is
// held; moved on with the button down, the pointer takes the paging on with
// it; released, one done notice.
TEST_F(PlayerTest, AHeldPressStopsAtThePointer) {
    ASSERT_TRUE(type_over_window('g', XK_g, {"to pointer on 0"}));
    // 15 pixels a page from the start's knob; the first knob whose box, 20
    // before it to 22 after, holds the pointer.
    auto stop = [](int from, int pointer) {
        int knob = from;
        while (knob - kKnobBoxBefore > pointer || knob + kKnobBoxAfter < pointer)
            knob = pagedKnob(knob, +1, kTimeline.width);
        return knob;
    };
    const int first = stop(knobOf(kTimelineStart), 300);
    ASSERT_LT(first, highKnob(kTimeline.width));
    point(on_timeline(300));
    x_->press(1);
    ASSERT_TRUE(app_->wait_for_line(timelineLine(valueOfKnob(first)), kSettleTimeout))
        << app_->report();
    // Well past the first repeat and many more: nothing more comes.
    EXPECT_TRUE(expect_lines({}));
    std::this_thread::sleep_for(kPastFirstRepeat);
    EXPECT_TRUE(expect_lines({}));
    EXPECT_TRUE(wait_for_knob(first, anyKnob()));

    const int second = stop(first, 360);
    point(on_timeline(360));
    ASSERT_TRUE(app_->wait_for_line(timelineLine(valueOfKnob(second)), kSettleTimeout))
        << app_->report();
    EXPECT_TRUE(expect_lines({}));
    x_->release(1);
    EXPECT_TRUE(expect_lines({doneLine(valueOfKnob(second))}));
    EXPECT_TRUE(wait_for_knob(second, anyKnob()));
}

// ---- a program that moves the slider itself -----------------------------------

class PlayingTest : public PlayerTest {
protected:
    // Starts the timeline playing if it is not, and waits for it to move a
    // few times; the value it was last moved to.
    double play() {
        if (!playing_) {
            point(kClear);
            x_->tap_key(XK_p);
            EXPECT_EQ(app_->read_line(kSettleTimeout), key_line('p', kClear));
            EXPECT_EQ(app_->read_line(kSettleTimeout), "playing");
            playing_ = true;
        }
        double last = -1;
        for (int seen = 0; seen < 3;) {
            auto line = app_->read_line(kSettleTimeout);
            if (!line) {
                ADD_FAILURE() << "the timeline does not play";
                return last;
            }
            if (auto v = valueIn(*line, "moved")) {
                last = *v;
                ++seen;
            }
        }
        return last;
    }

    // The lines the edit printed from its first report to its done notice;
    // the program's moves before the first report are the last value's.
    struct Edit {
        double from = -1;  // the program's last value before the edit
        std::vector<std::string> lines;
    };
    Edit take_edit(double last) {
        Edit edit;
        for (;;) {
            auto line = app_->read_line(kSettleTimeout);
            if (!line) {
                ADD_FAILURE() << "the edit reported nothing";
                return edit;
            }
            if (auto v = valueIn(*line, "moved")) {
                last = *v;
                continue;
            }
            edit.from = last;
            edit.lines.push_back(*line);
            break;
        }
        std::vector<std::string> rest = lines_through(isDone);
        edit.lines.insert(edit.lines.end(), rest.begin(), rest.end());
        for (const std::string& l : edit.lines)
            EXPECT_FALSE(isMoved(l))
                << "the program moved the timeline during the edit:" << joined(edit.lines);
        return edit;
    }

    // After the edit, the program plays on from where the user left it.
    void expect_plays_on_from(double value) {
        double next = value + kTickStep;
        if (next > 1.0) next = 0.0;
        const auto line = app_->read_line(1000ms);
        ASSERT_TRUE(line) << "the timeline did not play on";
        const auto got = valueIn(*line, "moved");
        ASSERT_TRUE(got) << "'" << *line << "' after the edit";
        EXPECT_NEAR(*got, next, 2e-5);
    }

    // The value of the edit's report lines, in order, and of its done notice.
    static std::vector<double> reports(const Edit& edit) {
        std::vector<double> out;
        for (const std::string& l : edit.lines)
            if (auto v = valueIn(l, "timeline")) out.push_back(*v);
        return out;
    }
    static double doneValue(const Edit& edit) {
        if (edit.lines.empty()) return -1;
        return valueIn(edit.lines.back(), "done timeline").value_or(-1);
    }

    bool playing_ = false;
};

// A press on the knob reports the value the program last set, untouched; the
// drag that follows goes from that value by the pointer's travel alone, the
// program moving nothing while the button is down, however long; released,
// the program plays on from where the drag left it.
TEST_F(PlayingTest, ProgramWaitsWhileTheUserDrags) {
    const double last = play();
    const int knob = knobOf(static_cast<float>(last));
    point(on_timeline(knob));
    x_->press(1);
    x_->tap_key(XK_e);
    constexpr int kStep = 6;
    constexpr int kMotions = 8;
    for (int i = 1; i <= kMotions; ++i) {
        point(on_timeline(knob + kStep * i));
        // Time enough for the timer to have moved it many times.
        if (i == kMotions / 2) std::this_thread::sleep_for(400ms);
    }
    x_->release(1);
    const Edit edit = take_edit(last);
    ASSERT_FALSE(edit.lines.empty());
    EXPECT_EQ(edit.lines.front(), timelineLine(edit.from)) << "the press changed the value";
    const std::vector<double> values = reports(edit);
    ASSERT_EQ(values.size(), 1u + kMotions) << joined(edit.lines);
    for (int i = 1; i <= kMotions; ++i)
        EXPECT_NEAR(values[static_cast<std::size_t>(i)],
                    edit.from + static_cast<double>(kStep * i) / travel(), 2e-5)
            << "motion " << i;
    EXPECT_EQ(std::count(edit.lines.begin(), edit.lines.end(), "editing 1"), 1)
        << "a button held on the knob is an edit:" << joined(edit.lines);
    EXPECT_EQ(doneValue(edit), values.back());
    expect_plays_on_from(values.back());
}

// The same for a press beside the knob held into its auto-repeat, and for an
// arrow held over the timeline into the server's.
TEST_F(PlayingTest, ProgramWaitsWhileAPressOrAKeyIsHeld) {
    double last = play();
    point(on_timeline(kTimeline.width - 8));
    x_->press(1);
    x_->tap_key(XK_e);
    std::this_thread::sleep_for(kPastFirstRepeat);
    x_->release(1);
    Edit edit = take_edit(last);
    std::vector<double> pages = reports(edit);
    ASSERT_GE(pages.size(), 3u) << "no repeat:" << joined(edit.lines);
    EXPECT_EQ(
        std::adjacent_find(pages.begin(), pages.end(), [](double a, double b) { return b <= a; }),
        pages.end())
        << "a page did not go up:" << joined(edit.lines);
    EXPECT_GT(pages.front(), edit.from);
    EXPECT_EQ(std::count(edit.lines.begin(), edit.lines.end(), "editing 1"), 1)
        << "a button held beside the knob is an edit:" << joined(edit.lines);
    EXPECT_EQ(doneValue(edit), pages.back());
    ASSERT_NO_FATAL_FAILURE(expect_plays_on_from(pages.back()));

    last = play();
    point(on_timeline(kTimeline.width - 8));
    x_->press_key(XK_Left);
    std::this_thread::sleep_for(1000ms);
    x_->release_key(XK_Left);
    edit = take_edit(last);
    const std::vector<double> steps = reports(edit);
    ASSERT_GE(steps.size(), 10u) << "too few repeats:" << joined(edit.lines);
    ASSERT_EQ(steps.size() + 1, edit.lines.size()) << joined(edit.lines);
    const int from = knobOf(static_cast<float>(edit.from));
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(timelineLine(steps[i]), timelineLine(valueOfKnob(from - 1 - static_cast<int>(i))))
            << "step " << i;
    EXPECT_EQ(doneValue(edit), steps.back());
    expect_plays_on_from(steps.back());
}

}  // namespace
}  // namespace e2e
