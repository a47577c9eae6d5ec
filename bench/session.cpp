// SPDX-License-Identifier: MIT
#include "session.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>

namespace bench {

using namespace std::chrono_literals;

namespace {

constexpr int kStrip = 20;
constexpr int kPanel = 300;
// The drag sweeps between these x in window coordinates, the hover over the
// whole slider; odd steps never land twice on one place, so every move
// makes a MotionNotify.
constexpr int kDragLowX = 100;
constexpr int kDragHighX = 480;
constexpr int kStep = 7;
constexpr Millis kStartTimeout = 30s;
// Between screen grabs while waiting for a change: fine enough for the figures,
// and it leaves the X server and a small machine's cores to the program.
constexpr auto kPollGap = 200us;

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

// The next place of a sweep between lo and hi, turning at either end.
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

class Session {
public:
    Session(const Subject& subject, const std::string& shim, bool under_callgrind = false,
            const std::string& callgrind_out = "")
        : subject_(subject),
          xvfb_(xvfb_options()),
          x_(xvfb_.display()),
          dir_(e2e::make_temp_dir("tarsel-bench-")),
          counters_(dir_ + "/counters") {
        e2e::Process::Options opts;
        opts.env["DISPLAY"] = xvfb_.display();
        std::string path = subject.path;
        if (under_callgrind) {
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

    ~Session() {
        if (app_ && app_->alive()) app_->terminate(2s);
        feed_.reset();
        app_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    static e2e::Xvfb::Options xvfb_options() {
        e2e::Xvfb::Options o;
        o.width = 1024;
        o.height = 768;
        return o;
    }

    // Polls the screen from the spawn on; the time to the first complete frame.
    std::optional<double> wait_first_frame(Millis timeout) {
        const auto deadline = spawned_ + timeout;
        while (Clock::now() < deadline) {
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
            if (window_.width) {
                // Both programs draw the slider after the scene: its row is the
                // cheap thing to poll, the whole window is checked once it is there.
                const auto asked = Clock::now();
                const e2e::Image row =
                    fast_grab(x_, {window_.x + 10, window_.y + kStrip / 2, window_.width - 20, 1});
                const auto seen = Clock::now();
                if (slider_drawn(row)) {
                    // The scene swaps before the slider, so panels complete now were
                    // complete when the row was read: that read dates the frame.
                    const e2e::Image img = fast_grab(x_, window_);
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

    bool find_slider() {
        for (auto c : x_.children(*main_)) {
            if (!x_.viewable(c)) continue;
            if (auto g = x_.geometry(c)) {
                slider_ = *g;
                return true;
            }
        }
        return false;
    }

    // Until neither the counters nor the output have moved for `quiet`.
    void settle(Millis quiet, Millis timeout = 10s) {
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

    ProcSample proc() {
        auto s = sample_proc(app_->pid());
        if (!s) throw std::runtime_error(subject_.label + " is gone");
        return *s;
    }

    int knob_x(int knob) const { return slider_.x + knob; }
    int mid_y() const { return slider_.y + slider_.height / 2; }
    std::optional<int> knob() { return knob_on_screen(x_, slider_); }

    // Waits for the knob to show at `want`; the time it was first seen.
    std::optional<Clock::time_point> wait_knob(int want, Millis timeout) {
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            auto k = knob();
            if (k && *k == want) return Clock::now();
            std::this_thread::sleep_for(kPollGap);
        }
        return std::nullopt;
    }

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
};

void measure_clicks(Session& s, const Settings& settings, RoundResult& r) {
    for (int i = 0; i < settings.clicks; ++i) {
        const auto k = s.knob();
        if (!k) {
            r.problems.push_back("click: no knob on the screen");
            return;
        }
        // Beside the knob, on the side with more room, well clear of its box.
        const int target = *k > s.slider_.width / 2 ? *k - 100 : *k + 100;
        s.x_.move_pointer(s.knob_x(target), s.mid_y());
        s.settle(150ms);
        const std::size_t from = s.feed_->size();
        const auto pressed = Clock::now();
        fake_button(s.x_, 1, true);
        flush(s.x_);
        std::optional<double> line_ms, screen_ms;
        while ((!line_ms || !screen_ms) && Clock::now() - pressed < 5s) {
            if (!line_ms) {
                if (auto i_line = s.feed_->wait_slider_line(from, 0ms))
                    line_ms = ms_between(pressed, s.feed_->at(*i_line).at);
            }
            if (!screen_ms) {
                auto now_k = s.knob();
                if (now_k && *now_k != *k) screen_ms = ms_between(pressed, Clock::now());
            }
            std::this_thread::sleep_for(kPollGap);
        }
        fake_button(s.x_, 1, false);
        s.x_.sync();
        if (!line_ms) r.problems.push_back("click: no report line within 5 s");
        if (!screen_ms) r.problems.push_back("click: knob did not move on the screen within 5 s");
        if (line_ms) r.click_line_ms.push_back(*line_ms);
        if (screen_ms) r.click_screen_ms.push_back(*screen_ms);
        // The press's first auto-repeat timer fires at 500 ms even after the
        // release; let it pass so that it cannot act on the next press.
        std::this_thread::sleep_until(pressed + 600ms);
        s.settle(100ms);
    }
}

// A press on the knob, `events` motions along the sweep, and the release.
// With no pace the motions go out as fast as XTest takes them.
DragResult measure_drag(Session& s, int events, Millis pace, const std::string& what,
                        RoundResult& r) {
    DragResult d;
    const auto k = s.knob();
    if (!k) {
        r.problems.push_back(what + ": no knob on the screen");
        return d;
    }
    s.x_.move_pointer(s.knob_x(*k), s.mid_y());
    s.settle(150ms);
    const Counts c0 = s.counters_.read();
    const ProcSample p0 = s.proc();
    const std::size_t from = s.feed_->size();

    fake_button(s.x_, 1, true);
    s.x_.sync();
    const int lo = kDragLowX - (s.slider_.x - s.window_.x);
    const int hi = kDragHighX - (s.slider_.x - s.window_.x);
    int p = *k, direction = 1;
    const auto start = Clock::now();
    for (int i = 0; i < events; ++i) {
        if (i > 0 && pace.count() > 0) std::this_thread::sleep_until(start + pace * i);
        p = sweep(p, direction, lo, hi);
        fake_motion(s.x_, s.knob_x(p), s.mid_y());
        if (pace.count() > 0) {
            s.x_.sync();
        } else {
            flush(s.x_);
        }
    }
    s.x_.sync();
    const auto sent = Clock::now();
    d.sent = events;
    d.send_ms = ms_between(start, sent);

    // The knob was grabbed at its centre, so it ends where the pointer ends.
    if (auto seen = s.wait_knob(p, 30s)) {
        d.screen_after_ms = ms_between(sent, *seen);
    } else {
        r.problems.push_back(what + ": the last position never reached the screen");
    }
    const std::size_t lines =
        s.feed_->wait_slider_count(from, static_cast<std::size_t>(events) + 1, 5s, 60s);
    d.reached = static_cast<int>(lines) - 1;
    if (lines > 0) {
        std::size_t last = s.feed_->size();
        while (last > from && !is_slider_line(s.feed_->at(last - 1).text)) --last;
        d.line_after_ms = ms_between(sent, s.feed_->at(last - 1).at);
    }
    if (d.reached != events) {
        r.problems.push_back(what + ": " + std::to_string(events) + " motions sent, " +
                             std::to_string(d.reached) + " reported");
    }
    s.settle(200ms);
    const Counts c1 = s.counters_.read();
    const ProcSample p1 = s.proc();
    fake_button(s.x_, 1, false);
    s.x_.sync();
    s.settle(150ms);

    d.counts = c1 - c0;
    d.delivered = static_cast<int>(d.counts.motion_events);
    if (s.counters_.attached() && d.delivered != events) {
        r.problems.push_back(what + ": " + std::to_string(events) + " motions sent, " +
                             std::to_string(d.delivered) + " reached the program");
    }
    d.cpu_stat_ms = p1.cpu_stat_ms - p0.cpu_stat_ms;
    d.cpu_sched_ms = p1.cpu_sched_ms - p0.cpu_sched_ms;
    return d;
}

void measure_hover(Session& s, const Settings& settings, RoundResult& r) {
    // Start over the scene, where neither program listens to passive motion.
    s.x_.move_pointer(s.window_.x + s.window_.width / 2, s.window_.y + s.window_.height / 2);
    s.settle(200ms);
    const Counts c0 = s.counters_.read();
    const ProcSample p0 = s.proc();
    int p = 5, direction = 1;
    const auto start = Clock::now();
    for (int i = 0; i < settings.hover_moves; ++i) {
        if (i > 0) std::this_thread::sleep_until(start + settings.pace * i);
        p = sweep(p, direction, 5, s.slider_.width - 6);
        fake_motion(s.x_, s.knob_x(p), s.mid_y());
        s.x_.sync();
    }
    s.settle(200ms);
    const Counts c1 = s.counters_.read();
    const ProcSample p1 = s.proc();
    r.hover_moves = settings.hover_moves;
    r.hover_counts = c1 - c0;
    r.hover_cpu_stat_ms = p1.cpu_stat_ms - p0.cpu_stat_ms;
    r.hover_cpu_sched_ms = p1.cpu_sched_ms - p0.cpu_sched_ms;
}

void measure_idle(Session& s, const Settings& settings, RoundResult& r) {
    const Counts c0 = s.counters_.read();
    const ProcSample p0 = s.proc();
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(settings.idle_s));
    const Counts c1 = s.counters_.read();
    const ProcSample p1 = s.proc();
    r.idle_s = std::chrono::duration<double>(Clock::now() - start).count();
    r.idle_counts = c1 - c0;
    r.idle_cpu_stat_ms = p1.cpu_stat_ms - p0.cpu_stat_ms;
    r.idle_cpu_sched_ms = p1.cpu_sched_ms - p0.cpu_sched_ms;
    r.idle_switches = p1.voluntary_switches - p0.voluntary_switches;
}

}  // namespace

namespace {

// The first frame, and when the shim saw the program load and swap first.
bool measure_startup(Session& s, RoundResult& r) {
    auto startup = s.wait_first_frame(kStartTimeout);
    if (!startup) {
        r.problems.push_back("no complete first frame within 30 s" +
                             std::string(s.app_->alive() ? "" : " (the program died)"));
        return false;
    }
    r.startup_ms.push_back(*startup);
    const StartupMarks m = s.counters_.startup();
    if (m.loaded) r.loaded_ms.push_back(ms_between(s.spawned_, *m.loaded));
    if (m.first_scene_swap)
        r.first_scene_swap_ms.push_back(ms_between(s.spawned_, *m.first_scene_swap));
    if (m.first_slider_swap)
        r.first_slider_swap_ms.push_back(ms_between(s.spawned_, *m.first_slider_swap));
    if (s.viewable_) r.viewable_ms.push_back(ms_between(s.spawned_, *s.viewable_));
    if (s.last_incomplete_)
        r.last_incomplete_ms.push_back(ms_between(s.spawned_, *s.last_incomplete_));
    auto keep = [&](const std::vector<Clock::time_point>& swaps,
                    std::vector<std::vector<double>>& to) {
        for (std::size_t k = 0; k < swaps.size(); ++k) {
            if (to.size() <= k) to.resize(k + 1);
            to[k].push_back(ms_between(s.spawned_, swaps[k]));
        }
    };
    keep(m.scene_swaps, r.scene_swap_ms);
    keep(m.slider_swaps, r.slider_swap_ms);
    r.grab_ms.insert(r.grab_ms.end(), s.grab_ms_.begin(), s.grab_ms_.end());
    return true;
}

}  // namespace

void run_startup(const Subject& subject, const Settings& settings, RoundResult& r) {
    try {
        Session s(subject, settings.shim);
        measure_startup(s, r);
    } catch (const std::exception& e) {
        r.problems.push_back(std::string("error: ") + e.what());
    }
}

void run_round(const Subject& subject, const Settings& settings, RoundResult& r) {
    try {
        Session s(subject, settings.shim);
        if (!measure_startup(s, r)) return;
        if (!s.find_slider()) {
            r.problems.push_back("no slider window");
            return;
        }
        if (!s.counters_.attached()) r.problems.push_back("the counting shim is not loaded");
        s.settle(300ms);
        r.mem_start = s.proc();
        const auto maps_start = rss_by_mapping(s.app_->pid());

        measure_idle(s, settings, r);
        measure_clicks(s, settings, r);
        r.flood = measure_drag(s, settings.drag_events, Millis(0), "fast drag", r);
        r.mem_drag = s.proc();
        auto maps_drag = rss_by_mapping(s.app_->pid());
        for (const auto& [name, kb] : maps_start) maps_drag.try_emplace(name, 0);  // gone: 0 kB
        for (const auto& [name, kb] : maps_drag) {
            const auto before = maps_start.find(name);
            const long change = kb - (before == maps_start.end() ? 0 : before->second);
            if (change != 0) r.mem_changes.emplace_back(name, change);
        }
        r.paced = measure_drag(s, settings.drag_events, settings.pace, "paced drag", r);
        r.mem_second_drag = s.proc();
        measure_drag(s, std::max(settings.drag_events / 4, 1), settings.pace, "repeated paced drag",
                     r);
        r.mem_repeat = s.proc();
        measure_hover(s, settings, r);

        if (!s.app_->alive()) {
            r.problems.push_back("the program died: " +
                                 e2e::describe_wait_status(*s.app_->exit_status()));
        }
    } catch (const std::exception& e) {
        r.problems.push_back(std::string("error: ") + e.what());
    }
}

// ---- callgrind ----------------------------------------------------------------

bool is_own_object(const std::string& object, const std::string& program_path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::equivalent(object, program_path, ec)) return true;
    const std::string base = fs::path(object).filename().string();
    return base.rfind("libwexo.so", 0) == 0;
}

namespace {

struct AnnotateEntry {
    unsigned long long ir = 0;
    std::string function;  // "file:function"
    std::string object;    // empty where callgrind_annotate left it out
};

std::optional<AnnotateEntry> parse_entry(const std::string& line) {
    std::size_t i = line.find_first_not_of(' ');
    if (i == std::string::npos || !std::isdigit(static_cast<unsigned char>(line[i])))
        return std::nullopt;
    AnnotateEntry e;
    for (; i < line.size() && (std::isdigit(static_cast<unsigned char>(line[i])) || line[i] == ',');
         ++i)
        if (line[i] != ',') e.ir = e.ir * 10 + static_cast<unsigned long long>(line[i] - '0');
    // Past the share in brackets comes "file:function", then " [object]".
    const auto share_end = line.find(')', i);
    std::size_t name_at = share_end == std::string::npos ? i : share_end + 1;
    std::size_t name_end = line.size();
    const auto open = line.rfind(" [");
    if (open != std::string::npos && open >= name_at && line.back() == ']') {
        e.object = line.substr(open + 2, line.size() - open - 3);
        name_end = open;
    }
    e.function = line.substr(name_at, name_end - name_at);
    e.function.erase(0, e.function.find_first_not_of(' '));
    return e;
}

std::string bare_function(const std::string& file_function) {
    const auto colon = file_function.find(':');
    return colon == std::string::npos ? file_function : file_function.substr(colon + 1);
}

}  // namespace

void split_annotation(const std::vector<std::string>& lines, const std::string& program_path,
                      CallgrindSplit& split) {
    std::vector<AnnotateEntry> entries;
    bool in_table = false;
    for (const auto& line : lines) {
        if (line.find("PROGRAM TOTALS") != std::string::npos) {
            if (auto e = parse_entry(line)) split.program_total_ir = e->ir;
            continue;
        }
        // The function table follows its "file:function" heading and a rule.
        if (line.find("file:function") != std::string::npos) {
            in_table = true;
            continue;
        }
        if (!in_table || line.rfind("---", 0) == 0) continue;
        if (line.empty()) {
            if (!entries.empty()) break;
            continue;
        }
        if (auto e = parse_entry(line)) entries.push_back(*e);
    }
    // A function's inlined parts come without the object; the function's own
    // line names it.
    std::map<std::string, std::string> object_of;
    for (const auto& e : entries)
        if (!e.object.empty()) object_of.try_emplace(bare_function(e.function), e.object);
    const std::string root = std::string(PROJECT_SOURCE_DIR) + "/";
    for (auto& e : entries) {
        if (e.object.empty()) {
            const auto found = object_of.find(bare_function(e.function));
            e.object = found == object_of.end() ? "(object not named)" : found->second;
        }
        split.total_ir += e.ir;
        auto it = std::find_if(split.by_object.begin(), split.by_object.end(),
                               [&](const auto& o) { return o.first == e.object; });
        if (it == split.by_object.end()) {
            split.by_object.emplace_back(e.object, e.ir);
        } else {
            it->second += e.ir;
        }
        if (is_own_object(e.object, program_path)) {
            split.own_ir += e.ir;
            std::string name = e.function;
            if (name.rfind(root, 0) == 0) name.erase(0, root.size());
            auto f = std::find_if(split.own_functions.begin(), split.own_functions.end(),
                                  [&](const auto& o) { return o.first == name; });
            if (f == split.own_functions.end()) {
                split.own_functions.emplace_back(name, e.ir);
            } else {
                f->second += e.ir;
            }
        }
    }
}

namespace {

int run_command(const std::string& command) {
    const int st = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

}  // namespace

CallgrindSplit run_callgrind(const Subject& subject, int events, const std::string& keep) {
    CallgrindSplit split;
    split.events = events;
    const std::string out_dir = e2e::make_temp_dir("tarsel-callgrind-");
    try {
        Session s(subject, "", true, out_dir + "/callgrind.out.%p");
        if (!s.wait_first_frame(300s) || !s.find_slider()) {
            split.problems.push_back("callgrind: no first frame");
            return split;
        }
        const pid_t pid = s.app_->pid();
        const auto k = s.knob();
        if (!k) {
            split.problems.push_back("callgrind: no knob");
            return split;
        }
        s.x_.move_pointer(s.knob_x(*k), s.mid_y());
        std::this_thread::sleep_for(3s);  // the hover redraw, slow under valgrind
        if (run_command("callgrind_control -i on " + std::to_string(pid)) != 0) {
            split.problems.push_back("callgrind: callgrind_control -i on failed");
            return split;
        }
        const std::size_t from = s.feed_->size();
        fake_button(s.x_, 1, true);
        s.x_.sync();
        // One motion at a time, each waited for on the pipe and on the screen,
        // so that every motion gets its own frames as at a slow hand's pace.
        const int lo = kDragLowX - (s.slider_.x - s.window_.x);
        const int hi = kDragHighX - (s.slider_.x - s.window_.x);
        int p = *k, direction = 1;
        for (int i = 0; i < events; ++i) {
            p = sweep(p, direction, lo, hi);
            fake_motion(s.x_, s.knob_x(p), s.mid_y());
            s.x_.sync();
            if (s.feed_->wait_slider_count(from, static_cast<std::size_t>(i) + 2, 60s, 60s) <
                    static_cast<std::size_t>(i) + 2 ||
                !s.wait_knob(p, 60s)) {
                split.problems.push_back("callgrind: motion " + std::to_string(i + 1) +
                                         " not answered");
                break;
            }
        }
        fake_button(s.x_, 1, false);
        s.x_.sync();
        std::this_thread::sleep_for(1s);
        if (run_command("callgrind_control -d " + std::to_string(pid)) != 0) {
            split.problems.push_back("callgrind: callgrind_control -d failed");
            return split;
        }
        s.app_->terminate(10s);

        const std::string dump = out_dir + "/callgrind.out." + std::to_string(pid) + ".1";
        if (!std::filesystem::exists(dump)) {
            split.problems.push_back("callgrind: no dump at " + dump);
            return split;
        }
        if (!keep.empty()) {
            std::error_code copy_error;
            std::filesystem::copy_file(
                dump, keep, std::filesystem::copy_options::overwrite_existing, copy_error);
            if (copy_error) split.problems.push_back("callgrind: cannot keep the dump at " + keep);
        }
        const std::string cmd =
            "callgrind_annotate --inclusive=no --threshold=100 --auto=no '" + dump + "'";
        FILE* pipe = popen(cmd.c_str(), "r");
        if (!pipe) {
            split.problems.push_back("callgrind: cannot run callgrind_annotate");
            return split;
        }
        char buf[4096];
        std::vector<std::string> lines;
        while (std::fgets(buf, sizeof buf, pipe)) {
            std::string line = buf;
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
            lines.push_back(std::move(line));
        }
        pclose(pipe);
        split_annotation(lines, subject.path, split);
    } catch (const std::exception& e) {
        split.problems.push_back(std::string("callgrind: ") + e.what());
    }
    std::error_code ec;
    std::filesystem::remove_all(out_dir, ec);
    auto larger = [](const auto& a, const auto& b) { return a.second > b.second; };
    std::sort(split.by_object.begin(), split.by_object.end(), larger);
    std::sort(split.own_functions.begin(), split.own_functions.end(), larger);
    if (split.total_ir == 0 && split.problems.empty())
        split.problems.push_back("callgrind: no counts in the annotation");
    if (split.program_total_ir != split.total_ir && split.problems.empty())
        split.problems.push_back("callgrind: functions add up to " +
                                 std::to_string(split.total_ir) + " Ir, the program's total is " +
                                 std::to_string(split.program_total_ir));
    return split;
}

}  // namespace bench
