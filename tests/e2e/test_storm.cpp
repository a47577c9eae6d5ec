// SPDX-License-Identifier: MIT
// Storms of random input at the real program on a private Xvfb: thousands of
// pointer moves, presses, holds and wheel clicks over the slider and the
// scene, and resizes of the window from 1x1 to 2000x2000. Afterwards the
// program must be alive, exact, no bigger than after the first thousand
// events, and its report lines whole and in order, up to and through its end.
//
// Random but replayable: the seed is printed, and TARSEL_STORM_SEED=N runs
// that storm again. TARSEL_STORM_EVENTS sets its length (default 10000).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

#include "slider_view.h"
#include "storm_support.h"
#include "tarsel_fixture.h"

// Last: Xlib's macros (None, Bool, Status...) stay out of the headers above.
#include <X11/Xlib.h>

namespace e2e {
namespace {

// The demo slider at 600 px: 580 long, knob travel 23..554.
constexpr int kLength = 580;
constexpr int kHighKnob = kLength - kKnobHighMargin;
constexpr int kMiddle = 10;
constexpr int kMaxSide = 2000;
// Resident size may grow this much from event 1000 to the end.
constexpr long kRssSlackKiB = 512;
// Longer than the first repeat's 500 ms: the quiet that proves no repeat runs.
constexpr Millis kQuiet = 800ms;
constexpr auto kStormBudget = std::chrono::seconds(45);

const std::regex kSliderLine(R"re(We got a "slider\((\d\.\d{6})\)" event)re");
const std::regex kReshapeLine(R"re(We got a "reshape\((\d+), (\d+)\)" event)re");

float valueOf(int knob) { return valueAt(knob, kLength); }

int paged(int knob, int direction) { return pagedKnob(knob, direction, kLength); }

// The knob a value line at 580 stands for; the printed six places pin it down.
int knobOf(const std::string& line) {
    std::smatch m;
    if (!std::regex_match(line, m, kSliderLine)) return -1;
    return kLowKnob + static_cast<int>(std::lround(std::stod(m[1]) * (kHighKnob - kLowKnob)));
}

bool isReport(const std::string& line) {
    return std::regex_match(line, kSliderLine) || std::regex_match(line, kReshapeLine);
}

class Storm : public StormTest {
protected:
    void SetUp() override {
        launch(tarsel_path(), "Tarsel", {600, 620});
        if (HasFatalFailure()) return;
        ASSERT_TRUE(poll_until([&] { return x_->children(main_).size() == 1; }, kSettleTimeout));
        slider_ = x_->children(main_)[0];
        // Events reach the slider once the scene is drawn.
        wait_for_scene();
    }

    void wait_for_scene() {
        poll_until(
            [&] {
                auto img = x_->grab(main_);
                return img && img->width == 600 && every_panel_has_lines(*img);
            },
            kSettleTimeout);
    }

    std::string reshape_text(int width, int height) const override {
        return reshape_line(width, height);
    }

    // The slider's own move and resize come after the reshape line.
    ::testing::AssertionResult laid_out(int width, int) override {
        const Rect want = slider_rect(width);
        if (x_->wait_for_geometry(slider_, want, kSettleTimeout, true) != want)
            return ::testing::AssertionFailure() << "slider not laid out at " << want;
        return ::testing::AssertionSuccess();
    }

    // Lines seen during the storm: well formed, values in [0, 1], and each
    // reshape a size asked for, in the order asked.
    void check_line(const std::string& line) override {
        std::smatch m;
        if (std::regex_match(line, m, kReshapeLine)) {
            check_reshape({std::stoi(m[1]), std::stoi(m[2])}, line);
            return;
        }
        ASSERT_TRUE(std::regex_match(line, m, kSliderLine))
            << "not a report line: '" << line << "'";
        const double v = std::stod(m[1]);
        EXPECT_TRUE(v >= 0.0 && v <= 1.0) << line;
    }

    // Slider coordinates: `p` along it, in the middle across, on the screen.
    Point on_slider(int p) const { return {kInitialWindow.x + 10 + p, kInitialWindow.y + kMiddle}; }

    // After a press beside the knob: its page's line and the first repeat's
    // arrive, so the repeat is under way.
    ::testing::AssertionResult repeatRuns() {
        for (const char* which : {"the press's line", "the first repeat's line"})
            if (!app_->nextLine(kSettleTimeout))
                return ::testing::AssertionFailure()
                       << "no " << which << " within " << kSettleTimeout.count() << " ms";
        return ::testing::AssertionSuccess();
    }

    // A quick press and release beside the knob, well inside 500 ms.
    std::vector<std::string> click_at(int p) {
        const Point at = on_slider(p);
        x_->move_pointer(at.x, at.y);
        x_->click(1);
        return app_->linesUntilQuiet(kQuiet);
    }

    void storm(std::mt19937_64& rng, int events, int* sent, const Clock::time_point& deadline) {
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        for (; *sent < events && Clock::now() < deadline; ++*sent) {
            const int kind = pick(0, 99);
            const auto [w, h] = size_;
            if (kind < 62) {
                // Mostly over the slider's strip, then the scene, then anywhere.
                const int where = pick(0, 9);
                int x, y;
                if (where < 5) {
                    x = kInitialWindow.x + pick(0, w - 1);
                    y = kInitialWindow.y + pick(0, std::min(h, 20) - 1);
                } else if (where < 9) {
                    x = kInitialWindow.x + pick(0, w - 1);
                    y = kInitialWindow.y + pick(0, h - 1);
                } else {
                    x = pick(-50, 2250);
                    y = pick(-50, 2250);
                }
                x_->move_pointer(x, y);
            } else if (kind < 90) {
                random_button(rng, 12);
            } else if (kind < 96) {
                random_resize(rng, kMaxSide);
            } else {
                std::this_thread::sleep_for(Millis(pick(0, 3)));
            }
            if (*sent % 64 == 0) read_available();
        }
    }

    WindowId slider_ = 0;
};

TEST_F(Storm, LeavesTheProgramAliveExactAndNoBigger) {
    const std::uint64_t seed = stormSeed();
    const int events = stormEvents();
    std::mt19937_64 rng = seeded("storm", seed, events);
    SCOPED_TRACE("TARSEL_STORM_SEED=" + std::to_string(seed));
    const auto deadline = Clock::now() + kStormBudget;

    // The first thousand, then the size the rest must stay within.
    int sent = 0;
    storm(rng, 1000, &sent, deadline);
    release_all();
    ASSERT_TRUE(settle_at(600, 620));
    app_->linesUntilQuiet(kQuiet);
    ASSERT_TRUE(app_->alive()) << "died within the first 1000 events";
    const long early = rssKiB(app_->pid());

    storm(rng, events, &sent, deadline);
    release_all();
    ASSERT_TRUE(settle_at(600, 620)) << "after " << sent << " events";
    for (const std::string& line : app_->linesUntilQuiet(kQuiet)) check_line(line);
    ASSERT_TRUE(app_->alive()) << "died in the storm";
    const long late = rssKiB(app_->pid());
    std::cout << sent << " events; resident " << early << " KiB after 1000, " << late
              << " KiB at the end" << std::endl;
    EXPECT_GE(sent, std::min(events, 5000)) << "the storm ran out of time early";
    EXPECT_LE(late - early, kRssSlackKiB) << "resident size grew from " << early << " KiB to "
                                          << late << " KiB over " << sent - 1000 << " events";

    // Two pages from a known knob: the first press, at the low end, gives the
    // knob; the next, at the high end, must be one page on from it.
    const auto first = click_at(1);
    ASSERT_EQ(first.size(), 1u) << "a press beside the knob gave " << first.size() << " lines";
    const int knob = knobOf(first[0]);
    ASSERT_GE(knob, kLowKnob) << first[0];
    ASSERT_EQ(first[0], sliderLine(valueOf(knob)));
    const auto up = click_at(kLength - 1);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0], sliderLine(valueOf(paged(knob, 1))));
    const auto down = click_at(1);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0], sliderLine(valueOf(paged(paged(knob, 1), -1))));

    // Ended by SIGTERM while a held button pages every 20 ms: what arrived
    // before and after the signal is whole lines, each one page on.
    const int from = paged(paged(knob, 1), -1);
    const int direction = from > (kLowKnob + kHighKnob) / 2 ? -1 : 1;
    const Point at = on_slider(direction > 0 ? kLength - 1 : 1);
    x_->move_pointer(at.x, at.y);
    const std::size_t before = app_->bytes().size();
    x_->press(1);
    ASSERT_TRUE(repeatRuns()) << app_->report();
    ASSERT_EQ(kill(app_->pid(), SIGTERM), 0);
    const auto status = app_->waitExit(kSettleTimeout);
    app_->readToEnd(kSettleTimeout);
    x_->release(1);
    ASSERT_TRUE(status) << "still running after SIGTERM";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM)
        << describe_wait_status(*status);
    ASSERT_TRUE(app_->eof());
    EXPECT_TRUE(allWholeLines(app_->bytes(), isReport));
    std::istringstream tail(app_->bytes().substr(before));
    std::string line;
    int expected = from;
    int count = 0;
    while (std::getline(tail, line)) {
        expected = paged(expected, direction);
        EXPECT_EQ(line, sliderLine(valueOf(expected))) << "line " << count << " after the press";
        ++count;
    }
    // The press and some repeats came out before the end.
    EXPECT_GE(count, 2);
}

// Closing the window, while a repeat prints or while all is still: the
// program ends, and every line it wrote is whole and in order. A window that
// another client destroys while the program is idle goes unnoticed until the
// program next touches it (GLUT reports no such event), so that case is not
// here.
struct CloseCase {
    const char* name;
    bool repeating;
    void (*close)(_XDisplay* dpy, WindowId main);
};

void deleteWindow(_XDisplay* dpy, WindowId main) {
    // What a window manager sends when the user closes the window.
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = main;
    ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, main, False, NoEventMask, &ev);
    XSync(dpy, False);
}

void destroyWindow(_XDisplay* dpy, WindowId main) {
    XDestroyWindow(dpy, main);
    XSync(dpy, False);
}

void killClient(_XDisplay* dpy, WindowId main) {
    XKillClient(dpy, main);
    XSync(dpy, False);
}

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class Closed : public Storm, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(Closed, EndsTheProgramWithWholeLines) {
    const CloseCase& c = GetParam();
    if (c.repeating) {
        const Point at = on_slider(kLength - 1);
        x_->move_pointer(at.x, at.y);
        x_->press(1);
        ASSERT_TRUE(repeatRuns()) << app_->report();
    } else {
        app_->linesUntilQuiet(300ms);
    }
    app_->pump(0ms);
    c.close(x_->raw(), main_);
    const auto status = app_->waitExit(kSettleTimeout);
    if (c.repeating) x_->release(1);
    ASSERT_TRUE(status) << "still running " << kSettleTimeout.count()
                        << " ms after its window was closed";
    std::cout << c.name << ": " << describe_wait_status(*status) << std::endl;
    EXPECT_TRUE(WIFEXITED(*status)) << describe_wait_status(*status);
    app_->readToEnd(kSettleTimeout);
    EXPECT_TRUE(app_->eof());
    EXPECT_TRUE(allWholeLines(app_->bytes(), isReport));
    // After the first reshape, the press and the repeats, one page each.
    std::istringstream in(app_->bytes());
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, reshape_line(600, 620));
    int expected = 288;  // value 0.5, which the first layout pass keeps
    int i = 0;
    while (std::getline(in, line)) {
        expected = paged(expected, 1);
        EXPECT_EQ(line, sliderLine(valueOf(expected))) << "line " << i;
        ++i;
    }
    if (c.repeating) EXPECT_GE(i, 2) << "no repeat before the close";
}

INSTANTIATE_TEST_SUITE_P(Ways, Closed,
                         ::testing::Values(CloseCase{"DeleteWhileRepeating", true, deleteWindow},
                                           CloseCase{"DeleteWhileIdle", false, deleteWindow},
                                           CloseCase{"DestroyWhileRepeating", true, destroyWindow},
                                           CloseCase{"KillClientWhileRepeating", true, killClient}),
                         [](const ::testing::TestParamInfo<CloseCase>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
}  // namespace e2e
