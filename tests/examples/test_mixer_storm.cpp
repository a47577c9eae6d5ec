// SPDX-License-Identifier: MIT
// A storm of random input at wexo-mixer on a private Xvfb: pointer moves,
// presses, holds, the wheel and keys over its 48 sliders in one panel, and
// resizes of the window from 1x1 to 2000x2000. Afterwards the mixer must be
// alive and exact, the same round of keys over its sliders done again must
// take no more memory, and every line it printed must be whole, well formed
// and in its control's range.
//
// The seed is printed; TARSEL_STORM_SEED=N replays a storm and
// TARSEL_STORM_EVENTS sets its length (default 10000).
#include <X11/keysym.h>

#include <algorithm>
#include <iostream>
#include <regex>
#include <thread>

#include "mixer_fixture.h"
#include "storm_support.h"

namespace e2e::mixer {
namespace {

constexpr int kMaxSide = 2000;
// Rounds of keys over every slider after the storm, and how far the last may
// take the resident size past every round but the first. The resident size
// climbs over the first few rounds and then holds (the GL driver's caches
// filling), and jumps by a 1 MiB chunk of its buffers now and then; a leak
// keeps climbing. memcheck (scripts/memcheck.sh) looks for leaks themselves.
constexpr int kRounds = 8;
constexpr long kRssSlackKiB = 2048;
// Longer than the first repeat's 500 ms.
constexpr Millis kQuiet = 800ms;
constexpr auto kStormBudget = std::chrono::seconds(45);

const std::regex kControlLine(R"((gain|pan|fader) (\d+) (-?[0-9.e+-]+))");
const std::regex kReshapeLine(R"(reshape (\d+) (\d+))");

bool isReport(const std::string& line) {
    return line == "reset" || std::regex_match(line, kControlLine) ||
           std::regex_match(line, kReshapeLine);
}

// The keys the sliders take, and the mixer's own.
constexpr unsigned long kKeys[] = {XK_Left,      XK_Right, XK_Up,  XK_Down, XK_Page_Up,
                                   XK_Page_Down, XK_Home,  XK_End, XK_r,    XK_x};

class MixerStorm : public StormTest {
protected:
    void SetUp() override {
        launch(mixer_path(), "Mixer", {kWidth, kHeight});
        if (HasFatalFailure()) return;
        ASSERT_TRUE(laid_out(kWidth, kHeight));
        origin_ = *x_->geometry(main_);
    }

    std::string reshape_text(int width, int height) const override {
        return mixer::reshape_text(width, height);
    }

    // The panel laid out for the size and drawn with knobs.
    ::testing::AssertionResult laid_out(int width, int height) override {
        const Rect want = panel_in_window(width, height);
        const bool ok = poll_until(
            [&] {
                const auto kids = x_->children(main_);
                if (kids.size() != 1 || x_->geometry_in_parent(kids[0]) != want) return false;
                const auto img = x_->grab(kids[0]);
                return img && img->any(img->bounds(), any_knob);
            },
            kSettleTimeout);
        if (ok) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no panel drawn at " << want;
    }

    // Well formed, a channel of the 16, a value in its control's range, and
    // each reshape a size asked for, in the order asked.
    void check_line(const std::string& line) override {
        std::smatch m;
        if (std::regex_match(line, m, kReshapeLine)) {
            check_reshape({std::stoi(m[1]), std::stoi(m[2])}, line);
            return;
        }
        if (line == "reset") return;
        ASSERT_TRUE(std::regex_match(line, m, kControlLine))
            << "not a mixer line: '" << line << "'";
        const int channel = std::stoi(m[2]);
        EXPECT_TRUE(channel >= 1 && channel <= kChannels) << line;
        const std::string name = m[1];
        const double v = std::stod(m[3]);
        for (Control c : kControls) {
            if (name != kSettings[c].name) continue;
            const SliderRange& r = kSettings[c].range;
            EXPECT_TRUE(v >= r.min && v <= r.max) << line;
            // On one of its whole steps, as printed.
            const double k = (v - r.min) / (r.max - r.min) * (r.steps - 1);
            EXPECT_NEAR(k, std::round(k), 1e-3) << line << " is off its steps";
        }
    }

    // `r`, then over each slider a key up and one down, each giving its line:
    // from the start, none is at an end.
    void every_slider_up_and_down() {
        const auto panel = x_->geometry(x_->children(main_).at(0));
        ASSERT_TRUE(panel);
        x_->move_pointer(origin_.x + 3, origin_.y + 3);
        x_->tap_key(XK_r);
        ASSERT_EQ(app_->nextLine(kSettleTimeout), "reset");
        for (int ch = 0; ch < kChannels; ++ch)
            for (Control c : kControls) {
                const Rect r = control_in_panel(ch, c, kHeight - 2 * kMargin);
                x_->move_pointer(panel->x + r.x + r.width / 2, panel->y + r.y + r.height - 3);
                const int start = kSettings[c].start;
                for (auto [key, to] : {std::pair<unsigned long, int>{XK_Up, start + 1},
                                       std::pair<unsigned long, int>{XK_Down, start}}) {
                    x_->tap_key(key);
                    ASSERT_EQ(app_->nextLine(kSettleTimeout), control_line(ch, c, to));
                }
            }
    }

    void storm(std::mt19937_64& rng, int events, int* sent, const Clock::time_point& deadline) {
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        for (; *sent < events && Clock::now() < deadline; ++*sent) {
            const int kind = pick(0, 99);
            const auto [w, h] = size_;
            if (kind < 55) {
                // Mostly over the window, where the panel lies; now and then anywhere.
                if (pick(0, 9) < 9)
                    x_->move_pointer(origin_.x + pick(0, w - 1), origin_.y + pick(0, h - 1));
                else
                    x_->move_pointer(pick(-50, 2250), pick(-50, 2250));
            } else if (kind < 80) {
                random_button(rng, 10);
            } else if (kind < 92) {
                x_->tap_key(kKeys[pick(0, static_cast<int>(std::size(kKeys)) - 1)]);
            } else if (kind < 97) {
                random_resize(rng, kMaxSide);
            } else {
                std::this_thread::sleep_for(Millis(pick(0, 3)));
            }
            if (*sent % 64 == 0) read_available();
        }
    }

    Rect origin_;
};

TEST_F(MixerStorm, LeavesTheMixerAliveExactAndNoBigger) {
    const std::uint64_t seed = stormSeed();
    const int events = stormEvents();
    std::mt19937_64 rng = seeded("mixer storm", seed, events);
    SCOPED_TRACE("TARSEL_STORM_SEED=" + std::to_string(seed));
    const auto deadline = Clock::now() + kStormBudget;

    int sent = 0;
    storm(rng, events, &sent, deadline);
    release_all();
    ASSERT_TRUE(settle_at(kWidth, kHeight)) << "after " << sent << " events";
    for (const std::string& line : app_->linesUntilQuiet(kQuiet)) check_line(line);
    ASSERT_TRUE(app_->alive()) << "died in the storm";
    EXPECT_GE(sent, std::min(events, 5000)) << "the storm ran out of time early";

    // Exact afterwards, and the same work done again and again does not grow
    // the program: the reset, and a key up and down on each of the 48
    // sliders with the lines of a fresh start, in rounds.
    std::vector<long> resident;
    for (int round = 0; round < kRounds; ++round) {
        ASSERT_NO_FATAL_FAILURE(every_slider_up_and_down());
        resident.push_back(rssKiB(app_->pid()));
    }
    std::cout << sent << " events; resident after each round of keys (KiB):";
    for (long kib : resident) std::cout << " " << kib;
    std::cout << std::endl;
    const long highest = *std::max_element(resident.begin() + 1, resident.end() - 1);
    EXPECT_LE(resident.back() - highest, kRssSlackKiB)
        << "the last round of keys took the resident size to " << resident.back()
        << " KiB, past the " << highest << " KiB of the rounds before it";

    // Nothing more: no repeat or key left running.
    EXPECT_TRUE(app_->linesUntilQuiet(kQuiet).empty());

    ASSERT_EQ(kill(app_->pid(), SIGTERM), 0);
    const auto status = app_->waitExit(kSettleTimeout);
    app_->readToEnd(kSettleTimeout);
    ASSERT_TRUE(status) << "still running after SIGTERM";
    EXPECT_TRUE(allWholeLines(app_->bytes(), isReport));
}

}  // namespace
}  // namespace e2e::mixer
