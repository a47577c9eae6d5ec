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

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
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

// A storm's program on its own Xvfb, the sizes asked of its window in order,
// and the buttons held; what its lines look like is the storm's own.
class StormTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (HasFailure() && app_) std::cerr << app_->report() << "\n";
    }

    // The line the program prints for a reshape.
    virtual std::string reshape_text(int width, int height) const = 0;
    // Checks a line seen during the storm.
    virtual void check_line(const std::string& line) = 0;
    // Waits until the program's windows are laid out for the size.
    virtual ::testing::AssertionResult laid_out(int width, int height) = 0;

    // Prints and records the storm's seed, so that a failing storm can be
    // replayed, and gives the random source it seeds.
    std::mt19937_64 seeded(const std::string& what, std::uint64_t seed, int events) {
        std::cout << what << " seed " << seed << " (TARSEL_STORM_SEED=" << seed << " replays it), "
                  << events << " events" << std::endl;
        RecordProperty("seed", std::to_string(seed));
        return std::mt19937_64(seed);
    }

    // Starts the program and waits for its window and its first reshape.
    void launch(const std::string& path, const std::string& title, std::pair<int, int> size) {
        xvfb_ = std::make_unique<Xvfb>();
        x_ = std::make_unique<XSession>(xvfb_->display());
        app_ = std::make_unique<RawProgram>(path, xvfb_->display());
        auto w = x_->wait_for_window(title, Millis(15000));
        ASSERT_TRUE(w) << "no window\n" << app_->report();
        main_ = *w;
        ASSERT_EQ(app_->nextLine(Millis(15000)), reshape_text(size.first, size.second))
            << app_->report();
        size_ = size;
        requested_.push_back(size);
    }

    void resize(int width, int height) {
        x_->resize(main_, width, height);
        size_ = {width, height};
        requested_.push_back(size_);
    }

    // Resizes and waits for the report of exactly this size; the reshape
    // comes after every event sent before it, so the program has caught up.
    ::testing::AssertionResult resize_and_wait(int width, int height) {
        resize(width, height);
        const std::string want = reshape_text(width, height);
        const auto deadline = Clock::now() + Millis(10000);
        while (Clock::now() < deadline) {
            const auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now());
            auto line = app_->nextLine(std::max(left, Millis(0)));
            if (!line) break;
            check_line(*line);
            if (*line == want) return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "no '" << want << "'; program " << (app_->alive() ? "alive" : "dead");
    }

    // Resizes to the size, from another first if it has it already, so that
    // a reshape report shows the program has caught up, then waits for the
    // layout.
    ::testing::AssertionResult settle_at(int width, int height) {
        if (size_ == std::pair{width, height}) {
            auto r = resize_and_wait(width, height - 1);
            if (!r) return r;
        }
        auto r = resize_and_wait(width, height);
        if (!r) return r;
        return laid_out(width, height);
    }

    // A reshape reported: a size asked for since the last one reported.
    void check_reshape(std::pair<int, int> size, const std::string& line) {
        while (matched_ < requested_.size() && requested_[matched_] != size) ++matched_;
        EXPECT_LT(matched_, requested_.size())
            << "'" << line << "' is no size asked for since the last one reported";
    }

    void read_available() {
        while (auto line = app_->nextLine(Millis(0))) check_line(*line);
    }

    // A random button: the wheel clicks a notch; 1 to 3 are pressed or let
    // go, and now and then a press is held long enough for the repeat to
    // start, at most `most_holds` times a storm.
    void random_button(std::mt19937_64& rng, int most_holds) {
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const int b = pick(1, 5);
        if (b >= 4) {
            x_->click(b);
        } else if (down_[b]) {
            x_->release(b);
            down_[b] = false;
        } else {
            x_->press(b);
            down_[b] = true;
            if (holds_ < most_holds && pick(0, 40) == 0) {
                ++holds_;
                std::this_thread::sleep_for(Millis(pick(450, 700)));
            }
        }
    }

    // A random size between 1x1 and `most` a side, tiny a quarter of the time.
    void random_resize(std::mt19937_64& rng, int most) {
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const bool tiny = pick(0, 3) == 0;
        const int w = tiny ? pick(1, 80) : pick(1, most);
        resize(w, tiny ? pick(1, 80) : pick(1, most));
    }

    void release_all() {
        for (int b = 1; b <= 5; ++b) {
            if (down_[b]) x_->release(b);
            down_[b] = false;
        }
    }

    std::unique_ptr<Xvfb> xvfb_;
    std::unique_ptr<XSession> x_;
    std::unique_ptr<RawProgram> app_;
    WindowId main_ = 0;
    std::pair<int, int> size_;
    std::vector<std::pair<int, int>> requested_;
    std::size_t matched_ = 0;
    bool down_[6] = {};
    int holds_ = 0;
};

}  // namespace e2e
