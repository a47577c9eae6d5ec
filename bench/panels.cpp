// SPDX-License-Identifier: MIT
#include "panels.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "figures.h"
#include "session.h"

namespace bench {

using namespace std::chrono_literals;

namespace {

// 500 slider windows take seconds to start on a loaded machine.
constexpr Millis kReadyTimeout = 180s;

// The first slider, which the drags use: as many_sliders.c places it.
constexpr e2e::Rect kFirstSlider{10, 10, 180, 20};
// Knob centres the drag sweeps between, inside the travel of 23..154.
constexpr int kSweepLow = 30, kSweepHigh = 150;

e2e::Xvfb::Options xvfb_options() {
    e2e::Xvfb::Options o;
    // The client's window, 2020 x 1120 and up to 4020 wide for 1000 sliders,
    // whole on the screen: a slider window off the screen would never be
    // exposed and never draw.
    o.width = 4100;
    o.height = 1300;
    return o;
}

// The client on its own Xvfb, with its lines read as they come.
struct Run {
    Run(const PanelSettings& s, bool panel, int n, bool counted, bool text = false)
        : xvfb(xvfb_options()),
          x(xvfb.display()),
          dir(e2e::make_temp_dir("tarsel-panels-")),
          counters(dir + "/counters") {
        e2e::Process::Options opts;
        opts.env["DISPLAY"] = xvfb.display();
        opts.args = {panel ? "panel" : "windows", std::to_string(n)};
        if (text) opts.args.emplace_back("text");
        if (counted) {
            opts.env["LD_PRELOAD"] = s.shim;
            opts.env["BENCH_COUNTERS"] = counters.path();
        }
        app = std::make_unique<e2e::Process>(s.client, opts);
        feed = std::make_unique<LineFeed>(*app);
    }
    ~Run() {
        if (app && app->alive()) app->terminate(2s);
        feed.reset();
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // The ready line's figures, once every window has drawn.
    std::optional<CostRun> ready() {
        const auto deadline = Clock::now() + kReadyTimeout;
        std::size_t seen = 0;
        while (Clock::now() < deadline) {
            for (; seen < feed->size(); ++seen)
                if (auto r = parse_ready(feed->at(seen).text)) return r;
            if (feed->ended() || !app->alive()) return std::nullopt;
            std::this_thread::sleep_for(5ms);
        }
        return std::nullopt;
    }

    std::string why() { return app->alive() ? "no ready line" : app->report(); }

    e2e::Xvfb xvfb;
    e2e::XSession x;
    std::string dir;
    CounterFile counters;
    std::unique_ptr<e2e::Process> app;
    std::unique_ptr<LineFeed> feed;
};

CountCost measure_starts(const PanelSettings& s, bool panel, int n, bool text, PanelCosts& out) {
    CountCost c;
    c.n = n;
    c.panel = panel;
    for (int i = 0; i < s.runs; ++i) {
        std::cerr << "  " << n << (panel ? " in a panel" : " slider windows")
                  << (text ? " with text" : "") << ", run " << i + 1 << "/" << s.runs << "..."
                  << std::flush;
        Run run(s, panel, n, false, text);
        auto r = run.ready();
        if (!r) {
            out.problems.push_back(std::to_string(n) + (panel ? " in a panel" : " windows") + ": " +
                                   run.why());
            std::cerr << " failed\n";
            continue;
        }
        if (auto p = sample_proc(run.app->pid())) {
            r->rss_kb = p->rss_kb;
            r->threads = p->threads;
        }
        std::cerr << " " << number(r->frames_ms, 1) << " ms, " << r->rss_kb << " kB\n";
        c.runs.push_back(*r);
    }
    return c;
}

void measure_count(const PanelSettings& s, bool panel, int n, PanelCosts& out) {
    out.costs.push_back(measure_starts(s, panel, n, false, out));
}

// Until neither the shim's counters nor the lines have moved for `quiet`.
void settle(Run& run, Millis quiet) {
    const auto deadline = Clock::now() + 10s;
    auto last = run.counters.read().activity() + run.feed->size();
    auto since = Clock::now();
    while (Clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
        const auto now = run.counters.read().activity() + run.feed->size();
        if (now != last) {
            last = now;
            since = Clock::now();
        } else if (Clock::now() - since >= quiet) {
            return;
        }
    }
}

std::optional<e2e::Rect> first_slider(Run& run) {
    const auto w = run.x.wait_for_window("Many sliders", 10s);
    if (!w) return std::nullopt;
    const auto g = run.x.geometry(*w);
    if (!g) return std::nullopt;
    return e2e::Rect{g->x + kFirstSlider.x, g->y + kFirstSlider.y, kFirstSlider.width,
                     kFirstSlider.height};
}

// A paced drag on the first slider: press on its knob, motions along its
// travel, release; the CPU of every thread from the press to the last line.
std::optional<PanelDrag> measure_drag(const PanelSettings& s, bool panel, int n, PanelCosts& out) {
    const std::string what = "drag in " + std::string(panel ? "a panel of " : "") +
                             std::to_string(n) + (panel ? "" : " slider window(s)");
    std::cerr << "  " << what << "..." << std::flush;
    Run run(s, panel, n, true);
    if (!run.ready()) {
        out.problems.push_back(what + ": " + run.why());
        return std::nullopt;
    }
    const auto slider = first_slider(run);
    const auto knob = slider ? knob_on_screen(run.x, *slider) : std::nullopt;
    if (!knob) {
        out.problems.push_back(what + ": no knob on the screen");
        return std::nullopt;
    }
    const int y = slider->y + slider->height / 2;
    run.x.move_pointer(slider->x + *knob, y);
    settle(run, 200ms);
    PanelDrag d;
    d.sliders = n;
    d.panel = panel;
    const std::size_t from = run.feed->size();
    const Counts c0 = run.counters.read();
    const auto p0 = sample_proc(run.app->pid());
    fake_button(run.x, 1, true);
    run.x.sync();
    int p = *knob, direction = 1;
    const auto start = Clock::now();
    for (int i = 0; i < s.drag_events; ++i) {
        if (i > 0) std::this_thread::sleep_until(start + s.pace * i);
        p = sweep(p, direction, kSweepLow, kSweepHigh);
        fake_motion(run.x, slider->x + p, y);
        run.x.sync();
    }
    d.sent = s.drag_events;
    const std::size_t lines =
        run.feed->wait_slider_count(from, static_cast<std::size_t>(d.sent) + 1, 5s, 60s);
    d.reached = static_cast<int>(lines) - 1;
    settle(run, 200ms);
    const auto p1 = sample_proc(run.app->pid());
    d.counts = run.counters.read() - c0;
    fake_button(run.x, 1, false);
    run.x.sync();
    if (!p0 || !p1) {
        out.problems.push_back(what + ": the program is gone");
        return std::nullopt;
    }
    d.cpu_sched_ms = p1->cpu_sched_ms - p0->cpu_sched_ms;
    if (d.reached != d.sent)
        out.problems.push_back(what + ": " + std::to_string(d.sent) + " motions sent, " +
                               std::to_string(d.reached) + " reported");
    std::cerr << " " << number(d.cpu_sched_ms / std::max(d.reached, 1), 3) << " ms a motion\n";
    return d;
}

std::optional<PanelIdle> measure_idle(const PanelSettings& s, int n, PanelCosts& out) {
    std::cerr << "  idle panel of " << n << "..." << std::flush;
    Run run(s, true, n, true);
    if (!run.ready()) {
        out.problems.push_back("idle panel: " + run.why());
        return std::nullopt;
    }
    settle(run, 300ms);
    PanelIdle idle;
    idle.sliders = n;
    const Counts c0 = run.counters.read();
    const auto p0 = sample_proc(run.app->pid());
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(s.idle_s));
    const auto p1 = sample_proc(run.app->pid());
    idle.counts = run.counters.read() - c0;
    idle.idle_s = std::chrono::duration<double>(Clock::now() - start).count();
    if (!p0 || !p1) {
        out.problems.push_back("idle panel: the program is gone");
        return std::nullopt;
    }
    idle.cpu_sched_ms = p1->cpu_sched_ms - p0->cpu_sched_ms;
    idle.cpu_stat_ms = p1->cpu_stat_ms - p0->cpu_stat_ms;
    std::cerr << " " << number(idle.cpu_sched_ms, 3) << " ms\n";
    return idle;
}

std::optional<double> median_over(const CountCost& c, double (*pick)(const CostRun&)) {
    std::vector<double> v;
    for (const CostRun& r : c.runs) v.push_back(pick(r));
    return median_of(v);
}

}  // namespace

std::optional<CostRun> parse_ready(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    CostRun r;
    if (!(in >> word) || word != "ready" || !(in >> r.create_ms >> r.frames_ms))
        return std::nullopt;
    if (in >> word) return std::nullopt;
    if (r.create_ms < 0 || r.frames_ms < r.create_ms) return std::nullopt;
    return r;
}

PanelCosts run_panel_costs(const PanelSettings& s) {
    PanelCosts out;
    std::cerr << "many sliders, in a panel and as slider windows:\n";
    // Each count in a panel and as windows in turn, so that a drift in the
    // machine's load touches both alike.
    std::vector<int> all = s.counts;
    all.insert(all.end(), s.window_counts.begin(), s.window_counts.end());
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    for (int n : all) {
        if (std::find(s.counts.begin(), s.counts.end(), n) != s.counts.end())
            measure_count(s, true, n, out);
        if (std::find(s.window_counts.begin(), s.window_counts.end(), n) != s.window_counts.end())
            measure_count(s, false, n, out);
    }
    out.drag_panel = measure_drag(s, true, s.drag_in, out);
    out.drag_alone = measure_drag(s, true, 1, out);
    out.drag_window = measure_drag(s, false, 1, out);
    out.idle = measure_idle(s, s.drag_in, out);
    // In turns, so that a drift in the machine's load touches both alike.
    for (int i = 0; i < s.runs; ++i) {
        PanelSettings once = s;
        once.runs = 1;
        for (bool text : {false, true}) {
            const CountCost c = measure_starts(once, true, s.text_in, text, out);
            auto& into = text ? out.text_with : out.text_without;
            if (!into)
                into = c;
            else
                into->runs.insert(into->runs.end(), c.runs.begin(), c.runs.end());
        }
    }
    return out;
}

std::optional<double> median_rss_kb(const CountCost& c) {
    return median_over(c, [](const CostRun& r) { return static_cast<double>(r.rss_kb); });
}

std::optional<double> median_frames_ms(const CountCost& c) {
    return median_over(c, [](const CostRun& r) { return r.frames_ms; });
}

const CountCost* find_cost(const PanelCosts& p, int n, bool panel) {
    for (const CountCost& c : p.costs)
        if (c.n == n && c.panel == panel) return &c;
    return nullptr;
}

}  // namespace bench
