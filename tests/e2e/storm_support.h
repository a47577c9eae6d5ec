// SPDX-License-Identifier: MIT
// What the storms of random input share: the seed and length a run takes
// from the environment, the resident size, and the program with its
// standard output kept byte for byte.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "harness.h"

namespace e2e {

using namespace std::chrono_literals;

inline std::uint64_t stormSeed() {
    if (const char* s = std::getenv("TARSEL_STORM_SEED"); s && *s) return std::stoull(s);
    return std::random_device{}() | (std::uint64_t{std::random_device{}()} << 32);
}

inline int stormEvents() {
    if (const char* s = std::getenv("TARSEL_STORM_EVENTS"); s && *s)
        return std::max(1000, std::atoi(s));
    return 10000;
}

inline long rssKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            long kib = -1;
            in >> kib;
            return kib;
        }
        in.ignore(1 << 20, '\n');
    }
    return -1;
}

// The program with its standard output kept byte for byte, so that a line cut
// short, even one missing only its newline, shows.
class RawProgram {
public:
    RawProgram(const std::string& path, const std::string& display) {
        char tmpl[] = "/tmp/storm-stderr-XXXXXX";
        const int err = mkostemp(tmpl, O_CLOEXEC);
        if (err < 0) throw std::runtime_error("mkostemp failed");
        err_path_ = tmpl;
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
        std::vector<std::string> env = {"DISPLAY=" + display};
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
        std::vector<char*> envp;
        envp.reserve(env.size() + 1);
        for (auto& s : env) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::string arg0 = path;
        char* argv[] = {arg0.data(), nullptr};
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            const int null = open("/dev/null", O_RDONLY);
            dup2(null, 0);
            dup2(out[1], 1);
            dup2(err, 2);
            execve(path.c_str(), argv, envp.data());
            _exit(127);
        }
        close(out[1]);
        close(err);
        fd_ = out[0];
    }

    ~RawProgram() {
        if (!status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
        unlink(err_path_.c_str());
    }

    pid_t pid() const { return pid_; }
    const std::string& bytes() const { return bytes_; }
    bool eof() const { return eof_; }

    // Reads what arrives within `timeout`; false when nothing did.
    bool pump(Millis timeout) {
        if (eof_) return false;
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return false;
        char chunk[65536];
        const ssize_t n = read(fd_, chunk, sizeof chunk);
        if (n <= 0) {
            eof_ = true;
            return false;
        }
        bytes_.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    // The next whole line, waiting up to `timeout` for it.
    std::optional<std::string> nextLine(Millis timeout) {
        const auto deadline = Clock::now() + timeout;
        for (;;) {
            const auto nl = bytes_.find('\n', read_);
            if (nl != std::string::npos) {
                std::string line = bytes_.substr(read_, nl - read_);
                read_ = nl + 1;
                return line;
            }
            const auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now());
            if (eof_ || left <= 0ms) return std::nullopt;
            pump(left);
        }
    }

    // Every line that arrives until `quiet` passes without one.
    std::vector<std::string> linesUntilQuiet(Millis quiet) {
        std::vector<std::string> out;
        while (auto line = nextLine(quiet)) out.push_back(*line);
        return out;
    }

    // Reads to the end of the output.
    void readToEnd(Millis timeout) {
        const auto deadline = Clock::now() + timeout;
        while (!eof_ && Clock::now() < deadline) pump(50ms);
    }

    std::optional<int> waitExit(Millis timeout) {
        const auto deadline = Clock::now() + timeout;
        while (!status_) {
            int st = 0;
            if (waitpid(pid_, &st, WNOHANG) == pid_) {
                status_ = st;
                break;
            }
            if (Clock::now() >= deadline) break;
            pump(10ms);
        }
        return status_;
    }

    bool alive() { return !waitExit(0ms); }

    std::string stderrText() const {
        std::ifstream in(err_path_);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::string report() const {
        std::ostringstream os;
        const std::size_t from = bytes_.size() > 4000 ? bytes_.size() - 4000 : 0;
        os << "stdout (" << bytes_.size() << " bytes, last ones):\n"
           << bytes_.substr(from) << "\nstderr:\n"
           << stderrText();
        return os.str();
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    bool eof_ = false;
    std::optional<int> status_;
    std::string bytes_;
    std::size_t read_ = 0;
    std::string err_path_;
};

// Every byte of the output belongs to a whole report line.
inline ::testing::AssertionResult allWholeLines(
    const std::string& bytes, const std::function<bool(const std::string&)>& is_report) {
    if (!bytes.empty() && bytes.back() != '\n')
        return ::testing::AssertionFailure()
               << "output ends inside a line: '" << bytes.substr(bytes.rfind('\n') + 1) << "'";
    std::istringstream in(bytes);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (!is_report(line))
            return ::testing::AssertionFailure()
                   << "line " << n << " is not a report: '" << line << "'";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace e2e
