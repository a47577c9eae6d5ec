// SPDX-License-Identifier: MIT
#include "machine.h"

#include <sched.h>
#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "harness.h"

namespace bench {

namespace {

// Builds the list of name and value pairs that describes the machine, from /proc, system calls and
// the output of shell commands. machine runs the commands through capture and picks single fields
// out of longer text with after_colon. A failing command raises no error here: capture drops
// stderr and returns whatever reached stdout, less trailing newlines and spaces, so a value may be
// empty.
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

// Finds the key anywhere in the text, then takes what follows the next colon up to the end of that
// line, leading spaces skipped: "MemTotal:   16384 kB" gives "16384 kB". A missing key or colon
// gives an empty string.
std::string after_colon(const std::string& text, const std::string& key) {
    const auto at = text.find(key);
    if (at == std::string::npos) return "";
    auto begin = text.find(':', at);
    if (begin == std::string::npos) return "";
    begin = text.find_first_not_of(' ', begin + 1);
    const auto end = text.find('\n', begin);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

}  // namespace

Machine machine(const std::string& build) {
    Machine m;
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
    // The affinity mask can hold fewer processors than the machine has, for example under taskset;
    // if it can't be read, the count from cpuinfo stands in.
    const int usable = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : processors;
    m.emplace_back("CPU", model.empty() ? "unknown" : model);
    m.emplace_back("cores", std::to_string(processors) + " logical, " + std::to_string(usable) +
                                " usable by the benchmark");
    std::ifstream meminfo("/proc/meminfo");
    // Only the first line is read, which is where the kernel puts MemTotal.
    std::getline(meminfo, line);
    m.emplace_back("memory", after_colon(line, "MemTotal"));
    utsname u{};
    uname(&u);
    m.emplace_back("kernel", std::string(u.sysname) + " " + u.release + " " + u.machine);

    std::string renderer, version;
    if (!capture("command -v glxinfo").empty()) {
        try {
            // glxinfo needs a display, so a server runs for the length of this block. An exception
            // leaves renderer empty, and the package version is listed instead.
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
    m.emplace_back("tarsel build", build);
    m.emplace_back("freeglut", capture("dpkg-query -W -f='${Version}' 'libglut3*' | head -1"));
    m.emplace_back("Xvfb", capture("dpkg-query -W -f='${Version}' xvfb"));
    if (const char* t = std::getenv("LP_NUM_THREADS")) m.emplace_back("LP_NUM_THREADS", t);
    return m;
}

std::string load_average() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

}  // namespace bench
