// SPDX-License-Identifier: MIT
#include "bench_support.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bench {

// Gathers what a benchmark can see of a running program and sends it input. The /proc figures are
// parsed afresh on each call, while CounterFile keeps one shared mapping and loads its fields
// atomically, giving Counts to subtract and StartupMarks on the steady clock. LineFeed's thread
// appends lines under a mutex and signals a condition variable; the waiting methods scan by index,
// which stays valid because no line is removed. Motion and button events sit in Xlib's buffer
// until something such as flush sends them.
double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// ---- /proc ----------------------------------------------------------------

namespace {

// Reads to the end of the stream because /proc files report a size of 0. A file that cannot be
// opened, as when the process has ended, gives nullopt.
std::optional<std::string> slurp(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The newline ties the key to the start of a line; callers put one before the text so that its
// first line can match too. The number follows the newline, the key and the colon, hence size + 2:
// 7 characters on for VmRSS. strtol skips the blanks and stops at the unit. A missing key gives 0.
long status_field(const std::string& status, const std::string& key) {
    const auto at = status.find("\n" + key + ":");
    if (at == std::string::npos) return 0;
    return std::strtol(status.c_str() + at + key.size() + 2, nullptr, 10);
}

}  // namespace

std::optional<ProcSample> sample_proc(pid_t pid) {
    const std::string dir = "/proc/" + std::to_string(pid);
    auto stat = slurp(dir + "/stat");
    auto status = slurp(dir + "/status");
    if (!stat || !status) return std::nullopt;
    ProcSample s;
    // The command name may hold spaces; the fields after it do not.
    const auto close = stat->rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(stat->substr(close + 2));
    std::vector<std::string> f;
    for (std::string w; fields >> w;) f.push_back(w);
    // After the name: state is field 3, utime 14 and stime 15 (1-based, man 5 proc).
    if (f.size() < 13) return std::nullopt;
    const double tick_ms = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    // f[0] is field 3, so field n is f[n - 3]. With 100 ticks a second a tick is 10 ms, and 120 +
    // 30 ticks make 1500 ms.
    s.cpu_stat_ms = (std::stod(f[11]) + std::stod(f[12])) * tick_ms;
    s.rss_kb = status_field("\n" + *status, "VmRSS");
    s.rss_anon_kb = status_field("\n" + *status, "RssAnon");
    s.rss_file_kb = status_field("\n" + *status, "RssFile");

    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator(dir + "/task", ec)) {
        const std::string t = task.path().string();
        // The first number in schedstat is time on the CPU in nanoseconds. A thread that ends
        // between the listing and this read adds no time but still counts in threads.
        if (auto sched = slurp(t + "/schedstat")) {
            s.cpu_sched_ms += std::strtod(sched->c_str(), nullptr) / 1e6;
        }
        if (auto ts = slurp(t + "/status")) {
            s.voluntary_switches += status_field("\n" + *ts, "voluntary_ctxt_switches");
        }
        ++s.threads;
    }
    return s;
}

std::map<std::string, long> rss_by_mapping(pid_t pid) {
    std::map<std::string, long> out;
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
    std::string line, name;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // A mapping's header starts with its address range, lower-case hex.
        if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
            // A field name such as AnonHugePages also begins with a hex digit, but has no dash
            // before its first space. The path is the rest of the line, as it can hold spaces;
            // name ends up empty for an unnamed mapping.
            std::istringstream f(line);
            std::string range, perms, offset, dev, inode;
            f >> range >> perms >> offset >> dev >> inode;
            std::getline(f, name);
            name.erase(0, name.find_first_not_of(' '));
        } else if (line.rfind("Size:", 0) == 0 && name.empty()) {
            // Unnamed: told apart by size, which says what they are (a thread's
            // stack is 8 MiB and a page, a thread's malloc arena 64 MiB...).
            name = "anonymous, " + std::to_string(std::strtol(line.c_str() + 5, nullptr, 10)) +
                   " kB mappings";
        } else if (line.rfind("Rss:", 0) == 0) {
            // One file is often mapped in several pieces, so they are added: 100, 20 and 8 kB
            // under one path give 128. Size precedes Rss in smaps, so an unnamed mapping has its
            // made-up name by now.
            out[name] += std::strtol(line.c_str() + 4, nullptr, 10);
        }
    }
    return out;
}

// ---- the shim's counters ----------------------------------------------------

Counts Counts::operator-(const Counts& e) const {
    // The counters are unsigned, so the earlier reading must be on the right: 7 - 10 would wrap to
    // a huge number. A counter added to Counts needs its own line here, or its difference stays 0.
    Counts d;
    d.scene_swaps = scene_swaps - e.scene_swaps;
    d.slider_swaps = slider_swaps - e.slider_swaps;
    d.scene_displays = scene_displays - e.scene_displays;
    d.slider_displays = slider_displays - e.slider_displays;
    d.scene_display_ns = scene_display_ns - e.scene_display_ns;
    d.slider_display_ns = slider_display_ns - e.slider_display_ns;
    d.timers_set = timers_set - e.timers_set;
    d.timers_fired = timers_fired - e.timers_fired;
    d.timers_untracked = timers_untracked - e.timers_untracked;
    d.selects = selects - e.selects;
    d.post_redisplays = post_redisplays - e.post_redisplays;
    d.mouse_events = mouse_events - e.mouse_events;
    d.motion_events = motion_events - e.motion_events;
    d.passive_events = passive_events - e.passive_events;
    d.make_currents = make_currents - e.make_currents;
    d.make_current_ns = make_current_ns - e.make_current_ns;
    return d;
}

std::uint64_t Counts::activity() const {
    return scene_swaps + slider_swaps + scene_displays + slider_displays + timers_set +
           timers_fired + selects + post_redisplays + mouse_events + motion_events + passive_events;
}

CounterFile::CounterFile(std::string path) : path_(std::move(path)) {}

CounterFile::~CounterFile() {
    if (map_) munmap(const_cast<BenchCounters*>(map_), sizeof(BenchCounters));
}

bool CounterFile::attached() {
    if (!map_) {
        int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        // Touching a mapped page past the end of the file would raise SIGBUS, so a file still
        // shorter than the struct is left for a later call to try again. The mapping outlives the
        // descriptor closed below.
        if (fstat(fd, &st) == 0 && st.st_size >= static_cast<off_t>(sizeof(BenchCounters))) {
            void* p = mmap(nullptr, sizeof(BenchCounters), PROT_READ, MAP_SHARED, fd, 0);
            if (p != MAP_FAILED) map_ = static_cast<const BenchCounters*>(p);
        }
        ::close(fd);
        if (!map_) return false;
    }
    // Acquire pairs with a release store of the magic: a reader that sees the value also sees what
    // was written before it.
    return __atomic_load_n(&map_->magic, __ATOMIC_ACQUIRE) == BENCH_COUNTERS_MAGIC;
}

Counts CounterFile::read() {
    Counts c;
    if (!attached()) return c;
    // Relaxed loads keep each value whole but do not order them, so counters read while the
    // program runs can be from slightly different moments.
    auto load = [](const std::uint64_t& v) { return __atomic_load_n(&v, __ATOMIC_RELAXED); };
    for (const auto& w : map_->windows) {
        const auto kind = load(w.kind);
        if (kind == BENCH_WINDOW_TOP) {
            c.scene_swaps += load(w.swaps);
            c.scene_displays += load(w.displays);
            c.scene_display_ns += load(w.display_ns);
        } else if (kind == BENCH_WINDOW_SUB) {
            c.slider_swaps += load(w.swaps);
            c.slider_displays += load(w.displays);
            c.slider_display_ns += load(w.display_ns);
        }
    }
    c.timers_set = load(map_->timers_set);
    c.timers_fired = load(map_->timers_fired);
    c.timers_untracked = load(map_->timers_untracked);
    c.selects = load(map_->selects);
    c.post_redisplays = load(map_->post_redisplays);
    c.mouse_events = load(map_->mouse_events);
    c.motion_events = load(map_->motion_events);
    c.passive_events = load(map_->passive_events);
    c.make_currents = load(map_->make_currents);
    c.make_current_ns = load(map_->make_current_ns);
    return c;
}

StartupMarks CounterFile::startup() {
    StartupMarks m;
    if (!attached()) return m;
    // The shim stamps CLOCK_MONOTONIC, the steady clock's own on Linux.
    auto mark = [](std::uint64_t ns) -> std::optional<Clock::time_point> {
        if (ns == 0) return std::nullopt;
        return Clock::time_point(std::chrono::nanoseconds(ns));
    };
    auto load = [](const std::uint64_t& v) { return __atomic_load_n(&v, __ATOMIC_RELAXED); };
    m.loaded = mark(load(map_->loaded_ns));
    for (const auto& w : map_->windows) {
        const auto at = mark(load(w.first_swap_ns));
        if (!at) continue;
        const auto kind = load(w.kind);
        std::optional<Clock::time_point>* slot = kind == BENCH_WINDOW_TOP   ? &m.first_scene_swap
                                                 : kind == BENCH_WINDOW_SUB ? &m.first_slider_swap
                                                                            : nullptr;
        // With several windows of one kind, the earliest first swap wins.
        if (slot && (!*slot || *at < **slot)) *slot = at;
        auto* swaps = kind == BENCH_WINDOW_TOP   ? &m.scene_swaps
                      : kind == BENCH_WINDOW_SUB ? &m.slider_swaps
                                                 : nullptr;
        if (!swaps) continue;
        for (const auto& ns : w.early_swap_ns)
            if (auto t = mark(load(ns))) swaps->push_back(*t);
    }
    std::sort(m.scene_swaps.begin(), m.scene_swaps.end());
    std::sort(m.slider_swaps.begin(), m.slider_swaps.end());
    return m;
}

// ---- report lines -----------------------------------------------------------

bool is_slider_line(const std::string& text) { return text.rfind("We got a \"slider(", 0) == 0; }

LineFeed::LineFeed(e2e::Process& process) : process_(process) {
    thread_ = std::thread([this] { run(); });
}

LineFeed::~LineFeed() { stop(); }

// The thread sees the flag after its current read, which waits up to 50 ms. The joinable test lets
// the destructor follow an explicit stop. ended_ is not set here, so a waiter still runs to its
// timeout.
void LineFeed::stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void LineFeed::run() {
    while (!stop_) {
        // Read without the lock, so that size() and the others are not held up meanwhile. The
        // stamp is taken before locking, so a busy mutex does not make a line look late.
        auto text = process_.read_line(Millis(50));
        const auto now = Clock::now();
        std::lock_guard lock(mutex_);
        if (text) {
            lines_.push_back({now, *text});
            changed_.notify_all();
        } else if (process_.at_eof()) {
            ended_ = true;
            changed_.notify_all();
            return;
        }
    }
}

std::size_t LineFeed::size() {
    std::lock_guard lock(mutex_);
    return lines_.size();
}

// Returns a copy, since the thread's next push_back may move the vector. An index at or past
// size() throws std::out_of_range.
Line LineFeed::at(std::size_t index) {
    std::lock_guard lock(mutex_);
    return lines_.at(index);
}

bool LineFeed::ended() {
    std::lock_guard lock(mutex_);
    return ended_;
}

std::vector<std::string> LineFeed::texts() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& l : lines_) out.push_back(l.text);
    return out;
}

std::optional<std::size_t> LineFeed::wait_slider_line(std::size_t from, Millis timeout) {
    std::unique_lock lock(mutex_);
    // A fixed deadline: lines of other kinds wake the wait without extending it. i is kept between
    // scans, so no line is tested twice.
    const auto deadline = Clock::now() + timeout;
    std::size_t i = from;
    for (;;) {
        for (; i < lines_.size(); ++i)
            if (is_slider_line(lines_[i].text)) return i;
        if (ended_) return std::nullopt;
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) {
            // A line can slip in between the timeout and getting the mutex back, hence one last
            // scan.
            for (; i < lines_.size(); ++i)
                if (is_slider_line(lines_[i].text)) return i;
            return std::nullopt;
        }
    }
}

std::size_t LineFeed::count_slider_lines(std::size_t from) {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (std::size_t i = from; i < lines_.size(); ++i) n += is_slider_line(lines_[i].text) ? 1 : 0;
    return n;
}

std::size_t LineFeed::wait_slider_count(std::size_t from, std::size_t n, Millis quiet,
                                        Millis timeout) {
    const auto deadline = Clock::now() + timeout;
    std::unique_lock lock(mutex_);
    auto count = [&] {
        std::size_t k = 0;
        for (std::size_t i = from; i < lines_.size(); ++i) k += is_slider_line(lines_[i].text);
        return k;
    };
    for (;;) {
        const std::size_t have = count();
        if (have >= n || ended_) return have;
        const auto before = lines_.size();
        // A line of any kind restarts the quiet period, but the deadline caps it: with 900 ms gone
        // of a 1000 ms timeout, a quiet of 200 ms waits 100 ms at most.
        const auto until = std::min(deadline, Clock::now() + quiet);
        changed_.wait_until(lock, until, [&] { return lines_.size() != before || ended_; });
        if (lines_.size() == before && !ended_) {
            // Nothing for `quiet`, or the overall deadline passed.
            return count();
        }
    }
}

// ---- the screen -------------------------------------------------------------

std::optional<int> knob_in_row(const e2e::Image& row) {
    constexpr int kBevel = 3, kMinRun = 30;
    int run = 0;
    for (int x = kBevel; x < row.width - kBevel; ++x) {
        if (e2e::near(row.at(x, 0), kTroughFace, 6)) {
            run = 0;
            continue;
        }
        // The 30th pixel settles a run: one starting at x = 100 gets here at x = 129, and 129 - 30
        // + 1 + 20 gives a centre of 120. Shorter runs are dropped when the trough's colour
        // returns. The scan starts at x = 3, so 23 is the least result.
        if (++run == kMinRun) return x - kMinRun + 1 + kKnobBefore;
    }
    return std::nullopt;
}

std::optional<int> knob_on_screen(const e2e::XSession& x, const e2e::Rect& slider) {
    const e2e::Image row =
        x.grab(e2e::Rect{slider.x, slider.y + slider.height / 2, slider.width, 1});
    return knob_in_row(row);
}

// ---- input --------------------------------------------------------------------

void fake_motion(e2e::XSession& x, int screen_x, int screen_y) {
    // The last argument is a delay in milliseconds; CurrentTime is 0, so the server adds none.
    XTestFakeMotionEvent(x.raw(), DefaultScreen(x.raw()), screen_x, screen_y, CurrentTime);
}

void fake_button(e2e::XSession& x, int button, bool down) {
    XTestFakeButtonEvent(x.raw(), static_cast<unsigned>(button), down ? True : False, CurrentTime);
}

void flush(e2e::XSession& x) { XFlush(x.raw()); }

}  // namespace bench
