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
// take the resident size past every round but the first.
constexpr int kRounds = 6;
constexpr long kRssSlackKiB = 256;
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

class MixerStorm : public ::testing::Test {
protected:
    void SetUp() override {
        xvfb_ = std::make_unique<Xvfb>();
        x_ = std::make_unique<XSession>(xvfb_->display());
        app_ = std::make_unique<RawProgram>(mixer_path(), xvfb_->display());
        auto w = x_->wait_for_window("Mixer", kStartTimeout);
        ASSERT_TRUE(w) << "no window\n" << app_->report();
        main_ = *w;
        ASSERT_EQ(app_->nextLine(kStartTimeout), reshape_text(kWidth, kHeight)) << app_->report();
        requested_.push_back({kWidth, kHeight});
        ASSERT_TRUE(settle_panel(kWidth, kHeight));
        origin_ = *x_->geometry(main_);
    }

    void TearDown() override {
        if (HasFailure() && app_) std::cerr << app_->report() << "\n";
    }

    // The panel laid out for the size and drawn with knobs.
    ::testing::AssertionResult settle_panel(int width, int height) {
        const Rect want = panel_in_window(width, height);
        WindowId panel = 0;
        const bool ok = poll_until(
            [&] {
                const auto kids = x_->children(main_);
                if (kids.size() != 1 || x_->geometry_in_parent(kids[0]) != want) return false;
                panel = kids[0];
                const auto img = x_->grab(panel);
                return img && img->any(img->bounds(), any_knob);
            },
            kSettleTimeout);
        if (ok) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no panel drawn at " << want;
    }

    ::testing::AssertionResult settle_at(int width, int height) {
        if (size_ == std::pair{width, height}) {
            auto r = resize_and_wait(width, height - 1);
            if (!r) return r;
        }
        auto r = resize_and_wait(width, height);
        if (!r) return r;
        return settle_panel(width, height);
    }

    ::testing::AssertionResult resize_and_wait(int width, int height) {
        resize(width, height);
        const std::string want = reshape_text(width, height);
        const auto deadline = Clock::now() + kSettleTimeout * 2;
        while (Clock::now() < deadline) {
            const auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now());
            auto line = app_->nextLine(std::max(left, 0ms));
            if (!line) break;
            check_line(*line);
            if (*line == want) return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "no '" << want << "'; mixer " << (app_->alive() ? "alive" : "dead");
    }

    void resize(int width, int height) {
        x_->resize(main_, width, height);
        size_ = {width, height};
        requested_.push_back(size_);
    }

    // Well formed, a channel of the 16, a value in its control's range, and
    // each reshape a size asked for, in the order asked.
    void check_line(const std::string& line) {
        std::smatch m;
        if (std::regex_match(line, m, kReshapeLine)) {
            const std::pair size{std::stoi(m[1]), std::stoi(m[2])};
            while (matched_ < requested_.size() && requested_[matched_] != size) ++matched_;
            EXPECT_LT(matched_, requested_.size()) << "'" << line << "' is no size asked for";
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

    void read_available() {
        while (auto line = app_->nextLine(0ms)) check_line(*line);
    }

    // Over each slider, a key up and one down, each giving its line, then `r`.
    void every_slider_up_and_down() {
        const auto panel = x_->geometry(x_->children(main_).at(0));
        ASSERT_TRUE(panel);
        for (int ch = 0; ch < kChannels; ++ch)
            for (Control c : kControls) {
                const Rect r = control_in_panel(ch, c, kHeight - 2 * kMargin);
                x_->move_pointer(panel->x + r.x + r.width / 2, panel->y + r.y + r.height - 3);
                for (unsigned long key : {XK_Up, XK_Down}) {
                    x_->tap_key(key);
                    const auto line = app_->nextLine(kSettleTimeout);
                    ASSERT_TRUE(line) << "no line for a key on channel " << ch + 1;
                    check_line(*line);
                }
            }
        x_->tap_key(XK_r);
        ASSERT_EQ(app_->nextLine(kSettleTimeout), "reset");
    }

    void release_all() {
        for (int b = 1; b <= 3; ++b) {
            if (down_[b]) x_->release(b);
            down_[b] = false;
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
                const int b = pick(1, 5);
                if (b >= 4) {
                    x_->click(b);
                } else if (down_[b]) {
                    x_->release(b);
                    down_[b] = false;
                } else {
                    x_->press(b);
                    down_[b] = true;
                    if (holds_ < 10 && pick(0, 40) == 0) {
                        ++holds_;
                        std::this_thread::sleep_for(Millis(pick(450, 700)));
                    }
                }
            } else if (kind < 92) {
                x_->tap_key(kKeys[pick(0, static_cast<int>(std::size(kKeys)) - 1)]);
            } else if (kind < 97) {
                const bool tiny = pick(0, 3) == 0;
                resize(tiny ? pick(1, 80) : pick(1, kMaxSide),
                       tiny ? pick(1, 80) : pick(1, kMaxSide));
            } else {
                std::this_thread::sleep_for(Millis(pick(0, 3)));
            }
            if (*sent % 64 == 0) read_available();
        }
    }

    std::unique_ptr<Xvfb> xvfb_;
    std::unique_ptr<XSession> x_;
    std::unique_ptr<RawProgram> app_;
    WindowId main_ = 0;
    Rect origin_;
    std::pair<int, int> size_{kWidth, kHeight};
    std::vector<std::pair<int, int>> requested_;
    std::size_t matched_ = 0;
    bool down_[4] = {};
    int holds_ = 0;
};

TEST_F(MixerStorm, LeavesTheMixerAliveExactAndNoBigger) {
    const std::uint64_t seed = stormSeed();
    const int events = stormEvents();
    std::cout << "mixer storm seed " << seed << " (TARSEL_STORM_SEED=" << seed << " replays it), "
              << events << " events" << std::endl;
    RecordProperty("seed", std::to_string(seed));
    SCOPED_TRACE("TARSEL_STORM_SEED=" + std::to_string(seed));
    std::mt19937_64 rng(seed);
    const auto deadline = Clock::now() + kStormBudget;

    int sent = 0;
    storm(rng, events, &sent, deadline);
    release_all();
    ASSERT_TRUE(settle_at(kWidth, kHeight)) << "after " << sent << " events";
    for (const std::string& line : app_->linesUntilQuiet(kQuiet)) check_line(line);
    ASSERT_TRUE(app_->alive()) << "died in the storm";
    EXPECT_GE(sent, std::min(events, 5000)) << "the storm ran out of time early";

    // The same work done again and again does not grow the program: a key
    // up and down on each of the 48 sliders, and the reset, in rounds. The
    // driver's buffers move the resident size up and down by a megabyte or
    // so from round to round; a leak would climb past all of it.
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

    // Exact afterwards: `r` puts all back, and a key on each row's fader and
    // on a pan gives the position next to its start.
    x_->move_pointer(origin_.x + 3, origin_.y + 3);
    x_->tap_key(XK_r);
    EXPECT_EQ(app_->nextLine(kSettleTimeout), "reset");
    const auto panel = x_->geometry(x_->children(main_).at(0));
    ASSERT_TRUE(panel);
    struct Key {
        int channel;
        Control control;
        unsigned long keysym;
        int to;
    };
    for (const Key& k : {Key{0, kFader, XK_Up, kSettings[kFader].start + 1},
                         Key{13, kFader, XK_Down, kSettings[kFader].start - 1},
                         Key{6, kPan, XK_Left, kSettings[kPan].start - 1}}) {
        const Rect r = control_in_panel(k.channel, k.control, kHeight - 2 * kMargin);
        x_->move_pointer(panel->x + r.x + r.width / 2, panel->y + r.y + r.height - 3);
        x_->tap_key(k.keysym);
        EXPECT_EQ(app_->nextLine(kSettleTimeout), control_line(k.channel, k.control, k.to));
    }
    EXPECT_TRUE(app_->linesUntilQuiet(kQuiet).empty());

    ASSERT_EQ(kill(app_->pid(), SIGTERM), 0);
    const auto status = app_->waitExit(kSettleTimeout);
    app_->readToEnd(kSettleTimeout);
    ASSERT_TRUE(status) << "still running after SIGTERM";
    EXPECT_TRUE(allWholeLines(app_->bytes(), isReport));
}

}  // namespace
}  // namespace e2e::mixer
