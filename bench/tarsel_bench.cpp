// SPDX-License-Identifier: MIT
// tarsel-bench: measures the real tarsel, and a plain GLUT slider program for
// comparison, each on a private Xvfb, and prints a Markdown table.
//
//   tarsel-bench [--rounds N] [--startups N] [--short] [--callgrind | --no-callgrind]
//                [--out FILE] [--tarsel BIN] [--plain BIN] [--shim LIB]
//
// Exit status 1 only when the benchmark could not do its job (a program died,
// a frame never came, report lines went missing); timing figures and the
// targets never fail it.
#include <sched.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>

#include "session.h"

using namespace bench;
using namespace std::chrono_literals;

namespace {

struct Options {
    Settings settings;
    bool short_mode = false;
    int callgrind = -1;  // -1: unless --short
    int callgrind_events = 100;
    std::string out = "bench-results.md";
    Subject tarsel{"tarsel", TARSEL_BIN_DEFAULT, "Tarsel"};
    Subject plain{"plain GLUT", PLAIN_BIN_DEFAULT, "Plain slider"};
};

[[noreturn]] void usage(int status) {
    std::cerr << "usage: tarsel-bench [--rounds N] [--startups N] [--short]\n"
                 "                    [--callgrind | --no-callgrind]\n"
                 "                    [--out FILE] [--tarsel BIN] [--plain BIN] [--shim LIB]\n";
    std::exit(status);
}

Options parse(int argc, char** argv) {
    Options o;
    o.settings.shim = SHIM_DEFAULT;
    int rounds = -1, startups = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(2);
            return argv[++i];
        };
        if (a == "--rounds") {
            // 0 runs the callgrind part alone.
            rounds = std::atoi(value().c_str());
            if (rounds < 0) usage(2);
        } else if (a == "--startups") {
            startups = std::atoi(value().c_str());
            if (startups < 1) usage(2);
        } else if (a == "--short") {
            o.short_mode = true;
        } else if (a == "--callgrind") {
            o.callgrind = 1;
        } else if (a == "--no-callgrind") {
            o.callgrind = 0;
        } else if (a == "--out") {
            o.out = value();
        } else if (a == "--tarsel") {
            o.tarsel.path = value();
        } else if (a == "--plain") {
            o.plain.path = value();
        } else if (a == "--shim") {
            o.settings.shim = value();
        } else if (a == "-h" || a == "--help") {
            usage(0);
        } else {
            usage(2);
        }
    }
    if (o.short_mode) {
        o.settings.rounds = 1;
        o.settings.startups = 1;
        o.settings.idle_s = 2;
        o.settings.drag_events = 300;
        o.settings.hover_moves = 100;
        o.settings.clicks = 3;
        o.callgrind_events = 20;
    }
    if (rounds >= 0) o.settings.rounds = rounds;
    if (startups > 0) o.settings.startups = startups;
    if (o.callgrind < 0) o.callgrind = o.short_mode ? 0 : 1;
    return o;
}

// ---- the machine ----------------------------------------------------------------

std::string capture(const std::string& command) {
    std::string out;
    if (FILE* p = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

std::string after_colon(const std::string& text, const std::string& key) {
    const auto at = text.find(key);
    if (at == std::string::npos) return "";
    auto begin = text.find(':', at);
    if (begin == std::string::npos) return "";
    begin = text.find_first_not_of(' ', begin + 1);
    const auto end = text.find('\n', begin);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

std::vector<std::pair<std::string, std::string>> machine() {
    std::vector<std::pair<std::string, std::string>> m;
    std::ifstream in("/proc/cpuinfo");
    std::string line, model;
    int processors = 0;
    while (std::getline(in, line)) {
        if (line.rfind("processor", 0) == 0) ++processors;
        if (model.empty() && line.rfind("model name", 0) == 0)
            model = after_colon(line, "model name");
    }
    cpu_set_t set;
    CPU_ZERO(&set);
    const int usable = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : processors;
    m.emplace_back("CPU", model.empty() ? "unknown" : model);
    m.emplace_back("cores", std::to_string(processors) + " logical, " + std::to_string(usable) +
                                " usable by the benchmark");
    std::ifstream meminfo("/proc/meminfo");
    std::getline(meminfo, line);
    m.emplace_back("memory", after_colon(line, "MemTotal"));
    utsname u{};
    uname(&u);
    m.emplace_back("kernel", std::string(u.sysname) + " " + u.release + " " + u.machine);

    std::string renderer, version;
    if (!capture("command -v glxinfo").empty()) {
        try {
            e2e::Xvfb xvfb;
            const std::string info = capture("DISPLAY=" + xvfb.display() + " glxinfo -B");
            renderer = after_colon(info, "OpenGL renderer string");
            version = after_colon(info, "OpenGL version string");
        } catch (const std::exception&) {
        }
    }
    if (!renderer.empty()) {
        m.emplace_back("OpenGL (glxinfo)", renderer + "; " + version);
    } else {
        m.emplace_back("Mesa (package)",
                       "libgl1-mesa-dri " +
                           capture("dpkg-query -W -f='${Version}' libgl1-mesa-dri") +
                           " (glxinfo not installed: Debian package mesa-utils)");
    }
    m.emplace_back("tarsel build", TARSEL_BUILD);
    m.emplace_back("freeglut", capture("dpkg-query -W -f='${Version}' 'libglut3*' | head -1"));
    m.emplace_back("Xvfb", capture("dpkg-query -W -f='${Version}' xvfb"));
    if (const char* t = std::getenv("LP_NUM_THREADS")) m.emplace_back("LP_NUM_THREADS", t);
    return m;
}

// The 1, 5 and 15 minute load averages: other work on the machine shows in
// every figure.
std::string load_average() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

// ---- figures ---------------------------------------------------------------------

struct Stat {
    double median = 0, min = 0, max = 0;
    std::size_t n = 0;
};

std::optional<Stat> stat_of(std::vector<double> v) {
    if (v.empty()) return std::nullopt;
    std::sort(v.begin(), v.end());
    Stat s;
    s.n = v.size();
    s.min = v.front();
    s.max = v.back();
    s.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    return s;
}

std::string number(double v, int decimals) {
    std::ostringstream os;
    os << std::fixed << std::setprecision(decimals) << v;
    return os.str();
}

std::string show(const std::optional<Stat>& s, int decimals) {
    if (!s) return "—";
    if (s->n == 1 || s->min == s->max) return number(s->median, decimals);
    return number(s->median, decimals) + " (" + number(s->min, decimals) + "–" +
           number(s->max, decimals) + ")";
}

using Pick = std::function<std::optional<double>(const RoundResult&)>;

std::vector<double> column(const std::vector<RoundResult>& rounds, const Pick& pick) {
    std::vector<double> v;
    for (const auto& r : rounds)
        if (auto x = pick(r)) v.push_back(*x);
    return v;
}

std::optional<double> positive(double v) {
    return v >= 0 ? std::optional<double>(v) : std::nullopt;
}

std::optional<double> per(double total, double count) {
    return count > 0 ? std::optional<double>(total / count) : std::nullopt;
}

double frame_ms(std::uint64_t ns, std::uint64_t frames) {
    return frames ? static_cast<double>(ns) / static_cast<double>(frames) / 1e6 : -1;
}

std::vector<double> pooled(const std::vector<RoundResult>& rounds,
                           std::vector<double> RoundResult::*field) {
    std::vector<double> v;
    for (const auto& r : rounds) v.insert(v.end(), (r.*field).begin(), (r.*field).end());
    return v;
}

struct Table {
    std::ostringstream md;
    const std::vector<RoundResult>& a;
    const std::vector<RoundResult>& b;

    void heading(const std::string& text) { md << "| **" << text << "** | | |\n"; }
    void row(const std::string& what, const Pick& pick, int decimals) {
        md << "| " << what << " | " << show(stat_of(column(a, pick)), decimals) << " | "
           << show(stat_of(column(b, pick)), decimals) << " |\n";
    }
    void row_values(const std::string& what, const std::vector<double>& va,
                    const std::vector<double>& vb, int decimals) {
        md << "| " << what << " | " << show(stat_of(va), decimals) << " | "
           << show(stat_of(vb), decimals) << " |\n";
    }
};

// Drag rows for either drag of a round.
void drag_rows(Table& t, DragResult RoundResult::*drag) {
    auto d = [drag](const RoundResult& r) -> const DragResult& { return r.*drag; };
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
            return per(static_cast<double>(d(r).counts.make_current_ns) / 1e6, d(r).reached);
        },
        4);
    t.row(
        "last motion sent → last report line (ms)",
        [=](const RoundResult& r) { return positive(d(r).line_after_ms); }, 1);
    t.row(
        "last motion sent → last position on the screen (ms)",
        [=](const RoundResult& r) { return positive(d(r).screen_after_ms); }, 1);
}

std::optional<double> median(const std::vector<RoundResult>& rounds, const Pick& pick) {
    auto s = stat_of(column(rounds, pick));
    return s ? std::optional<double>(s->median) : std::nullopt;
}

std::optional<double> median_of(const std::vector<double>& v) {
    auto s = stat_of(v);
    return s ? std::optional<double>(s->median) : std::nullopt;
}

double scene_frame(const RoundResult& r) {
    return frame_ms(r.paced.counts.scene_display_ns, r.paced.counts.scene_displays);
}
double slider_frame(const RoundResult& r) {
    return frame_ms(r.paced.counts.slider_display_ns, r.paced.counts.slider_displays);
}
// One frame of the program: what showing one change costs, a scene redraw
// and a slider redraw.
double program_frame(const RoundResult& r) {
    const double a = scene_frame(r), b = slider_frame(r);
    return a >= 0 && b >= 0 ? a + b : -1;
}

struct Verdict {
    std::string target, measured;
    bool pass;
};

// "No worse": within 10 % of the plain program's median, or within `slack`
// of it, whichever is looser, so that noise on small figures does not decide.
bool no_worse(double ours, double theirs, double slack) {
    return ours <= std::max(theirs * 1.10, theirs + slack);
}

std::vector<Verdict> verdicts(const std::vector<RoundResult>& t, const std::vector<RoundResult>& p,
                              const Settings& s) {
    std::vector<Verdict> v;
    auto add = [&](std::string target, std::string measured, bool pass) {
        v.push_back({std::move(target), std::move(measured), pass});
    };
    auto na = [&](const std::string& target) { add(target, "not measured", false); };

    {  // idle
        std::uint64_t redraws = 0, timers = 0;
        double cpu = 0;
        for (const auto& r : t) {
            redraws = std::max(redraws, r.idle_counts.scene_swaps + r.idle_counts.slider_swaps);
            timers = std::max(timers, r.idle_counts.timers_fired);
            cpu = std::max(cpu, r.idle_cpu_sched_ms);
        }
        const std::string target = "idle " + number(s.idle_s, 0) +
                                   " s: 0 redraws, 0 timer firings, CPU < 1 ms (worst round)";
        if (t.empty()) {
            na(target);
        } else {
            add(target,
                std::to_string(redraws) + " redraws, " + std::to_string(timers) +
                    " timer firings, " + number(cpu, 3) + " ms",
                redraws == 0 && timers == 0 && cpu < 1.0);
        }
    }
    {  // redraws per event and coalescing
        bool within = !t.empty(), coalesced = true;
        double worst_scene = 0, worst_slider = 0;
        std::string coalesce_note;
        for (const auto& r : t) {
            for (const DragResult* d : {&r.flood, &r.paced}) {
                // The press redraws too.
                const auto events = static_cast<std::uint64_t>(std::max(d->reached, 0)) + 1;
                worst_scene = std::max(worst_scene, static_cast<double>(d->counts.scene_swaps) /
                                                        static_cast<double>(events));
                worst_slider = std::max(worst_slider, static_cast<double>(d->counts.slider_swaps) /
                                                          static_cast<double>(events));
                // Events faster than the two frames they ask for must share frames.
                const double interval = d->send_ms / std::max(d->sent, 1);
                const double frames = program_frame(r);
                if (frames > 0 && interval < frames &&
                    (d->counts.scene_swaps >= events || d->counts.slider_swaps >= events))
                    coalesced = false;
            }
            if (r.hover_moves > 0) {
                worst_slider = std::max(
                    worst_slider, static_cast<double>(r.hover_counts.slider_swaps) / r.hover_moves);
                worst_scene = std::max(
                    worst_scene, static_cast<double>(r.hover_counts.scene_swaps) / r.hover_moves);
            }
        }
        within = within && worst_scene <= 1.0 && worst_slider <= 1.0;
        add("at most 1 scene and 1 slider redraw per event (drags, hover); fewer when events come "
            "faster than frames",
            "worst " + number(worst_scene, 3) + " scene, " + number(worst_slider, 3) +
                " slider redraws per event; " + (coalesced ? "coalesced" : "NOT coalesced"),
            within && coalesced);
    }
    const auto line_t = median_of(pooled(t, &RoundResult::click_line_ms));
    const auto line_p = median_of(pooled(p, &RoundResult::click_line_ms));
    const auto screen_t = median_of(pooled(t, &RoundResult::click_screen_ms));
    const auto frame_t = median(t, [](const RoundResult& r) { return positive(program_frame(r)); });
    if (line_t) {
        add("click → report line, median < 5 ms", number(*line_t, 2) + " ms", *line_t < 5.0);
    } else {
        na("click → report line, median < 5 ms");
    }
    if (screen_t && frame_t) {
        add("click → knob on the screen, median < 2 frames (a frame: one scene and one slider "
            "redraw)",
            number(*screen_t, 2) + " ms vs 2 × " + number(*frame_t, 2) + " ms",
            *screen_t < 2 * *frame_t);
    } else {
        na("click → knob on the screen < 2 frames");
    }
    const auto paced_screen =
        median(t, [](const RoundResult& r) { return positive(r.paced.screen_after_ms); });
    if (paced_screen && frame_t) {
        add("(extra) paced drag: last position on the screen, median < 2 frames after the last "
            "motion",
            number(*paced_screen, 2) + " ms vs 2 × " + number(*frame_t, 2) + " ms",
            *paced_screen < 2 * *frame_t);
    }
    auto compare = [&](const std::string& what, std::optional<double> ours,
                       std::optional<double> theirs, double slack, int decimals,
                       const std::string& unit) {
        const std::string target = what + " no worse than the plain program (≤ max(+10 %, +" +
                                   number(slack, decimals) + " " + unit + "))";
        if (!ours || !theirs) {
            na(target);
            return;
        }
        add(target, number(*ours, decimals) + " vs " + number(*theirs, decimals) + " " + unit,
            no_worse(*ours, *theirs, slack));
    };
    compare("start-up, median", median_of(pooled(t, &RoundResult::startup_ms)),
            median_of(pooled(p, &RoundResult::startup_ms)), 5, 1, "ms");
    const Pick paced_cpu = [](const RoundResult& r) {
        return per(r.paced.cpu_sched_ms, r.paced.reached);
    };
    const Pick flood_cpu = [](const RoundResult& r) {
        return per(r.flood.cpu_sched_ms, r.flood.reached);
    };
    compare("CPU per drag motion, paced drag, median", median(t, paced_cpu), median(p, paced_cpu),
            0.05, 3, "ms");
    compare("CPU per drag motion, fast drag, median", median(t, flood_cpu), median(p, flood_cpu),
            0.05, 3, "ms");
    compare("click → report line, median", line_t, line_p, 0.2, 2, "ms");
    {
        long growth = LONG_MIN;
        for (const auto& r : t)
            if (r.mem_start.rss_kb > 0 && r.mem_drag.rss_kb > 0)
                growth = std::max(growth, r.mem_drag.rss_kb - r.mem_start.rss_kb);
        if (growth == LONG_MIN) {
            na("VmRSS: no growth from after start-up to after the drag");
        } else {
            add("VmRSS: no growth from after start-up to after the drag (worst round)",
                std::to_string(growth) + " kB", growth <= 0);
        }
    }
    {
        long growth = LONG_MIN;
        for (const auto& r : t)
            if (r.mem_second_drag.rss_kb > 0 && r.mem_repeat.rss_kb > 0)
                growth = std::max(growth, r.mem_repeat.rss_kb - r.mem_second_drag.rss_kb);
        if (growth != LONG_MIN) {
            add("(extra) VmRSS: no growth over a repeated paced drag, once warm (worst round)",
                std::to_string(growth) + " kB", growth <= 0);
        }
    }
    return v;
}

std::string report(const Options& o, const std::vector<RoundResult>& t,
                   const std::vector<RoundResult>& p, const std::optional<CallgrindSplit>& cg,
                   const std::vector<std::pair<std::string, std::string>>& m) {
    const Settings& s = o.settings;
    Table tab{{}, t, p};
    auto& md = tab.md;
    md << "# Tarsel benchmark\n\n";
    md << s.rounds << " round" << (s.rounds == 1 ? "" : "s")
       << (o.short_mode ? " (short mode)" : "")
       << "; each round starts each program afresh on its own Xvfb. Figures: median "
          "(min–max) over the rounds; click latencies pooled over all clicks ("
       << s.clicks << " per round).\n\n";
    md << "| machine | |\n| --- | --- |\n";
    for (const auto& [k, v] : m) md << "| " << k << " | " << v << " |\n";
    md << "\n| measure | " << o.tarsel.label << " | " << o.plain.label
       << " |\n| --- | --- | --- |\n";

    tab.heading("start-up");
    tab.row_values("spawn → first frame with the scene and the slider, polled from the screen (ms)",
                   pooled(t, &RoundResult::startup_ms), pooled(p, &RoundResult::startup_ms), 1);
    tab.row_values("spawn → program loaded (the shim's constructor) (ms)",
                   pooled(t, &RoundResult::loaded_ms), pooled(p, &RoundResult::loaded_ms), 1);
    tab.row_values("spawn → first scene swap (ms)", pooled(t, &RoundResult::first_scene_swap_ms),
                   pooled(p, &RoundResult::first_scene_swap_ms), 1);
    tab.row_values("spawn → first slider swap (ms)", pooled(t, &RoundResult::first_slider_swap_ms),
                   pooled(p, &RoundResult::first_slider_swap_ms), 1);
    tab.row_values("spawn → main window seen viewable (ms)", pooled(t, &RoundResult::viewable_ms),
                   pooled(p, &RoundResult::viewable_ms), 1);
    tab.row_values("spawn → last poll that saw an incomplete frame (ms)",
                   pooled(t, &RoundResult::last_incomplete_ms),
                   pooled(p, &RoundResult::last_incomplete_ms), 1);
    tab.row_values("one start-up check once the slider shows: row and window grabs (ms)",
                   pooled(t, &RoundResult::grab_ms), pooled(p, &RoundResult::grab_ms), 2);
    for (std::size_t k = 0; k < BENCH_EARLY_SWAPS; ++k) {
        auto nth = [k](const std::vector<RoundResult>& rounds, bool scene) {
            std::vector<double> v;
            for (const auto& r : rounds) {
                const auto& all = scene ? r.scene_swap_ms : r.slider_swap_ms;
                if (k < all.size()) v.insert(v.end(), all[k].begin(), all[k].end());
            }
            return v;
        };
        for (bool scene : {true, false}) {
            auto a = nth(t, scene), b = nth(p, scene);
            if (a.empty() && b.empty()) continue;
            tab.row_values("spawn → " + std::string(scene ? "scene" : "slider") + " swap #" +
                               std::to_string(k + 1) + " done (ms)",
                           a, b, 1);
        }
    }
    tab.heading("latency, press beside the knob");
    tab.row_values("press → report line on the pipe (ms)", pooled(t, &RoundResult::click_line_ms),
                   pooled(p, &RoundResult::click_line_ms), 2);
    tab.row_values("press → knob moved on the screen (ms)",
                   pooled(t, &RoundResult::click_screen_ms),
                   pooled(p, &RoundResult::click_screen_ms), 2);
    tab.row(
        "one scene redraw, display callback with swap (ms, paced drag)",
        [](const RoundResult& r) { return positive(scene_frame(r)); }, 2);
    tab.row(
        "one slider redraw, display callback with swap (ms, paced drag)",
        [](const RoundResult& r) { return positive(slider_frame(r)); }, 2);
    tab.row(
        "one frame: scene + slider redraw (ms)",
        [](const RoundResult& r) { return positive(program_frame(r)); }, 2);
    tab.heading("fast drag: " + std::to_string(s.drag_events) +
                " motions as fast as XTest takes them");
    drag_rows(tab, &RoundResult::flood);
    tab.heading("paced drag: " + std::to_string(s.drag_events) + " motions " +
                std::to_string(s.pace.count()) + " ms apart");
    drag_rows(tab, &RoundResult::paced);
    tab.heading("hover: " + std::to_string(s.hover_moves) + " moves across the slider, " +
                std::to_string(s.pace.count()) + " ms apart, no button");
    tab.row(
        "CPU, schedstat (ms)", [](const RoundResult& r) { return per(r.hover_cpu_sched_ms, 1); },
        2);
    tab.row(
        "CPU, utime+stime (ms)", [](const RoundResult& r) { return per(r.hover_cpu_stat_ms, 1); },
        0);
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
    tab.heading("idle: " + number(s.idle_s, 0) + " s with no input after start-up");
    tab.row(
        "CPU, schedstat of all threads (ms)",
        [](const RoundResult& r) { return per(r.idle_cpu_sched_ms, 1); }, 3);
    tab.row(
        "CPU, utime+stime (ms; 10 ms ticks)",
        [](const RoundResult& r) { return per(r.idle_cpu_stat_ms, 1); }, 0);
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
    tab.heading("resident memory (VmRSS)");
    auto kb = [](long v) { return per(static_cast<double>(v), 1); };
    tab.row(
        "after start-up (kB)", [=](const RoundResult& r) { return kb(r.mem_start.rss_kb); }, 0);
    tab.row(
        "after the fast drag (kB)", [=](const RoundResult& r) { return kb(r.mem_drag.rss_kb); }, 0);
    tab.row(
        "growth, start-up → after the fast drag (kB)",
        [=](const RoundResult& r) { return kb(r.mem_drag.rss_kb - r.mem_start.rss_kb); }, 0);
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
    tab.row(
        "growth over a repeat of it, " + std::to_string(std::max(s.drag_events / 4, 1)) +
            " motions (kB)",
        [=](const RoundResult& r) { return kb(r.mem_repeat.rss_kb - r.mem_second_drag.rss_kb); },
        0);

    // What moved, for the figures above: the mappings that changed most.
    auto changes = [&](const Subject& who, const std::vector<RoundResult>& rounds) {
        std::map<std::string, std::vector<double>> by;
        for (const auto& r : rounds)
            for (const auto& [name, change] : r.mem_changes)
                by[name].push_back(static_cast<double>(change));
        if (by.empty()) return;
        std::vector<std::pair<std::string, double>> order;
        for (const auto& [name, v] : by) {
            double sum = 0;
            for (double x : v) sum += std::abs(x);
            order.emplace_back(name, sum);
        }
        std::sort(order.begin(), order.end(),
                  [](const auto& a, const auto& b) { return a.second > b.second; });
        md << "\nResident memory that changed from after start-up to after the fast drag, "
           << who.label << ", by mapping (kB; rounds in which it changed):\n\n";
        int shown = 0;
        for (const auto& [name, sum] : order) {
            if (++shown > 6) break;
            md << "- " << name << ": ";
            const auto& v = by[name];
            for (std::size_t i = 0; i < v.size(); ++i)
                md << (i ? ", " : "") << (v[i] > 0 ? "+" : "") << v[i];
            md << "\n";
        }
    };
    changes(o.tarsel, t);
    changes(o.plain, p);

    md << "\n## Targets (" << o.tarsel.label
       << ")\n\n| target | measured | |\n| --- | --- | --- |\n";
    for (const auto& v : verdicts(t, p, s))
        md << "| " << v.target << " | " << v.measured << " | " << (v.pass ? "PASS" : "MISS")
           << " |\n";
    md << "\nA redraw's time is the mean wall time of a window's display callback, swap "
          "included, as the counting shim saw it during the paced drag; a frame is one scene "
          "redraw and one slider redraw, what showing one change takes. Redraws are counted per "
          "window at glutSwapBuffers; an event is a motion, a move or the press. CPU figures "
          "cover every thread of the program (llvmpipe renders on threads of its own).\n";

    if (cg) {
        md << "\n## Where the CPU goes (callgrind, " << o.tarsel.label << ")\n\n";
        if (!cg->problems.empty()) {
            for (const auto& e : cg->problems) md << "- " << e << "\n";
        }
        if (cg->total_ir > 0) {
            const double total = static_cast<double>(cg->total_ir);
            md << "One drag of " << cg->events
               << " motions, each waited for on the pipe and the screen; instructions (Ir, "
                  "exclusive) from the press to the last frame, all threads.\n\n";
            const double motions = std::max(cg->events, 1);
            auto line = [&](const std::string& what, unsigned long long ir) {
                md << "| " << what << " | " << ir << " | "
                   << number(static_cast<double>(ir) / motions, 0) << " | "
                   << number(100.0 * static_cast<double>(ir) / total, 3) << " % |\n";
            };
            md << "| code | Ir | Ir per motion | share |\n| --- | ---: | ---: | ---: |\n";
            line("**our own (tarsel, libwexo)**", cg->own_ir);
            line("**everything else**", cg->total_ir - cg->own_ir);
            int shown = 0;
            for (const auto& [object, ir] : cg->by_object) {
                const bool own = is_own_object(object, o.tarsel.path);
                if (++shown > 12 && !own) continue;
                line(
                    object == "???" ? "??? (no object file: llvmpipe's JIT-compiled code)" : object,
                    ir);
            }
            md << "\nOur own functions, largest first:\n\n| function | Ir | per motion |\n| --- | "
                  "---: | ---: |\n";
            shown = 0;
            for (const auto& [fn, ir] : cg->own_functions) {
                if (++shown > 12) break;
                md << "| " << fn << " | " << ir << " | "
                   << number(static_cast<double>(ir) / std::max(cg->events, 1), 0) << " |\n";
            }
        }
    }

    bool any = false;
    auto problems = [&](const std::string& who, const std::vector<RoundResult>& rounds) {
        for (std::size_t i = 0; i < rounds.size(); ++i)
            for (const auto& e : rounds[i].problems) {
                if (!any) md << "\n## Problems\n\n";
                any = true;
                md << "- " << who << ", round " << i + 1 << ": " << e << "\n";
            }
    };
    problems(o.tarsel.label, t);
    problems(o.plain.label, p);
    return md.str();
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    const std::string load_before = load_average();
    std::vector<RoundResult> t, p;
    for (int i = 0; i < o.settings.rounds; ++i) {
        // Interleaved, and in turns who goes first, so that a drift in the
        // machine's load touches both alike.
        t.emplace_back();
        p.emplace_back();
        std::vector<std::pair<const Subject*, RoundResult*>> order = {{&o.tarsel, &t.back()},
                                                                      {&o.plain, &p.back()}};
        if (i % 2) std::swap(order[0], order[1]);
        for (int k = 1; k < o.settings.startups; ++k)
            for (auto [subject, r] : order) run_startup(*subject, o.settings, *r);
        for (auto [subject, result] : order) {
            std::cerr << "round " << i + 1 << "/" << o.settings.rounds << ": " << subject->label
                      << "..." << std::flush;
            run_round(*subject, o.settings, *result);
            const auto& r = *result;
            std::cerr << " start-up "
                      << (r.startup_ms.empty() ? "—" : number(r.startup_ms.back(), 1)) << " ms"
                      << (r.problems.empty() ? ""
                                             : ", " + std::to_string(r.problems.size()) +
                                                   " problem(s): " + r.problems.front())
                      << "\n";
        }
    }
    std::optional<CallgrindSplit> cg;
    if (o.callgrind) {
        std::cerr << "callgrind: a drag of " << o.callgrind_events << " motions...\n";
        cg = run_callgrind(o.tarsel, o.callgrind_events, o.out.empty() ? "" : o.out + ".callgrind");
    }
    auto m = machine();
    m.emplace_back("load average (1, 5, 15 min) before / after",
                   load_before + " / " + load_average());
    const std::string md = report(o, t, p, cg, m);
    std::cout << md;
    if (!o.out.empty()) {
        std::ofstream out(o.out);
        out << md;
        if (!out) std::cerr << "cannot write " << o.out << "\n";
    }

    bool broken = false;
    for (const auto* rounds : {&t, &p})
        for (const auto& r : *rounds) broken = broken || !r.problems.empty();
    if (cg && !cg->problems.empty()) broken = true;
    return broken ? 1 : 0;
}
