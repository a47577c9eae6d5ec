// SPDX-License-Identifier: MIT
// What the benchmark reads from a running program: /proc figures, the shim's
// counters, the report lines as they arrive, and the knob on the screen.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "counters.h"
#include "harness.h"

namespace bench {

using e2e::Clock;
using e2e::Millis;

double ms_between(Clock::time_point from, Clock::time_point to);

// ---- /proc ----------------------------------------------------------------

struct ProcSample {
    double cpu_stat_ms = 0;       // utime + stime from /proc/PID/stat, clock-tick resolution
    double cpu_sched_ms = 0;      // run time of every thread from schedstat, ns resolution
    long rss_kb = 0;              // VmRSS
    long rss_anon_kb = 0;         // of which anonymous (heap, stacks): what a leak grows
    long rss_file_kb = 0;         // of which file-backed (code, data of the libraries)
    long voluntary_switches = 0;  // all threads: each one is a sleep, so a wake-up follows
    int threads = 0;
};

// nullopt once the process is gone.
std::optional<ProcSample> sample_proc(pid_t pid);

// Resident kB by mapping, from /proc/PID/smaps: the file's path, or
// [heap], [stack] and the like; unnamed mappings by their size.
std::map<std::string, long> rss_by_mapping(pid_t pid);

// ---- the shim's counters ----------------------------------------------------

struct Counts {
    std::uint64_t scene_swaps = 0, slider_swaps = 0;
    std::uint64_t scene_displays = 0, slider_displays = 0;
    std::uint64_t scene_display_ns = 0, slider_display_ns = 0;
    std::uint64_t timers_set = 0, timers_fired = 0, timers_untracked = 0;
    std::uint64_t selects = 0, post_redisplays = 0;
    std::uint64_t mouse_events = 0, motion_events = 0, passive_events = 0;
    std::uint64_t make_currents = 0, make_current_ns = 0;

    Counts operator-(const Counts& earlier) const;
    std::uint64_t activity() const;  // changes whenever the program does anything we count
};

// Moments of the start-up, on the steady clock; unset until they happen.
struct StartupMarks {
    std::optional<Clock::time_point> loaded, first_scene_swap, first_slider_swap;
    // The first few swaps of each kind of window, in order.
    std::vector<Clock::time_point> scene_swaps, slider_swaps;
};

// The file the shim writes (see counters.h), mapped read-only.
class CounterFile {
public:
    explicit CounterFile(std::string path);
    ~CounterFile();
    CounterFile(const CounterFile&) = delete;
    CounterFile& operator=(const CounterFile&) = delete;

    const std::string& path() const { return path_; }
    // False until the shim in the program has set the file up.
    bool attached();
    // Top-level windows count as the scene, child windows as the slider.
    Counts read();
    StartupMarks startup();

private:
    std::string path_;
    const BenchCounters* map_ = nullptr;
};

// ---- report lines -----------------------------------------------------------

struct Line {
    Clock::time_point at;  // when it came off the pipe
    std::string text;
};

bool is_slider_line(const std::string& text);

// Reads the program's stdout on a thread of its own, so the pipe never fills
// and stalls the program, and stamps each line as it arrives. Nothing else may
// read from the Process while a feed runs.
class LineFeed {
public:
    explicit LineFeed(e2e::Process& process);
    ~LineFeed();
    LineFeed(const LineFeed&) = delete;
    LineFeed& operator=(const LineFeed&) = delete;

    std::size_t size();
    Line at(std::size_t index);
    bool ended();
    // Index of the first slider line at or after `from` arriving within `timeout`.
    std::optional<std::size_t> wait_slider_line(std::size_t from, Millis timeout);
    // Slider lines with index >= from.
    std::size_t count_slider_lines(std::size_t from);
    // Waits until at least `n` slider lines from `from` on, or `quiet` passes with
    // no line at all, or `timeout`; returns the count.
    std::size_t wait_slider_count(std::size_t from, std::size_t n, Millis quiet, Millis timeout);
    std::vector<std::string> texts();
    void stop();

private:
    void run();

    e2e::Process& process_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Line> lines_;
    bool ended_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// ---- the screen -------------------------------------------------------------

// The trough's face, which both programs paint.
inline constexpr e2e::Rgb kTroughFace{121, 77, 77};
// The knob's box starts this far before its centre.
inline constexpr int kKnobBefore = 20;

// Knob centre in slider pixels, from one row across the middle of the slider:
// the first run of 30 or more pixels that are not the trough's face, clear of
// the trough's own bevel.
std::optional<int> knob_in_row(const e2e::Image& row);

// Grabs the middle row of `slider` (screen coordinates) and finds the knob.
std::optional<int> knob_on_screen(const e2e::XSession& x, const e2e::Rect& slider);

// ---- input --------------------------------------------------------------------

// XTest events without the harness's round trip after each one.
void fake_motion(e2e::XSession& x, int screen_x, int screen_y);
void fake_button(e2e::XSession& x, int button, bool down);
void flush(e2e::XSession& x);

}  // namespace bench
