// SPDX-License-Identifier: MIT
// One program under measurement on its own Xvfb, and the measurements the
// benchmark takes of it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"

namespace bench {

struct Subject {
    std::string label;  // for the table
    std::string path;
    std::string title;  // its main window's name
};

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

struct CallgrindSplit {
    std::vector<std::string> problems;
    int events = 0;
    unsigned long long total_ir = 0, own_ir = 0;  // summed over the functions
    unsigned long long program_total_ir = 0;      // callgrind_annotate's PROGRAM TOTALS
    std::vector<std::pair<std::string, unsigned long long>> by_object;      // largest first
    std::vector<std::pair<std::string, unsigned long long>> own_functions;  // largest first
};

// One scripted drag of `events` motions under callgrind, counting from the
// press to the last frame only.
// The dump is copied to `keep` unless that is empty.
CallgrindSplit run_callgrind(const Subject& subject, int events, const std::string& keep);

// Our own code: the program's binary and libwexo.
bool is_own_object(const std::string& object, const std::string& program_path);

// Sums the exclusive counts of callgrind_annotate's function table by object
// file. Its lines look like
//   "1,234 (12.34%)  file.c:function [/path/object.so]"
// and leave the object out on a function's inlined parts.
void split_annotation(const std::vector<std::string>& lines, const std::string& program_path,
                      CallgrindSplit& split);

}  // namespace bench
