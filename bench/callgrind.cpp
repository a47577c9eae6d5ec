// SPDX-License-Identifier: MIT
#include "callgrind.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

namespace bench {

using namespace std::chrono_literals;

// Counts the instructions a program executes while its knob is dragged, and divides them by object
// and by the project's own functions. run_callgrind starts the program in a Session,
// drag_instrumented switches counting on, drags and asks for a dump, and split_dump hands
// callgrind_annotate's table to split_annotation. One CallgrindSplit travels through these steps,
// collecting counts and problem texts; finish_split comes last, as it sorts the sums and checks
// them against the program's total. Own code is the program file itself or a library whose file
// name starts with libwexo.so.
bool is_own_object(const std::string& object, const std::string& program_path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Compares the files themselves, so a link or another spelling of the path matches. The error
    // code keeps a name that is no file, such as "(object not named)", from throwing.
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
    // Builds the count digit by digit, stepping over the thousands commas: 1,234 goes 1, 12, 123,
    // 1234.
    for (; i < line.size() && (std::isdigit(static_cast<unsigned char>(line[i])) || line[i] == ',');
         ++i)
        if (line[i] != ',') e.ir = e.ir * 10 + static_cast<unsigned long long>(line[i] - '0');
    // Past the share in brackets comes "file:function", then " [object]".
    const auto share_end = line.find(')', i);
    std::size_t name_at = share_end == std::string::npos ? i : share_end + 1;
    std::size_t name_end = line.size();
    const auto open = line.rfind(" [");
    if (open != std::string::npos && open >= name_at && line.back() == ']') {
        // The three characters taken off are the blank and the two brackets: with open at 40 in a
        // line of 52, 9 remain for the object.
        e.object = line.substr(open + 2, line.size() - open - 3);
        name_end = open;
    }
    e.function = line.substr(name_at, name_end - name_at);
    e.function.erase(0, e.function.find_first_not_of(' '));
    return e;
}

std::string bare_function(const std::string& file_function) {
    // The first colon ends the file, since a C++ name has colons of its own: a.cpp:ns::f gives
    // ns::f.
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
            // Blank lines before the first entry are passed over; one after it ends the table.
            if (!entries.empty()) break;
            continue;
        }
        if (auto e = parse_entry(line)) entries.push_back(*e);
    }
    // A function's inlined parts come without the object; the function's own
    // line names it.
    std::map<std::string, std::string> object_of;
    // The first line that names an object for a function decides; try_emplace leaves it in place
    // when others follow.
    for (const auto& e : entries)
        if (!e.object.empty()) object_of.try_emplace(bare_function(e.function), e.object);
    const std::string root = std::string(PROJECT_SOURCE_DIR) + "/";
    for (auto& e : entries) {
        if (e.object.empty()) {
            // Costs with no known object get a bucket of their own instead of being dropped, so
            // total_ir can still match the program's total.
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
            // Lines with and without an object can carry the same name, so their counts are merged
            // into one row.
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
    // system() returns a wait status, not an exit code. A command the shell cannot find gives 127;
    // anything but a normal exit gives -1.
    const int st = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// From the press to the release, `events` motions, one at a time, each
// waited for on the pipe and on the screen, so that every motion gets its
// own frames as at a slow hand's pace; the instrumentation on throughout.
bool drag_instrumented(Session& s, int knob, int events, CallgrindSplit& split) {
    const std::string pid = std::to_string(s.app_->pid());
    s.x_.move_pointer(s.knob_x(knob), s.mid_y());
    std::this_thread::sleep_for(3s);  // the hover redraw, slow under valgrind
    // Switched on after the pause for the hover redraw, to keep that cost out of the counts.
    if (run_command("callgrind_control -i on " + pid) != 0) {
        split.problems.push_back("callgrind: callgrind_control -i on failed");
        return false;
    }
    // Taken before the press so that the press's own line is among those counted: the first motion
    // waits for 2 lines, the tenth for 11.
    const std::size_t from = s.feed_->size();
    fake_button(s.x_, 1, true);
    s.x_.sync();
    int p = knob, direction = 1;
    for (int i = 0; i < events; ++i) {
        p = sweep(p, direction, s.drag_low(), s.drag_high());
        fake_motion(s.x_, s.knob_x(p), s.mid_y());
        s.x_.sync();
        const auto want = static_cast<std::size_t>(i) + 2;  // the press's line and this one's
        if (s.feed_->wait_slider_count(from, want, 60s, 60s) < want || !s.wait_knob(p, 60s)) {
            split.problems.push_back("callgrind: motion " + std::to_string(i + 1) +
                                     " not answered");
            // Leaves the loop, not the method: the button is still released and the dump still
            // asked for, so the counts so far are kept alongside the problem.
            break;
        }
    }
    fake_button(s.x_, 1, false);
    s.x_.sync();
    std::this_thread::sleep_for(1s);
    if (run_command("callgrind_control -d " + pid) != 0) {
        split.problems.push_back("callgrind: callgrind_control -d failed");
        return false;
    }
    return true;
}

// callgrind_annotate's exclusive function table for `dump`, a line each.
std::optional<std::vector<std::string>> annotate(const std::string& dump) {
    // Exclusive costs count an instruction under one function, and a threshold of 100 keeps the
    // small functions in, so the rows can add up to the program's total.
    const std::string cmd =
        "callgrind_annotate --inclusive=no --threshold=100 --auto=no '" + dump + "'";
    FILE* pipe = popen(cmd.c_str(), "r");
    // popen succeeds once the shell starts, even if the tool is missing; that shows up later as a
    // table with no counts.
    if (!pipe) return std::nullopt;
    char buf[4096];
    std::vector<std::string> lines;
    while (std::fgets(buf, sizeof buf, pipe)) {
        std::string line = buf;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        lines.push_back(std::move(line));
    }
    pclose(pipe);
    return lines;
}

// Keeps a copy of the dump at `keep` (unless empty) and splits its annotation.
void split_dump(const std::string& dump, const std::string& keep, const std::string& program,
                CallgrindSplit& split) {
    if (!std::filesystem::exists(dump)) {
        split.problems.push_back("callgrind: no dump at " + dump);
        return;
    }
    if (!keep.empty()) {
        std::error_code copy_error;
        std::filesystem::copy_file(dump, keep, std::filesystem::copy_options::overwrite_existing,
                                   copy_error);
        if (copy_error) split.problems.push_back("callgrind: cannot keep the dump at " + keep);
    }
    const auto lines = annotate(dump);
    if (!lines) {
        split.problems.push_back("callgrind: cannot run callgrind_annotate");
        return;
    }
    split_annotation(*lines, program, split);
}

// Largest first, and a problem if the counts are missing or do not add up.
void finish_split(CallgrindSplit& split) {
    auto larger = [](const auto& a, const auto& b) { return a.second > b.second; };
    std::sort(split.by_object.begin(), split.by_object.end(), larger);
    std::sort(split.own_functions.begin(), split.own_functions.end(), larger);
    // Both checks keep quiet when a problem is already noted, as it may explain the counts. An
    // empty table adds its text here and so silences the comparison below.
    if (split.total_ir == 0 && split.problems.empty())
        split.problems.push_back("callgrind: no counts in the annotation");
    if (split.program_total_ir != split.total_ir && split.problems.empty())
        split.problems.push_back("callgrind: functions add up to " +
                                 std::to_string(split.total_ir) + " Ir, the program's total is " +
                                 std::to_string(split.program_total_ir));
}

}  // namespace

CallgrindSplit run_callgrind(const Subject& subject, int events, const std::string& keep) {
    CallgrindSplit split;
    split.events = events;
    const std::string out_dir = e2e::make_temp_dir("tarsel-callgrind-");
    try {
        // callgrind replaces %p with the process id, which is why the dump's path is built from
        // the pid below; .1 is the first dump, the one asked for after the drag.
        Session s(subject, "", out_dir + "/callgrind.out.%p");
        const auto knob = s.wait_first_frame(300s) && s.find_slider() ? s.knob() : std::nullopt;
        if (!knob) {
            split.problems.push_back("callgrind: no first frame or no knob");
        } else if (drag_instrumented(s, *knob, events, split)) {
            const pid_t pid = s.app_->pid();
            s.app_->terminate(10s);
            split_dump(out_dir + "/callgrind.out." + std::to_string(pid) + ".1", keep, subject.path,
                       split);
        }
    } catch (const std::exception& e) {
        split.problems.push_back(std::string("callgrind: ") + e.what());
    }
    std::error_code ec;
    // The Session is destroyed at the end of the try block, before its output directory goes. A
    // failure to remove the directory is ignored.
    std::filesystem::remove_all(out_dir, ec);
    finish_split(split);
    return split;
}

}  // namespace bench
