// SPDX-License-Identifier: MIT
// What many sliders cost in one panel against as many slider windows:
// memory and start-up for each count, CPU per drag event on a slider in a
// panel of 100 against a lone slider window, the X server's CPU per drag
// event in a large panel against a slider window, and an idle panel of 100.
// And how one panel scales to tens of thousands: creating, setting and
// destroying per slider, and a drag and a hover with 1000 in view.
// The client is many_sliders.c, each run on a fresh Xvfb.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"

namespace bench {

struct PanelSettings {
    std::string client;  // many_sliders
    std::string shim;    // counts redraws and timers in the drag and idle runs
    std::vector<int> counts{1, 10, 100, 500};
    std::vector<int> window_counts{1, 10, 100, 500};  // the slider windows' counts
    int runs = 5;                                     // per count and kind; medians kept
    int text_in = 1000;  // sliders of the panel measured with and without text
    int drag_in = 100;   // sliders of the panel dragged in
    int drag_events = 500;
    Millis pace{5};
    double idle_s = 10;
    // The X server's CPU per drag motion: the slider in a panel of this
    // size, against a slider window of the slider's size.
    int server_width = 800, server_height = 600;
    int server_events = 2000;
    // The scale series: sliders in one panel, 1000 of them in view.
    std::vector<int> scale_counts{3000, 10000, 30000};
    int scale_runs = 3;          // churn runs per count; medians kept
    int scale_reference = 1000;  // the panel the drag and hover compare with
    int hover_moves = 300;
};

// One start of the client: resident size once every window has drawn, and
// the times it reports.
struct CostRun {
    long rss_kb = 0;
    double create_ms = 0;  // the creation calls
    double frames_ms = 0;  // first creation -> every window's first frame
    int threads = 0;
    long server_growth_kb = 0;  // the X server's VmRSS, from before the client to then
};

struct CountCost {
    int n = 0;
    bool panel = false;
    std::vector<CostRun> runs;
};

struct PanelDrag {
    int sliders = 0;  // in the program
    bool panel = false;
    int sent = 0, reached = 0;
    double cpu_sched_ms = 0;
    Counts counts;
    double server_ms = 0;  // the X server's utime + stime, from /proc/PID/stat
};

struct PanelIdle {
    int sliders = 0;
    double idle_s = 0;
    double cpu_sched_ms = 0, cpu_stat_ms = 0;
    Counts counts;
};

// One run of `many_sliders scale N churn`: the main thread's CPU.
struct ScaleRun {
    double create_ms = 0, set_ms = 0, destroy_ms = 0;
};

struct ScaleCost {
    int n = 0;
    std::vector<ScaleRun> runs;
};

struct PanelHover {
    int sliders = 0;
    int moves = 0;
    double cpu_sched_ms = 0;
    Counts counts;
};

struct PanelCosts {
    std::vector<CountCost> costs;
    // A slider in a panel of drag_in, the same slider alone in a panel of the
    // same size (the cost of the panel's area, without the other sliders),
    // and a lone slider window.
    std::optional<PanelDrag> drag_panel, drag_alone, drag_window;
    // The X server's share: a slider in a panel of server_width x
    // server_height, and a slider window of the slider's size.
    std::optional<PanelDrag> server_panel, server_window;
    std::optional<PanelIdle> idle;
    // The scale series, and a drag and a hover in a panel of each count,
    // the reference's first.
    std::vector<ScaleCost> scale;
    std::vector<PanelDrag> scale_drags;
    std::vector<PanelHover> scale_hovers;
    // A panel of text_in sliders without text, and with the value in a
    // format on every one.
    std::optional<CountCost> text_without, text_with;
    std::vector<std::string> problems;
};

// Parses the client's `ready CREATE_MS FRAMES_MS` line.
std::optional<CostRun> parse_ready(const std::string& line);
// The figure of a scale line `WORD MS`, as `created 12.5`.
std::optional<double> parse_scale_line(const std::string& line, const std::string& word);

PanelCosts run_panel_costs(const PanelSettings& s);

// The medians over a count's runs; nullopt without runs.
std::optional<double> median_rss_kb(const CountCost& c);
std::optional<double> median_frames_ms(const CountCost& c);
const CountCost* find_cost(const PanelCosts& p, int n, bool panel);
// The X server's growth per slider added from 1 to `n` of either kind, from
// the medians; nullopt where either count has no runs.
std::optional<double> server_kb_per_slider(const PanelCosts& p, bool panel, int n);
// Per slider, the median over a count's runs, in ms.
std::optional<double> median_per_slider(const ScaleCost& c, double ScaleRun::*figure);
const ScaleCost* find_scale(const PanelCosts& p, int n);
const PanelDrag* find_scale_drag(const PanelCosts& p, int n);
const PanelHover* find_scale_hover(const PanelCosts& p, int n);

}  // namespace bench
