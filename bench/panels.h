// SPDX-License-Identifier: MIT
// What many sliders cost in one panel against as many slider windows:
// memory and start-up for each count, CPU per drag event on a slider in a
// panel of 100 against a lone slider window, and an idle panel of 100.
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
};

// One start of the client: resident size once every window has drawn, and
// the times it reports.
struct CostRun {
    long rss_kb = 0;
    double create_ms = 0;  // the creation calls
    double frames_ms = 0;  // first creation -> every window's first frame
    int threads = 0;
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
};

struct PanelIdle {
    int sliders = 0;
    double idle_s = 0;
    double cpu_sched_ms = 0, cpu_stat_ms = 0;
    Counts counts;
};

struct PanelCosts {
    std::vector<CountCost> costs;
    // A slider in a panel of drag_in, the same slider alone in a panel of the
    // same size (the cost of the panel's area, without the other sliders),
    // and a lone slider window.
    std::optional<PanelDrag> drag_panel, drag_alone, drag_window;
    std::optional<PanelIdle> idle;
    // A panel of text_in sliders without text, and with the value in a
    // format on every one.
    std::optional<CountCost> text_without, text_with;
    std::vector<std::string> problems;
};

// Parses the client's `ready CREATE_MS FRAMES_MS` line.
std::optional<CostRun> parse_ready(const std::string& line);

PanelCosts run_panel_costs(const PanelSettings& s);

// The medians over a count's runs; nullopt without runs.
std::optional<double> median_rss_kb(const CountCost& c);
std::optional<double> median_frames_ms(const CountCost& c);
const CountCost* find_cost(const PanelCosts& p, int n, bool panel);

}  // namespace bench
