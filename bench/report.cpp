// SPDX-License-Identifier: MIT
#include "report.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "figures.h"
#include "targets.h"

namespace bench {

namespace {

// The table of measures, a row each: tarsel's figure, then the plain program's.
struct Table {
    // Sections append to this one stream, so the order in which they are called is the order of
    // the report.
    std::ostringstream md;
    // These are references, so both vectors must outlive the table. a fills the first column of
    // figures and b the second.
    const std::vector<RoundResult>& a;
    const std::vector<RoundResult>& b;

    void heading(const std::string& text) { md << "| **" << text << "** | | |\n"; }
    // Rounds for which pick has no figure are left out of the median and range rather than counted
    // as zero; if none has one, the cell shows a dash.
    void row(const std::string& what, const Pick& pick, int decimals) {
        md << "| " << what << " | " << show(stat_of(column(a, pick)), decimals) << " | "
           << show(stat_of(column(b, pick)), decimals) << " |\n";
    }
    void row_values(const std::string& what, const std::vector<double>& va,
                    const std::vector<double>& vb, int decimals) {
        md << "| " << what << " | " << show(stat_of(va), decimals) << " | "
           << show(stat_of(vb), decimals) << " |\n";
    }
    // The lists of all rounds are merged before the median is taken, so every sample weighs the
    // same and a round with more samples counts for more.
    void pooled_row(const std::string& what, std::vector<double> RoundResult::*field,
                    int decimals) {
        row_values(what, pooled(a, field), pooled(b, field), decimals);
    }
};

void header(Table& tab, const Setup& o, const Machine& m) {
    const Settings& s = o.settings;
    auto& md = tab.md;
    md << "# Tarsel benchmark\n\n";
    md << s.rounds << " round" << (s.rounds == 1 ? "" : "s")
       << (o.short_mode ? " (short mode)" : "")
       << "; each round starts each program afresh on its own Xvfb. Figures: median "
          "(min–max) over the rounds; click latencies pooled over all clicks ("
       << s.clicks << " per round).\n\n";
    md << "| machine | |\n| --- | --- |\n";
    for (const auto& [k, v] : m) md << "| " << k << " | " << v << " |\n";
    // Opens the measure table. The rows of the following sections continue it, so a blank line
    // written before memory_rows is done would end the table early.
    md << "\n| measure | " << o.tarsel.label << " | " << o.plain.label
       << " |\n| --- | --- | --- |\n";
}

void startup_rows(Table& tab) {
    tab.heading("start-up");
    tab.pooled_row("spawn → first frame with the scene and the slider, polled from the screen (ms)",
                   &RoundResult::startup_ms, 1);
    tab.pooled_row("spawn → program loaded (the shim's constructor) (ms)", &RoundResult::loaded_ms,
                   1);
    tab.pooled_row("spawn → first scene swap (ms)", &RoundResult::first_scene_swap_ms, 1);
    tab.pooled_row("spawn → first slider swap (ms)", &RoundResult::first_slider_swap_ms, 1);
    tab.pooled_row("spawn → main window seen viewable (ms)", &RoundResult::viewable_ms, 1);
    tab.pooled_row("spawn → last poll that saw an incomplete frame (ms)",
                   &RoundResult::last_incomplete_ms, 1);
    tab.pooled_row("one start-up check once the slider shows: row and window grabs (ms)",
                   &RoundResult::grab_ms, 2);
}

// When each of the first few swaps of either kind of window was done.
void swap_rows(Table& tab) {
    // Goes as far as the shim keeps swap times, since it stores the moments of only the first
    // BENCH_EARLY_SWAPS swaps per window.
    for (std::size_t k = 0; k < BENCH_EARLY_SWAPS; ++k) {
        // Collects swap k, counted from 0, over the rounds. The entry for a swap is itself a list,
        // and a round that recorded fewer swaps adds nothing.
        auto nth = [k](const std::vector<RoundResult>& rounds, bool scene) {
            std::vector<double> v;
            for (const auto& r : rounds) {
                const auto& all = scene ? r.scene_swap_ms : r.slider_swap_ms;
                if (k < all.size()) v.insert(v.end(), all[k].begin(), all[k].end());
            }
            return v;
        };
        for (bool scene : {true, false}) {
            auto a = nth(tab.a, scene), b = nth(tab.b, scene);
            // The row is dropped only if neither program got this far; if just one did, the
            // other's cell is a dash.
            if (a.empty() && b.empty()) continue;
            tab.row_values("spawn → " + std::string(scene ? "scene" : "slider") + " swap #" +
                               std::to_string(k + 1) + " done (ms)",
                           a, b, 1);
        }
    }
}

void latency_rows(Table& tab) {
    tab.heading("latency, press beside the knob");
    tab.pooled_row("press → report line on the pipe (ms)", &RoundResult::click_line_ms, 2);
    tab.pooled_row("press → knob moved on the screen (ms)", &RoundResult::click_screen_ms, 2);
    // Unlike the two click rows above, which pool single clicks, this takes one mean per round and
    // then the median of those means. positive turns the -1 of a round without redraws into no
    // figure.
    tab.row(
        "one scene redraw, display callback with swap (ms, paced drag)",
        [](const RoundResult& r) { return positive(scene_frame(r)); }, 2);
    tab.row(
        "one slider redraw, display callback with swap (ms, paced drag)",
        [](const RoundResult& r) { return positive(slider_frame(r)); }, 2);
    // The two redraws are added within a round before the median is taken, so this row can differ
    // from the sum of the two rows above it.
    tab.row(
        "one frame: scene + slider redraw (ms)",
        [](const RoundResult& r) { return positive(program_frame(r)); }, 2);
}

// Drag rows for either drag of a round.
void drag_rows(Table& t, DragResult RoundResult::*drag) {
    // The explicit return type keeps this a reference; without it the lambda would copy the whole
    // DragResult for each figure. The row lambdas capture it by value and pass their own round.
    auto d = [drag](const RoundResult& r) -> const DragResult& { return r.*drag; };
    // Dividing by 1 only wraps the number as the optional that Pick wants. Zero stays a figure
    // here and is not turned into a dash.
    t.row(
        "motions sent", [=](const RoundResult& r) { return per(d(r).sent, 1); }, 0);
    t.row(
        "motions that reached the program (motion callbacks run)",
        [=](const RoundResult& r) { return per(d(r).delivered, 1); }, 0);
    t.row(
        "report lines for them (the press's own left out)",
        [=](const RoundResult& r) { return per(d(r).reached, 1); }, 0);
    t.row(
        "sending took (ms)", [=](const RoundResult& r) { return per(d(r).send_ms, 1); }, 1);
    // Divides by the motions that led to a report line, not by those sent, so motions merged on
    // the way don't make the cost look smaller: 50 ms with 200 reached is 0.250 ms. With none
    // reached there is no figure.
    t.row(
        "CPU per motion, utime+stime (ms)",
        [=](const RoundResult& r) { return per(d(r).cpu_stat_ms, d(r).reached); }, 3);
    t.row(
        "CPU per motion, schedstat of all threads (ms)",
        [=](const RoundResult& r) { return per(d(r).cpu_sched_ms, d(r).reached); }, 3);
    t.row(
        "scene redraws",
        [=](const RoundResult& r) { return per(static_cast<double>(d(r).counts.scene_swaps), 1); },
        0);
    t.row(
        "slider redraws",
        [=](const RoundResult& r) { return per(static_cast<double>(d(r).counts.slider_swaps), 1); },
        0);
    t.row(
        "GL context switches (glXMakeContextCurrent)",
        [=](const RoundResult& r) {
            return per(static_cast<double>(d(r).counts.make_currents), 1);
        },
        0);
    t.row(
        "time in them per motion (ms)",
        [=](const RoundResult& r) {
            // Nanoseconds become milliseconds before the division: 3,000,000 ns over 200 motions
            // is 0.0150 ms, which is why this row has four decimals.
            return per(static_cast<double>(d(r).counts.make_current_ns) / 1e6, d(r).reached);
        },
        4);
    // A negative time counts as no figure and leaves the round out; zero is kept.
    t.row(
        "last motion sent → last report line (ms)",
        [=](const RoundResult& r) { return positive(d(r).line_after_ms); }, 1);
    t.row(
        "last motion sent → last position on the screen (ms)",
        [=](const RoundResult& r) { return positive(d(r).screen_after_ms); }, 1);
}

// Both drags get identical rows from drag_rows, so only the headings tell them apart in the table.
void drags(Table& tab, const Settings& s) {
    tab.heading("fast drag: " + std::to_string(s.drag_events) +
                " motions as fast as XTest takes them");
    drag_rows(tab, &RoundResult::flood);
    tab.heading("paced drag: " + std::to_string(s.drag_events) + " motions " +
                std::to_string(s.pace.count()) + " ms apart");
    drag_rows(tab, &RoundResult::paced);
}

void hover_rows(Table& tab, const Settings& s) {
    tab.heading("hover: " + std::to_string(s.hover_moves) + " moves across the slider, " +
                std::to_string(s.pace.count()) + " ms apart, no button");
    tab.row(
        "CPU, schedstat (ms)", [](const RoundResult& r) { return per(r.hover_cpu_sched_ms, 1); },
        2);
    tab.row(
        "CPU, utime+stime (ms)", [](const RoundResult& r) { return per(r.hover_cpu_stat_ms, 1); },
        0);
    // Divides by the moves the round itself recorded, while the heading gives the number from the
    // settings.
    tab.row(
        "CPU per move, schedstat (ms)",
        [](const RoundResult& r) { return per(r.hover_cpu_sched_ms, r.hover_moves); }, 3);
    tab.row(
        "slider redraws",
        [](const RoundResult& r) {
            return per(static_cast<double>(r.hover_counts.slider_swaps), 1);
        },
        0);
    tab.row(
        "scene redraws",
        [](const RoundResult& r) {
            return per(static_cast<double>(r.hover_counts.scene_swaps), 1);
        },
        0);
}

void idle_rows(Table& tab, const Settings& s) {
    tab.heading("idle: " + number(s.idle_s, 0) + " s with no input after start-up");
    // schedstat counts in nanoseconds, so it shows work far shorter than the 10 ms tick of the
    // utime+stime row below, which can stay at 0 for a program that does wake up.
    tab.row(
        "CPU, schedstat of all threads (ms)",
        [](const RoundResult& r) { return per(r.idle_cpu_sched_ms, 1); }, 3);
    tab.row(
        "CPU, utime+stime (ms; 10 ms ticks)",
        [](const RoundResult& r) { return per(r.idle_cpu_stat_ms, 1); }, 0);
    // The two windows are added within each round, before the median.
    tab.row(
        "redraws, scene + slider",
        [](const RoundResult& r) {
            return per(static_cast<double>(r.idle_counts.scene_swaps + r.idle_counts.slider_swaps),
                       1);
        },
        0);
    tab.row(
        "timer firings",
        [](const RoundResult& r) {
            return per(static_cast<double>(r.idle_counts.timers_fired), 1);
        },
        0);
    tab.row(
        "event-loop wake-ups (returns from select)",
        [](const RoundResult& r) { return per(static_cast<double>(r.idle_counts.selects), 1); }, 0);
    tab.row(
        "voluntary context switches, all threads",
        [](const RoundResult& r) { return per(static_cast<double>(r.idle_switches), 1); }, 0);
}

// The growth rows are differences between readings taken one after the other: start-up, fast drag,
// paced drag, repeat. Readings of 30000, 31200 and 31250 kB give a growth of 1200 and then 50.
void memory_rows(Table& tab, const Settings& s) {
    tab.heading("resident memory (VmRSS)");
    // Uses per with 1 rather than positive because a difference may be negative when memory is
    // given back, and that must still show.
    auto kb = [](long v) { return per(static_cast<double>(v), 1); };
    tab.row(
        "after start-up (kB)", [=](const RoundResult& r) { return kb(r.mem_start.rss_kb); }, 0);
    tab.row(
        "after the fast drag (kB)", [=](const RoundResult& r) { return kb(r.mem_drag.rss_kb); }, 0);
    tab.row(
        "growth, start-up → after the fast drag (kB)",
        [=](const RoundResult& r) { return kb(r.mem_drag.rss_kb - r.mem_start.rss_kb); }, 0);
    // VmRSS also includes shared memory, and each row takes its own median, so this row and the
    // next need not add up to the growth above.
    tab.row(
        "… of it anonymous, RssAnon (kB)",
        [=](const RoundResult& r) { return kb(r.mem_drag.rss_anon_kb - r.mem_start.rss_anon_kb); },
        0);
    tab.row(
        "… of it file-backed, RssFile (kB)",
        [=](const RoundResult& r) { return kb(r.mem_drag.rss_file_kb - r.mem_start.rss_file_kb); },
        0);
    tab.row(
        "growth over the paced drag that follows (kB)",
        [=](const RoundResult& r) { return kb(r.mem_second_drag.rss_kb - r.mem_drag.rss_kb); }, 0);
    // The count in the label is worked out from the settings, not read from the results: 400 drag
    // events give 100, and fewer than 4 still give 1.
    tab.row(
        "growth over a repeat of it, " + std::to_string(std::max(s.drag_events / 4, 1)) +
            " motions (kB)",
        [=](const RoundResult& r) { return kb(r.mem_repeat.rss_kb - r.mem_second_drag.rss_kb); },
        0);
}

// What moved, for the memory figures: the mappings that changed most.
void memory_changes(std::ostringstream& md, const Subject& who,
                    const std::vector<RoundResult>& rounds) {
    // A mapping gets values only from rounds that list it, so its list can be shorter than the
    // number of rounds, and a position in it is not a round number.
    std::map<std::string, std::vector<double>> by;
    for (const auto& r : rounds)
        for (const auto& [name, change] : r.mem_changes)
            by[name].push_back(static_cast<double>(change));
    if (by.empty()) return;
    std::vector<std::pair<std::string, double>> order;
    for (const auto& [name, v] : by) {
        double sum = 0;
        // Ranks by the sum of absolute changes, so a mapping that grew by 300 kB in one round and
        // shrank by 300 in another counts as 600 instead of cancelling out to 0.
        for (double x : v) sum += std::abs(x);
        order.emplace_back(name, sum);
    }
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.second > b.second; });
    md << "\nResident memory that changed from after start-up to after the fast drag, " << who.label
       << ", by mapping (kB; rounds in which it changed):\n\n";
    int shown = 0;
    for (const auto& [name, sum] : order) {
        // Only the six mappings with the largest sums are listed.
        if (++shown > 6) break;
        md << "- " << name << ": ";
        const auto& v = by[name];
        for (std::size_t i = 0; i < v.size(); ++i)
            md << (i ? ", " : "") << (v[i] > 0 ? "+" : "") << v[i];
        md << "\n";
    }
}

void targets(Table& tab, const Setup& o) {
    const Settings& s = o.settings;
    auto& md = tab.md;
    md << "\n## Targets (" << o.tarsel.label
       << ")\n\n| target | measured | |\n| --- | --- | --- |\n";
    for (const auto& v : verdicts(tab.a, tab.b, s))
        md << "| " << v.target << " | " << v.measured << " | " << (v.pass ? "PASS" : "MISS")
           << " |\n";
    md << "\nA redraw's time is the mean wall time of a window's display callback, swap "
          "included, as the counting shim saw it during the paced drag; a frame is one scene "
          "redraw and one slider redraw, what showing one change takes. Redraws are counted per "
          "window at glutSwapBuffers or a copy of the back buffer; an event is a motion, a move or "
          "the press. CPU figures "
          "cover every thread of the program (llvmpipe renders on threads of its own).\n";
}

std::string kb_ms(const CountCost* c) {
    if (!c || c->runs.empty()) return "— | —";
    return number(*median_rss_kb(*c), 0) + " | " + number(*median_frames_ms(*c), 1);
}

// Per slider added, from the smallest count to `n`, of either kind.
std::string per_slider(const PanelCosts& p, bool panel, int n) {
    const CountCost* one = find_cost(p, 1, panel);
    const CountCost* many = find_cost(p, n, panel);
    if (!one || !many || one->runs.empty() || many->runs.empty() || n <= 1) return "—";
    const double added = n - 1;
    return number((*median_rss_kb(*many) - *median_rss_kb(*one)) / added, 1) + " kB, " +
           number((*median_frames_ms(*many) - *median_frames_ms(*one)) / added, 3) + " ms";
}

std::string per_slider_us(const ScaleCost* c, double ScaleRun::*figure) {
    const auto ms = c ? median_per_slider(*c, figure) : std::nullopt;
    return ms ? number(*ms * 1000, 3) : "—";
}

std::string drag_hover(const PanelDrag* d, const PanelHover* h) {
    const std::string drag =
        d && d->reached > 0 ? number(d->cpu_sched_ms / d->reached, 3) : std::string("—");
    const std::string hover = h && h->moves > 0
                                  ? number(h->cpu_sched_ms / h->moves, 3) + " (" +
                                        std::to_string(h->counts.slider_swaps) + " redraws)"
                                  : std::string("—");
    return drag + " | " + hover;
}

// One panel of many sliders, 1000 of them in view.
void scale_rows(std::ostringstream& md, const PanelCosts& p, const PanelSettings& s) {
    if (s.scale_counts.empty()) return;
    md << "\nOne 2000 x 1100 panel of N sliders of 90 x 20, 1000 of them in view and the rest "
          "below its edge. Creating, setting every value once and destroying one by one: the "
          "main thread's CPU per slider, median of "
       << s.scale_runs << " start" << (s.scale_runs == 1 ? "" : "s")
       << "; a paced drag of the first slider and " << s.hover_moves << " hover moves along it, "
       << s.pace.count() << " ms apart: CPU of all threads (schedstat).\n\n"
       << "| sliders | create (µs) | set (µs) | destroy (µs) | drag motion (ms) | hover move (ms) "
          "|\n| ---: | ---: | ---: | ---: | ---: | ---: |\n";
    std::vector<int> all = s.scale_counts;
    all.push_back(s.scale_reference);
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    for (int n : all) {
        const ScaleCost* c = find_scale(p, n);
        md << "| " << n << " | " << per_slider_us(c, &ScaleRun::create_ms) << " | "
           << per_slider_us(c, &ScaleRun::set_ms) << " | "
           << per_slider_us(c, &ScaleRun::destroy_ms) << " | "
           << drag_hover(find_scale_drag(p, n), find_scale_hover(p, n)) << " |\n";
    }
}

void panel_section(std::ostringstream& md, const PanelCosts& p, const PanelSettings& s) {
    md << "\n## Many sliders: one panel against slider windows\n\n"
       << "180 x 20 sliders in a grid of 10 columns of 50 in one 2020 x 1120 window: in one "
          "2000 x 1100 panel filling it, whatever their number, or each a slider window. Each "
          "count started "
       << s.runs << " time" << (s.runs == 1 ? "" : "s")
       << " on a fresh Xvfb (medians). Resident: VmRSS once every window has drawn; start-up: "
          "from the first creation call to every window's first frame.\n\n"
       << "| sliders | panel: resident (kB) | panel: start-up (ms) | windows: resident (kB) | "
          "windows: start-up (ms) |\n| ---: | ---: | ---: | ---: | ---: |\n";
    std::vector<int> all = s.counts;
    all.insert(all.end(), s.window_counts.begin(), s.window_counts.end());
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    for (int n : all)
        md << "| " << n << " | " << kb_ms(find_cost(p, n, true)) << " | "
           << kb_ms(find_cost(p, n, false)) << " |\n";
    const int largest = all.empty() ? 0 : all.back();
    md << "\nPer slider added, from 1 to " << largest << ": in a panel "
       << per_slider(p, true, largest) << "; as slider windows " << per_slider(p, false, largest)
       << ".\n\n";
    auto growth = [&](bool panel) {
        const std::vector<int>& counts = panel ? s.counts : s.window_counts;
        const int n = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
        const auto kb = server_kb_per_slider(p, panel, n);
        return "from 1 to " + std::to_string(n) + ", " +
               (kb ? number(*kb, 1) + " kB" : std::string("—"));
    };
    md << "The X server's growth (Xvfb's VmRSS from before the client started to every first "
          "frame) per slider added: in a panel "
       << growth(true) << "; as slider windows " << growth(false) << ".\n\n";
    md << "| measure | |\n| --- | --- |\n";
    auto drag = [&](const std::optional<PanelDrag>& d, const std::string& what) {
        md << "| CPU per drag motion, " << what << ", schedstat of all threads (ms) | ";
        if (!d || d->reached <= 0) {
            md << "— |\n";
            return;
        }
        md << number(d->cpu_sched_ms / d->reached, 3) << " (" << d->reached << " motions "
           << s.pace.count() << " ms apart; " << d->counts.slider_swaps
           << " panel or slider redraws) |\n";
    };
    drag(p.drag_panel, "a slider in a panel of " + std::to_string(s.drag_in));
    drag(p.drag_alone, "the same slider alone in a panel of that size");
    drag(p.drag_window, "a lone slider window");
    auto server = [&](const std::optional<PanelDrag>& d, const std::string& what) {
        md << "| X server CPU per drag motion, " << what << ", utime+stime (ms) | ";
        if (!d || d->reached <= 0) {
            md << "— |\n";
            return;
        }
        md << number(d->server_ms / d->reached, 3) << " (" << d->reached << " motions "
           << s.pace.count() << " ms apart; " << number(d->server_ms, 0) << " ms in all) |\n";
    };
    server(p.server_panel, "the slider alone in a " + std::to_string(s.server_width) + " x " +
                               std::to_string(s.server_height) + " panel");
    server(p.server_window, "the same slider as a slider window");
    if (p.idle) {
        const Counts& c = p.idle->counts;
        md << "| idle panel of " << p.idle->sliders << ", " << number(p.idle->idle_s, 1)
           << " s: CPU (schedstat ms, utime+stime ms), redraws, timer firings, wake-ups | "
           << number(p.idle->cpu_sched_ms, 3) << ", " << number(p.idle->cpu_stat_ms, 0) << ", "
           << c.scene_swaps + c.slider_swaps << ", " << c.timers_fired << ", " << c.selects
           << " |\n";
    }
    scale_rows(md, p, s);
    if (p.text_without && p.text_with && !p.text_without->runs.empty() &&
        !p.text_with->runs.empty()) {
        const double without = *median_rss_kb(*p.text_without);
        const double with = *median_rss_kb(*p.text_with);
        md << "| " << s.text_in
           << " sliders in a panel (20 columns of 50, 4020 x 1120), VmRSS without text, with "
              "\"%.3f\" on every one, added (kB) | "
           << number(without, 0) << ", " << number(with, 0) << ", " << number(with - without, 0)
           << " |\n";
    }
    md << "\n| target | measured | |\n| --- | --- | --- |\n";
    for (const auto& v : panel_verdicts(p, s))
        md << "| " << v.target << " | " << v.measured << " | " << (v.pass ? "PASS" : "MISS")
           << " |\n";
    if (!p.problems.empty()) {
        md << "\n";
        for (const auto& e : p.problems) md << "- problem: " << e << "\n";
    }
}

void callgrind_section(std::ostringstream& md, const CallgrindSplit& cg, const Subject& tarsel) {
    md << "\n## Where the CPU goes (callgrind, " << tarsel.label << ")\n\n";
    // Problems are listed even when there are counts as well, and they are all that appears when
    // the run produced none.
    if (!cg.problems.empty()) {
        for (const auto& e : cg.problems) md << "- " << e << "\n";
    }
    // Also keeps the shares below from dividing by zero.
    if (cg.total_ir > 0) {
        const double total = static_cast<double>(cg.total_ir);
        md << "One drag of " << cg.events
           << " motions, each waited for on the pipe and the screen; instructions (Ir, "
              "exclusive) from the press to the last frame, all threads.\n\n";
        // At least 1, so that a run with no events doesn't divide by zero.
        const double motions = std::max(cg.events, 1);
        // For example, 2,000,000 instructions out of 50,000,000 over 20 motions print as 100000
        // per motion and 4.000 %.
        auto line = [&](const std::string& what, unsigned long long ir) {
            md << "| " << what << " | " << ir << " | "
               << number(static_cast<double>(ir) / motions, 0) << " | "
               << number(100.0 * static_cast<double>(ir) / total, 3) << " % |\n";
        };
        md << "| code | Ir | Ir per motion | share |\n| --- | ---: | ---: | ---: |\n";
        line("**our own (tarsel, libwexo)**", cg.own_ir);
        // The subtraction is unsigned, so it relies on own_ir being a part of total_ir.
        line("**everything else**", cg.total_ir - cg.own_ir);
        int shown = 0;
        for (const auto& [object, ir] : cg.by_object) {
            const bool own = is_own_object(object, tarsel.path);
            // Every object advances the count, our own included. Past the twelfth the others are
            // skipped, but the loop goes on, so our own objects are listed however small they are.
            if (++shown > 12 && !own) continue;
            line(object == "???" ? "??? (no object file: llvmpipe's JIT-compiled code)" : object,
                 ir);
        }
        md << "\nOur own functions, largest first:\n\n| function | Ir | per motion |\n| --- | "
              "---: | ---: |\n";
        shown = 0;
        for (const auto& [fn, ir] : cg.own_functions) {
            // This list holds only our own functions and is sorted, so it can stop outright after
            // twelve.
            if (++shown > 12) break;
            md << "| " << fn << " | " << ir << " | "
               << number(static_cast<double>(ir) / std::max(cg.events, 1), 0) << " |\n";
        }
    }
}

void problems_section(Table& tab, const Setup& o) {
    auto& md = tab.md;
    // Shared by both calls below: the heading is written with the first problem of either program,
    // and a run without problems gets no section.
    bool any = false;
    auto problems = [&](const std::string& who, const std::vector<RoundResult>& rounds) {
        for (std::size_t i = 0; i < rounds.size(); ++i)
            for (const auto& e : rounds[i].problems) {
                if (!any) md << "\n## Problems\n\n";
                any = true;
                md << "- " << who << ", round " << i + 1 << ": " << e << "\n";
            }
    };
    problems(o.tarsel.label, tab.a);
    problems(o.plain.label, tab.b);
}

}  // namespace

std::string report(const Setup& o, const std::vector<RoundResult>& t,
                   const std::vector<RoundResult>& p, const std::optional<CallgrindSplit>& cg,
                   const std::optional<PanelCosts>& panels, const Machine& m) {
    Table tab{{}, t, p};
    header(tab, o, m);
    startup_rows(tab);
    swap_rows(tab);
    latency_rows(tab);
    drags(tab, o.settings);
    hover_rows(tab, o.settings);
    idle_rows(tab, o.settings);
    memory_rows(tab, o.settings);
    memory_changes(tab.md, o.tarsel, t);
    memory_changes(tab.md, o.plain, p);
    targets(tab, o);
    if (panels) panel_section(tab.md, *panels, o.panel);
    if (cg) callgrind_section(tab.md, *cg, o.tarsel);
    problems_section(tab, o);
    return tab.md.str();
}

}  // namespace bench
