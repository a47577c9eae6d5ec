// SPDX-License-Identifier: MIT
#include "session.h"

#include <filesystem>
#include <stdexcept>
#include <thread>

namespace bench {

using namespace std::chrono_literals;

namespace {

constexpr int kStrip = 20;
constexpr int kPanel = 300;
constexpr int kStep = 7;

bool is_line_colour(e2e::Rgb c) { return c == e2e::kRed || c == e2e::kGreen; }

// The slider strip drawn, trough and knob, in the middle row of `row`.
bool slider_drawn(const e2e::Image& row) {
    return row.count(row.bounds(), e2e::is_colour(kTroughFace, 6)) >= 100 && knob_in_row(row);
}

// Lines in all four panels below the strip; read straight from the pixels,
// as this runs on every poll of a start-up.
bool panels_drawn(const e2e::Image& win) {
    if (win.width < 2 * kPanel || win.height < kStrip + 2 * kPanel) return false;
    for (int n = 0; n < 4; ++n) {
        const int x0 = (n % 2) * kPanel, y0 = kStrip + (n / 2) * kPanel;
        bool found = false;
        for (int y = y0; y < y0 + kPanel && !found; ++y) {
            const std::uint8_t* p =
                &win.rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(win.width) +
                          static_cast<std::size_t>(x0)) *
                         3];
            for (int i = 0; i < kPanel && !found; ++i, p += 3)
                found = is_line_colour({p[0], p[1], p[2]});
        }
        if (!found) return false;
    }
    return true;
}

e2e::Xvfb::Options xvfb_options() {
    e2e::Xvfb::Options o;
    o.width = 1024;
    o.height = 768;
    return o;
}

}  // namespace

int sweep(int p, int& direction, int lo, int hi) {
    p += direction * kStep;
    if (p > hi) {
        p = 2 * hi - p;
        direction = -1;
    } else if (p < lo) {
        p = 2 * lo - p;
        direction = 1;
    }
    return p;
}

Session::Session(const Subject& subject, const std::string& shim, const std::string& callgrind_out)
    : subject_(subject),
      xvfb_(xvfb_options()),
      x_(xvfb_.display()),
      dir_(e2e::make_temp_dir("tarsel-bench-")),
      counters_(dir_ + "/counters") {
    e2e::Process::Options opts;
    opts.env["DISPLAY"] = xvfb_.display();
    std::string path = subject.path;
    if (!callgrind_out.empty()) {
        // Instrumentation starts at the drag: a count zeroed mid-run leaves the
        // calls already under way with a count of 0, which callgrind_annotate
        // then books as the caller's own cost.
        opts.args = {"--tool=callgrind", "--instr-atstart=no",
                     "--callgrind-out-file=" + callgrind_out, subject.path};
        path = "valgrind";
    } else if (!shim.empty()) {
        opts.env["LD_PRELOAD"] = shim;
        opts.env["BENCH_COUNTERS"] = counters_.path();
    }
    spawned_ = Clock::now();
    app_ = std::make_unique<e2e::Process>(path, opts);
    feed_ = std::make_unique<LineFeed>(*app_);
}

Session::~Session() {
    if (app_ && app_->alive()) app_->terminate(2s);
    feed_.reset();
    app_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void Session::look_for_window() {
    if (!main_) {
        auto w = x_.find_window(subject_.title);
        if (w && x_.viewable(*w)) {
            main_ = *w;
            viewable_ = Clock::now();
        }
    }
    if (main_ && !window_.width) {
        if (auto g = x_.geometry(*main_)) window_ = *g;
    }
}

std::optional<double> Session::wait_first_frame(Millis timeout) {
    const auto deadline = spawned_ + timeout;
    while (Clock::now() < deadline) {
        look_for_window();
        if (window_.width) {
            // Both programs draw the slider after the scene: its row is the
            // cheap thing to poll, the whole window is checked once it is there.
            const auto asked = Clock::now();
            const e2e::Image row =
                x_.grab({window_.x + 10, window_.y + kStrip / 2, window_.width - 20, 1});
            const auto seen = Clock::now();
            if (slider_drawn(row)) {
                // The scene swaps before the slider, so panels complete now were
                // complete when the row was read: that read dates the frame.
                const e2e::Image img = x_.grab(window_);
                grab_ms_.push_back(ms_between(asked, Clock::now()));
                if (panels_drawn(img)) return ms_between(spawned_, seen);
            }
            last_incomplete_ = asked;
        }
        if (!app_->alive()) return std::nullopt;
        std::this_thread::sleep_for(500us);
    }
    return std::nullopt;
}

bool Session::find_slider() {
    for (auto c : x_.children(*main_)) {
        if (!x_.viewable(c)) continue;
        if (auto g = x_.geometry(c)) {
            slider_ = *g;
            return true;
        }
    }
    return false;
}

void Session::settle(Millis quiet, Millis timeout) {
    const auto deadline = Clock::now() + timeout;
    auto last = counters_.read().activity() + feed_->size();
    auto since = Clock::now();
    while (Clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
        const auto now_activity = counters_.read().activity() + feed_->size();
        if (now_activity != last) {
            last = now_activity;
            since = Clock::now();
        } else if (Clock::now() - since >= quiet) {
            return;
        }
    }
}

ProcSample Session::proc() {
    auto s = sample_proc(app_->pid());
    if (!s) throw std::runtime_error(subject_.label + " is gone");
    return *s;
}

std::optional<Clock::time_point> Session::wait_knob(int want, Millis timeout) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        auto k = knob();
        if (k && *k == want) return Clock::now();
        std::this_thread::sleep_for(kPollGap);
    }
    return std::nullopt;
}

}  // namespace bench
