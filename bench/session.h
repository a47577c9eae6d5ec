// SPDX-License-Identifier: MIT
// One program under measurement: its own Xvfb, the program with the counting
// shim (or under callgrind), its report lines, and where its windows are.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"

namespace bench {

struct Subject {
    std::string label;  // for the table
    std::string path;
    std::string title;  // its main window's name
};

// The drags sweep between these x in window coordinates, the hover over the
// whole slider.
inline constexpr int kDragLowX = 100;
inline constexpr int kDragHighX = 480;

// Between screen grabs while waiting for a change: fine enough for the figures,
// and it leaves the X server and a small machine's cores to the program.
inline constexpr auto kPollGap = std::chrono::microseconds(200);

// The next place of a sweep between lo and hi, turning at either end; its odd
// steps never land twice on one place, so every move makes a MotionNotify.
int sweep(int p, int& direction, int lo, int hi);

class Session {
public:
    // With `callgrind_out` set, the program runs under callgrind, writing
    // there, and without the shim.
    Session(const Subject& subject, const std::string& shim, const std::string& callgrind_out = "");
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Polls the screen from the spawn on; the time to the first complete frame.
    std::optional<double> wait_first_frame(Millis timeout);
    bool find_slider();
    // Until neither the counters nor the output have moved for `quiet`.
    void settle(Millis quiet, Millis timeout = Millis(10000));
    ProcSample proc();

    int knob_x(int knob) const { return slider_.x + knob; }
    int mid_y() const { return slider_.y + slider_.height / 2; }
    std::optional<int> knob() { return knob_on_screen(x_, slider_); }
    // Waits for the knob to show at `want`; the time it was first seen.
    std::optional<Clock::time_point> wait_knob(int want, Millis timeout);
    // The drag's sweep in slider coordinates.
    int drag_low() const { return kDragLowX - (slider_.x - window_.x); }
    int drag_high() const { return kDragHighX - (slider_.x - window_.x); }

    const Subject& subject_;
    e2e::Xvfb xvfb_;
    e2e::XSession x_;
    std::string dir_;
    CounterFile counters_;
    Clock::time_point spawned_;
    std::optional<Clock::time_point> viewable_, last_incomplete_;
    std::vector<double> grab_ms_;
    std::unique_ptr<e2e::Process> app_;
    std::unique_ptr<LineFeed> feed_;
    std::optional<e2e::WindowId> main_;
    e2e::Rect window_, slider_;

private:
    void look_for_window();
};

}  // namespace bench
