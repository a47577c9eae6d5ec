// SPDX-License-Identifier: MIT
// wexo-scene-sliders on a private Xvfb: an animated scene redrawn from idle
// goes on drawing while the pointer drags and hovers its 60 sliders, in a
// panel and in slider windows; a key the program saw pressed is always
// released for it; and forwarded keys follow the window's key repeat setting.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "slider_view.h"
#include "tarsel_fixture.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr Millis kQuiet = 300ms;
// The scene is drawn at its full rate: a few frames come in far less than this.
constexpr Millis kFramesTimeout = 10000ms;
// The server's auto-repeat for the held keys: repeats at 300, 500, ...,
// 1300 and 1500 ms, and the release halfway between two. freeglut drops a
// window's repeats by asking the server whether the key is still down when
// it reads each release, so that one read late, after the key went up, would
// reach the program with its press.
constexpr Millis kRepeatDelay = 300ms;
constexpr Millis kRepeatInterval = 200ms;
constexpr Millis kHeld = 1400ms;
// For the slider's own held key: many repeats.
constexpr Millis kOwnRepeatInterval = 30ms;

constexpr int kGlutF5 = 5;
constexpr int kGlutRight = 102;

std::string client_path() { return program_path("WEXO_SCENE_SLIDERS_BIN", WEXO_SCENE_SLIDERS_BIN); }

// As scene_sliders.c places them in its 1000x720 window: two columns of 30.
constexpr int kSliderLength = 200;
Rect sliderRect(int i) { return {560 + (i / 30) * 220, 10 + (i % 30) * 23, kSliderLength, 20}; }
// The first slider has its keys on; a spot of the window clear of them all.
constexpr int kKeyed = 0;
constexpr Point kClear{200, 400};

std::optional<long> framesIn(const std::string& line) {
    if (!line.starts_with("frames ")) return std::nullopt;
    return std::strtol(line.c_str() + 7, nullptr, 10);
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "\n  | " + l;
    return out;
}

class SceneTest : public ProgramTest {
protected:
    void launch(const std::vector<std::string>& args) {
        start(client_path(), "Wexo scene", args);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app_->wait_for_line("reshape 1000 720", kStartTimeout)) << app_->report();
        x_->move_pointer(0, x_->screen().height - 1);
        ASSERT_TRUE(framesAdvance(3)) << "the scene never drew";
    }

    // The scene's frames as the program last told them, after reading all
    // that has come.
    long frames() {
        while (app_->read_line(1ms)) {
        }
        for (auto it = app_->lines().rbegin(); it != app_->lines().rend(); ++it) {
            if (auto n = framesIn(*it)) return *n;
        }
        return 0;
    }

    // The scene draws `by` more frames from now.
    bool framesAdvance(long by) {
        const long want = frames() + by;
        return app_->wait_for_line(
            [&](const std::string& line) {
                const auto n = framesIn(line);
                return n && *n >= want;
            },
            kFramesTimeout);
    }

    // Reads what comes for `period`: the frames never let the output go quiet.
    void readFor(Millis period) {
        const auto end = Clock::now() + period;
        for (auto now = Clock::now(); now < end; now = Clock::now())
            app_->read_line(std::chrono::duration_cast<Millis>(end - now));
    }

    void point(Point p) {
        const auto w = x_->geometry(main_);
        x_->move_pointer(w->x + p.x, w->y + p.y);
    }
    static Point onSlider(int i, int along) {
        const Rect r = sliderRect(i);
        return {r.x + along, r.y + kSliderMiddle};
    }

    // The lines since `from` that are exactly `line`.
    long count(std::size_t from, const std::string& line) const {
        return std::count(app_->lines().begin() + static_cast<long>(from), app_->lines().end(),
                          line);
    }
    long countPrefixed(std::size_t from, const std::string& prefix) const {
        return std::count_if(app_->lines().begin() + static_cast<long>(from), app_->lines().end(),
                             [&](const std::string& l) { return l.starts_with(prefix); });
    }
};

class Modes : public SceneTest, public ::testing::WithParamInterface<const char*> {};

// freeglut leaves current the window whose handler ran last; the scene's
// idle glutPostRedisplay() goes on redrawing the scene whatever the pointer
// does over the sliders.
TEST_P(Modes, TheSceneKeepsDrawingWhileThePointerDragsAndHovers) {
    launch({GetParam()});
    if (HasFatalFailure()) return;
    const int dragged = 5;
    const int knob = knobForValue(0.5f, kSliderLength);
    point(onSlider(dragged, knob));
    x_->press(1);
    for (int step = 1; step <= 10; ++step) {
        point(onSlider(dragged, knob + 4 * step));
        ASSERT_TRUE(framesAdvance(3)) << "no frames while dragging, step " << step;
    }
    x_->release(1);
    for (int i = 10; i < 40; i += 3) {
        point(onSlider(i, knob - 30));
        ASSERT_TRUE(framesAdvance(3)) << "no frames while hovering slider " << i;
        point(onSlider(i, knob));
        ASSERT_TRUE(framesAdvance(3)) << "no frames with the pointer on the knob of " << i;
    }
    // Resting over a slider, it draws on.
    ASSERT_TRUE(framesAdvance(30));
}

// Held over a slider with its keys on and let go off it; later held over the
// window and let go over that slider: the program hears the second release.
TEST_P(Modes, AKeyTheProgramSawPressedIsReleasedForIt) {
    launch({GetParam()});
    if (HasFatalFailure()) return;
    const std::string press = "special " + std::to_string(kGlutRight) + " parent";
    const std::string release = "special up " + std::to_string(kGlutRight) + " parent";
    point(onSlider(kKeyed, 150));
    x_->press_key(XK_Right);
    ASSERT_TRUE(app_->wait_for_line([](const std::string& l) { return l.starts_with("keyed "); },
                                    kSettleTimeout))
        << "the slider did not take its key";
    point(kClear);
    x_->release_key(XK_Right);
    ASSERT_TRUE(app_->wait_for_line(release, kSettleTimeout));

    point(kClear);
    x_->press_key(XK_Right);
    ASSERT_TRUE(app_->wait_for_line(press, kSettleTimeout));
    point(onSlider(kKeyed, 150));
    x_->release_key(XK_Right);
    ASSERT_TRUE(app_->wait_for_line(release, kSettleTimeout)) << "the release never came";
    readFor(kQuiet);
    // Whatever the server's repeats did meanwhile, the last word is a release.
    std::optional<std::string> last;
    for (const std::string& l : app_->lines()) {
        if (l == press || l == release) last = l;
    }
    EXPECT_EQ(last, release) << joined(app_->lines());
}

INSTANTIATE_TEST_SUITE_P(Sliders, Modes, ::testing::Values("panel", "windows"),
                         [](const auto& param) { return std::string(param.param); });

struct RepeatCase {
    const char* mode;
    const char* setting;
    bool ownRepeats;  // the slider's own held key repeats
};

void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.mode << " " << c.setting; }

class Repeats : public SceneTest, public ::testing::WithParamInterface<RepeatCase> {};

// A key held 1.4 s arrives as one press and one release, over the window and
// over a slider alike; the slider's own held key still moves its knob at
// each repeat.
TEST_P(Repeats, AHeldForwardedKeyArrivesOnceAsOverTheWindow) {
    launch({GetParam().mode, GetParam().setting});
    if (HasFatalFailure()) return;
    x_->set_key_repeat(kRepeatDelay, kRepeatInterval);
    const std::string press = "special " + std::to_string(kGlutF5) + " parent";
    const std::string release = "special up " + std::to_string(kGlutF5) + " parent";
    const struct {
        const char* what;
        Point at;
    } spots[] = {{"the window", kClear},
                 {"a slider without keys", onSlider(1, 100)},
                 {"the slider with keys", onSlider(kKeyed, 100)}};
    for (const auto& spot : spots) {
        SCOPED_TRACE(spot.what);
        point(spot.at);
        readFor(50ms);
        const std::size_t from = app_->lines().size();
        x_->press_key(XK_F5);
        std::this_thread::sleep_for(kHeld);
        x_->release_key(XK_F5);
        ASSERT_TRUE(app_->wait_for_line(release, kSettleTimeout)) << joined(app_->lines());
        readFor(kQuiet);
        EXPECT_EQ(count(from, press), 1);
        EXPECT_EQ(count(from, release), 1);
    }
    // The slider's own key: its knob moves at each repeat, and the program
    // hears nothing of it.
    x_->set_key_repeat(kRepeatDelay, kOwnRepeatInterval);
    point(onSlider(kKeyed, 100));
    readFor(50ms);
    const std::size_t from = app_->lines().size();
    x_->press_key(XK_Right);
    std::this_thread::sleep_for(kHeld);
    x_->release_key(XK_Right);
    ASSERT_TRUE(app_->wait_for_line([](const std::string& l) { return l.starts_with("keyed "); },
                                    kSettleTimeout));
    readFor(kQuiet);
    if (GetParam().ownRepeats) {
        // 1.1 s of repeats 30 ms apart: far more than a press and a few.
        EXPECT_GE(countPrefixed(from, "keyed "), 10);
    }
    EXPECT_EQ(countPrefixed(from, "special " + std::to_string(kGlutRight)), 0);
    EXPECT_EQ(countPrefixed(from, "special up " + std::to_string(kGlutRight)), 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, Repeats,
                         ::testing::Values(RepeatCase{"windows", "ignore-repeat", true},
                                           RepeatCase{"panel", "ignore-repeat", true},
                                           // freeglut drops every window's repeats.
                                           RepeatCase{"panel", "repeat-off", false}),
                         [](const auto& param) {
                             std::string name =
                                 std::string(param.param.mode) + "_" + param.param.setting;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace e2e
