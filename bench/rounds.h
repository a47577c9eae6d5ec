// SPDX-License-Identifier: MIT
// The measurements the benchmark takes of a program, a round at a time.
#pragma once

#include <string>
#include <vector>

#include "session.h"

namespace bench {

struct Settings {
    int rounds = 5;
    int startups = 3;  // start-ups per round, the round's own included
    double idle_s = 10;
    int drag_events = 2000;
    int hover_moves = 300;
    int clicks = 8;
    Millis pace{5};  // between events of the paced drag and the hover
    std::string shim;
};

struct DragResult {
    int sent = 0;
    int delivered = 0;   // motion callbacks freeglut ran, by the shim's count
    int reached = 0;     // motion report lines: the report lines less the press's
    double send_ms = 0;  // first motion sent to the last one out of our hands
    double cpu_stat_ms = 0, cpu_sched_ms = 0;
    Counts counts;
    double line_after_ms = -1;    // last event sent -> last report line
    double screen_after_ms = -1;  // last event sent -> the last position on the screen
};

struct RoundResult {
    std::vector<std::string> problems;  // the benchmark could not measure something
    // Spawn -> first complete frame polled from the screen, and the moments the
    // shim saw: its own loading (the program's code about to run) and the
    // first swap of each window.
    std::vector<double> startup_ms, loaded_ms, first_scene_swap_ms, first_slider_swap_ms;
    // Spawn -> the window seen viewable, -> the last poll that saw an incomplete
    // frame, and -> each of the first few swaps.
    std::vector<double> viewable_ms, last_incomplete_ms;
    std::vector<std::vector<double>> scene_swap_ms, slider_swap_ms;
    std::vector<double> grab_ms;  // one poll of the start-up: a window-sized grab
    std::vector<double> click_line_ms, click_screen_ms;
    DragResult flood, paced;
    int hover_moves = 0;
    double hover_cpu_stat_ms = 0, hover_cpu_sched_ms = 0;
    Counts hover_counts;
    double idle_s = 0;
    double idle_cpu_stat_ms = 0, idle_cpu_sched_ms = 0;
    Counts idle_counts;
    long idle_switches = 0;
    // After start-up, the fast drag, the paced drag, and a shorter paced drag
    // repeated once the program is warm.
    ProcSample mem_start, mem_drag, mem_second_drag, mem_repeat;
    // Mappings whose resident size changed from after start-up to after the
    // fast drag, in kB.
    std::vector<std::pair<std::string, long>> mem_changes;
};

// A start-up alone, on a fresh Xvfb; adds to r's start-up figures.
void run_startup(const Subject& subject, const Settings& settings, RoundResult& r);

// Start-up, idle, clicks, both drags, hover: one fresh Xvfb and program.
void run_round(const Subject& subject, const Settings& settings, RoundResult& r);

}  // namespace bench
