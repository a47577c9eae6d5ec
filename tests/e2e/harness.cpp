// SPDX-License-Identifier: MIT
#include "harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace e2e {

namespace {

// Reads errno at the moment of the call, so it has to follow the failed call directly, before
// another library call can overwrite it.
std::runtime_error sys_error(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

// A file that cannot be opened gives an empty string rather than an error, so log() and
// stderr_text() can still be used while a failure is being reported.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Leaves an empty file behind and returns its name; the caller opens it again by that name and
// unlinks it when done. An empty TMPDIR counts as unset.
std::string make_temp_file(const std::string& prefix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "XXXXXX";
    // mkostemp writes the chosen name over the X's in place, so it needs a writable buffer with
    // its own terminating zero.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    int fd = mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0) throw sys_error("mkostemp " + tmpl);
    close(fd);
    return buf.data();
}

// Waits for `pid` up to `timeout`; the status if it exited.
std::optional<int> wait_pid(pid_t pid, Millis timeout) {
    // waitpid has no timeout of its own, hence the polling with WNOHANG. An empty result means
    // either still running at the deadline or not a child that can be waited for.
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        int st = 0;
        pid_t r = waitpid(pid, &st, WNOHANG);
        if (r == pid) return st;
        if (r < 0 && errno != EINTR) return std::nullopt;  // not ours / already reaped
        // Tested after waitpid, so that a timeout of 0 still makes one attempt.
        if (Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(Millis(5));
    }
}

// Asks with SIGTERM and, once the grace has run out, forces the end with SIGKILL, which a process
// cannot catch; the second wait may therefore block. The result is a raw wait status, to be read
// with WIFEXITED and its like.
int stop_pid(pid_t pid, Millis grace) {
    kill(pid, SIGTERM);
    if (auto st = wait_pid(pid, grace)) return *st;
    kill(pid, SIGKILL);
    int st = 0;
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    return st;
}

// The pointers lead into the strings of v, so v must stay alive and unchanged until the exec. It
// is built before the fork because allocating is not async-signal-safe.
std::vector<char*> c_argv(std::vector<std::string>& v) {
    std::vector<char*> out;
    for (auto& s : v) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Only async-signal-safe calls between fork and exec. A test killed by its
// timeout takes its X server and program with it instead of leaving them.
void redirect_child(int in_fd, int out_fd, int err_fd) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // A descriptor made by dup2 does not inherit close-on-exec, so 0, 1 and 2 survive the exec
    // while the originals close. A negative argument leaves that stream as it was.
    if (in_fd >= 0) dup2(in_fd, 0);
    if (out_fd >= 0) dup2(out_fd, 1);
    if (err_fd >= 0) dup2(err_fd, 2);
}

// Last X error seen by any connection; Xlib's default handler would exit.
int g_last_x_error = 0;
// Returning lets the Xlib call that caused the error come back with a failure, which matters for
// windows that vanish while they are being queried. A later error replaces an earlier one not yet
// taken.
int record_x_error(Display*, XErrorEvent* ev) {
    g_last_x_error = ev->error_code;
    return 0;
}

}  // namespace

// ---- pixels -------------------------------------------------------------

bool near(Rgb a, Rgb b, int tolerance) {
    // The tolerance is inclusive and holds for each channel by itself: with 8, a red of 100
    // matches 108 but not 109, however close green and blue are.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string to_string(Rgb c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}
std::ostream& operator<<(std::ostream& os, Rgb c) { return os << to_string(c); }
std::ostream& operator<<(std::ostream& os, Point p) {
    return os << "(" << p.x << "," << p.y << ")";
}

std::string to_string(const Rect& r) {
    return std::to_string(r.width) + "x" + std::to_string(r.height) + " at (" +
           std::to_string(r.x) + "," + std::to_string(r.y) + ")";
}
std::ostream& operator<<(std::ostream& os, const Rect& r) { return os << to_string(r); }

// An image grabbed of a window begins at (0,0), so an area known in screen coordinates has to be
// shifted by the window's corner before it is looked up there.
Rect relative_to(const Rect& r, const Rect& origin) {
    return {r.x - origin.x, r.y - origin.y, r.width, r.height};
}

Rect intersect(const Rect& a, const Rect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.width, b.x + b.width);
    int y1 = std::min(a.y + a.height, b.y + b.height);
    // Right and bottom edges are exclusive, so rectangles that merely touch do not overlap: x 0 to
    // 10 and x 10 to 15 give x0 = x1 = 10. Both sizes are then set to 0, which keeps the pixel
    // loops over the result from running.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelPred is_colour(Rgb c, int tolerance) {
    // The colour and tolerance are captured by value, so the predicate may outlive this call.
    return [c, tolerance](Rgb p) { return near(p, c, tolerance); };
}

Image::Image(int w, int h, Rgb fill_colour) : width(w), height(h) {
    // Has to come before the resize: a negative size converted to size_t would become a huge one.
    if (w < 0 || h < 0) throw std::invalid_argument("negative image size");
    // Three bytes a pixel, rows from the top without padding; the PNG functions and the grabbing
    // code rely on this layout. The cast comes first so that the product is computed in size_t,
    // not int.
    rgb.resize(std::size_t(w) * h * 3);
    fill(bounds(), fill_colour);
}

Rgb Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        throw std::out_of_range("pixel (" + std::to_string(x) + "," + std::to_string(y) +
                                ") outside " + std::to_string(width) + "x" +
                                std::to_string(height));
    // In an image 10 wide, pixel (3,2) starts at byte (2 * 10 + 3) * 3 = 69.
    const std::uint8_t* p = &rgb[(std::size_t(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
}

void Image::set(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= width || y >= height) throw std::out_of_range("pixel outside image");
    std::uint8_t* p = &rgb[(std::size_t(y) * width + x) * 3];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
}

void Image::fill(const Rect& r, Rgb c) {
    // Clipping first makes a rectangle that sticks out harmless here, where set() would throw for
    // the pixels outside.
    Rect a = intersect(r, bounds());
    for (int y = a.y; y < a.y + a.height; ++y)
        for (int x = a.x; x < a.x + a.width; ++x) set(x, y, c);
}

Image Image::crop(const Rect& r) const {
    // The result has the clipped size, not the one asked for: from an image 100 wide, a crop at x
    // 90 and 20 wide comes out 10 wide. With no overlap width and height are both 0, and the copy
    // loop does not index the empty buffer.
    Rect a = intersect(r, bounds());
    Image out(a.width, a.height);
    for (int y = 0; y < a.height; ++y)
        std::memcpy(&out.rgb[std::size_t(y) * a.width * 3],
                    &rgb[(std::size_t(a.y + y) * width + a.x) * 3], std::size_t(a.width) * 3);
    return out;
}

std::optional<Point> Image::find(const Rect& r, const PixelPred& pred) const {
    // Searches row by row from the top, so the hit is the leftmost one of the topmost row that has
    // any. The part of r outside the image is not searched.
    Rect a = intersect(r, bounds());
    for (int y = a.y; y < a.y + a.height; ++y)
        for (int x = a.x; x < a.x + a.width; ++x)
            if (pred(at(x, y))) return Point{x, y};
    return std::nullopt;
}

std::optional<Point> Image::find_not(const Rect& r, const PixelPred& pred) const {
    // Gives the first pixel that breaks the expectation, which lets a failing check say where it
    // is.
    return find(r, [&](Rgb c) { return !pred(c); });
}

int Image::count(const Rect& r, const PixelPred& pred) const {
    Rect a = intersect(r, bounds());
    int n = 0;
    for (int y = a.y; y < a.y + a.height; ++y)
        for (int x = a.x; x < a.x + a.width; ++x) n += pred(at(x, y)) ? 1 : 0;
    return n;
}

// True for an area without pixels, including one wholly outside the image, as nothing there can
// contradict the predicate; any() is false for the same area.
bool Image::all(const Rect& r, const PixelPred& pred) const { return !find_not(r, pred); }
bool Image::any(const Rect& r, const PixelPred& pred) const { return find(r, pred).has_value(); }

void save_png(const Image& img, const std::string& path) {
    if (img.width <= 0 || img.height <= 0) throw std::runtime_error("save_png: empty image");
    png_image pi;
    // libpng's simplified interface requires the structure to be zeroed and the version set before
    // its first call.
    std::memset(&pi, 0, sizeof pi);
    pi.version = PNG_IMAGE_VERSION;
    pi.width = img.width;
    pi.height = img.height;
    pi.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&pi, path.c_str(), 0, img.rgb.data(), 0, nullptr))
        throw std::runtime_error("save_png " + path + ": " + pi.message);
}

void save_png(const Image& img, const Rect& region, const std::string& path) {
    // A region wholly outside the image crops to an empty one, for which the other overload
    // throws.
    save_png(img.crop(region), path);
}

Image load_png(const std::string& path) {
    png_image pi;
    std::memset(&pi, 0, sizeof pi);
    pi.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&pi, path.c_str()))
        throw std::runtime_error("load_png " + path + ": " + pi.message);
    // Set after the header has been read, since reading it stores the file's own format here; the
    // new value asks libpng to convert to the packed RGB that Image holds.
    pi.format = PNG_FORMAT_RGB;
    Image img(int(pi.width), int(pi.height));
    // The target has no alpha, so libpng needs a background to blend transparent pixels onto.
    png_color black{0, 0, 0};
    if (!png_image_finish_read(&pi, &black, img.rgb.data(), 0, nullptr)) {
        // Copied out first, because the message lives inside the structure that is about to be
        // released.
        std::string msg = pi.message;
        png_image_free(&pi);
        throw std::runtime_error("load_png " + path + ": " + msg);
    }
    return img;
}

// ---- waiting ------------------------------------------------------------

bool poll_until(const std::function<bool()>& pred, Millis timeout, Millis interval) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Tested before the clock, so the predicate runs at least once, even with a timeout of 0.
        if (pred()) return true;
        auto now = Clock::now();
        if (now >= deadline) return false;
        // The last sleep is cut to the time left, and one more test follows it, so a condition
        // that comes true just before the deadline is still seen.
        std::this_thread::sleep_for(std::min<Clock::duration>(interval, deadline - now));
    }
}

// ---- X server -----------------------------------------------------------

Xvfb::Xvfb() : Xvfb(Options{}) {}

Xvfb::Xvfb(const Options& opts) {
    log_path_ = make_temp_file("e2e-xvfb-");
    int fds[2];
    // Close-on-exec keeps both ends out of other programs the test starts; a stray copy of the
    // write end would hide Xvfb's death from the reader.
    if (pipe2(fds, O_CLOEXEC) != 0) throw sys_error("pipe2");

    // With -displayfd the server picks a free display number itself and writes it to the pipe once
    // it accepts clients. One line thus tells both the name and the readiness, and servers running
    // side by side do not compete for a number.
    std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     std::to_string(opts.width) + "x" +
                                         std::to_string(opts.height) + "x" +
                                         std::to_string(opts.depth),
                                     // -br: unpainted windows read back black, never the root
                                     // weave, so "not drawn yet" is easy to tell from a frame.
                                     // -noreset: by default the server resets when its last
                                     // client leaves, and a client connecting in that same
                                     // moment is dropped unread (the program then exits 1 with
                                     // "failed to open display").
                                     "-nolisten", "tcp", "-br", "-noreset"};
    args.insert(args.end(), opts.extra_args.begin(), opts.extra_args.end());
    auto argv = c_argv(args);

    // Opened once and used for both stdout and stderr: the two duplicates share one file offset,
    // so neither stream writes over the other.
    int log_fd = open(log_path_.c_str(), O_WRONLY | O_CLOEXEC);
    int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (log_fd < 0 || null_fd < 0) throw sys_error("open Xvfb log");

    pid_ = fork();
    if (pid_ < 0) throw sys_error("fork");
    if (pid_ == 0) {
        redirect_child(null_fd, log_fd, log_fd);
        fcntl(fds[1], F_SETFD, 0);  // the one fd Xvfb must inherit
        execvp("Xvfb", argv.data());
        // _exit, not exit: the child holds copies of the test's stdio buffers and exit handlers,
        // which must not be flushed or run a second time.
        _exit(127);
    }
    // Without this the test would itself hold the pipe open, and an Xvfb that dies early would
    // show up as a full timeout instead of an end of file.
    close(fds[1]);
    close(log_fd);
    close(null_fd);

    std::string got;
    const auto deadline = Clock::now() + opts.start_timeout;
    bool done = false;
    while (!done) {
        // Worked out anew on each turn, so interruptions and partial reads do not lengthen the
        // total wait.
        auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd pfd{fds[0], POLLIN, 0};
        int r = poll(&pfd, 1, int(left));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        char c[64];
        ssize_t n = read(fds[0], c, sizeof c);
        if (n <= 0) break;  // Xvfb died before it was ready
        got.append(c, std::size_t(n));
        // The number may come in pieces, say "1" and then "03" with the newline; without the
        // newline it could be taken for display 1.
        done = got.find('\n') != std::string::npos;
    }
    close(fds[0]);
    // Reached on a timeout, a poll error or an early end of file. The destructor does not run for
    // a constructor that throws, so the server has to be stopped here.
    if (!done) {
        std::string log_text = log();
        stop();
        throw std::runtime_error("Xvfb did not become ready; its log:\n" + log_text);
    }
    // A line "99" becomes the display name ":99".
    display_ = ":" + got.substr(0, got.find('\n'));
}

Xvfb::~Xvfb() {
    stop();
    if (!log_path_.empty()) unlink(log_path_.c_str());
}

void Xvfb::stop() {
    if (pid_ > 0) stop_pid(pid_, Millis(3000));
    // Makes a second call do nothing, as when the destructor follows an explicit stop(); the old
    // number may by then belong to another process.
    pid_ = -1;
}

std::string Xvfb::log() const { return read_file(log_path_); }

// ---- the program under test ---------------------------------------------

std::string describe_wait_status(int st) {
    if (WIFEXITED(st)) return "exited with status " + std::to_string(WEXITSTATUS(st));
    if (WIFSIGNALED(st))
        return "killed by signal " + std::to_string(WTERMSIG(st)) + " (" + strsignal(WTERMSIG(st)) +
               ")";
    return "wait status " + std::to_string(st);
}

Process::Process(const std::string& path, const Options& opts) {
    // stderr goes to a file, not a pipe, so the program cannot block on output that nobody reads,
    // and report() can show it while the program still runs. stdout is a pipe because read_line
    // waits on it.
    err_path_ = make_temp_file("e2e-stderr-");

    std::vector<std::string> args = {path};
    args.insert(args.end(), opts.args.begin(), opts.args.end());
    auto argv = c_argv(args);

    // Merged through a map so that each name occurs once and a value from the options replaces the
    // inherited one.
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        auto eq = kv.find('=');
        // Split at the first '=', as a value may contain more of them; an entry without one is
        // dropped.
        if (eq != std::string::npos) env[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    for (const auto& [k, v] : opts.env) env[k] = v;
    std::vector<std::string> env_strings;
    for (const auto& [k, v] : env) env_strings.push_back(std::string(k).append("=").append(v));
    // Points into env_strings, which must not change or go out of scope before the exec.
    auto envp = c_argv(env_strings);

    int out[2], exec_err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(exec_err, O_CLOEXEC) != 0) throw sys_error("pipe2");
    int err_fd = open(err_path_.c_str(), O_WRONLY | O_CLOEXEC);
    int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (err_fd < 0 || null_fd < 0) throw sys_error("open");

    pid_ = fork();
    if (pid_ < 0) throw sys_error("fork");
    if (pid_ == 0) {
        redirect_child(null_fd, out[1], err_fd);
        // Done in the child, so the test's own directory stays as it is. A relative path with a
        // slash in it is looked up from the new directory.
        if (!opts.cwd.empty() && chdir(opts.cwd.c_str()) != 0) {
            // Saved before write, which may change errno itself. An int is far below PIPE_BUF, so
            // it reaches the parent in one piece.
            int e = errno;
            (void)!write(exec_err[1], &e, sizeof e);
            _exit(127);
        }
        execvpe(path.c_str(), argv.data(), envp.data());
        int e = errno;
        (void)!write(exec_err[1], &e, sizeof e);
        _exit(127);
    }
    // The parent's copies of the write ends must go: the read of exec_err below would otherwise
    // never see the end of file that means a successful exec, nor would stdout end when the
    // program does.
    close(out[1]);
    close(exec_err[1]);
    close(err_fd);
    close(null_fd);
    out_fd_ = out[0];

    // exec_err closes on a successful exec; an errno comes through otherwise.
    int child_errno = 0;
    ssize_t n;
    // Zero bytes mean that the exec closed the pipe, so the program is running; anything more is
    // the errno of the failed chdir or exec.
    while ((n = read(exec_err[0], &child_errno, sizeof child_errno)) < 0 && errno == EINTR) {
    }
    close(exec_err[0]);
    if (n > 0) {
        // Reaps the child, which is exiting anyway. The rest is cleaned up by hand, since the
        // destructor does not run after a throw from here.
        wait_exit(Millis(2000));
        close(out_fd_);
        out_fd_ = -1;
        unlink(err_path_.c_str());
        throw std::runtime_error("cannot start " + path + ": " + std::strerror(child_errno));
    }
}

Process::~Process() {
    // Once the status is known the process has been reaped and its number may be reused, so no
    // signal may be sent to it any more.
    if (pid_ > 0 && !status_) terminate(Millis(1000));
    if (out_fd_ >= 0) close(out_fd_);
    if (!err_path_.empty()) unlink(err_path_.c_str());
}

bool Process::fill(Millis timeout) {
    // Waits for output and appends at most one chunk to buf_. False means a timeout or the end of
    // the output; eof_ tells the two apart.
    if (eof_) return false;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now()).count();
        pollfd pfd{out_fd_, POLLIN, 0};
        // Held at 0 or above, because poll takes a negative timeout as waiting without limit.
        int r = poll(&pfd, 1, int(std::max<long long>(left, 0)));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        char chunk[4096];
        ssize_t n = read(out_fd_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            eof_ = true;
            return false;
        }
        buf_.append(chunk, std::size_t(n));
        return true;
    }
}

std::optional<std::string> Process::read_line(Millis timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        auto nl = buf_.find('\n');
        // Buffered text is served before the pipe is touched, so a line already received is
        // returned even with a timeout of 0.
        if (nl != std::string::npos) {
            std::string line = buf_.substr(0, nl);
            buf_.erase(0, nl + 1);
            // Each line handed out is also recorded, for report() to print later.
            lines_.push_back(line);
            return line;
        }
        if (eof_) {
            if (buf_.empty()) return std::nullopt;
            std::string line = std::move(buf_);  // unterminated last line
            // A moved-from string has no specified content, so it is emptied explicitly; the next
            // call then finds nothing left and reports the end.
            buf_.clear();
            lines_.push_back(line);
            return line;
        }
        auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now());
        // Gives up only when no data came, the output has not ended and the time is over. After an
        // end of file the loop goes round once more to hand out what is still in buf_.
        if (!fill(std::max(left, Millis(0))) && !eof_ && Clock::now() >= deadline)
            return std::nullopt;
    }
}

bool Process::wait_for_line(std::string_view line, Millis timeout) {
    return wait_for_line([line](const std::string& l) { return l == line; }, timeout);
}

bool Process::wait_for_line(const std::function<bool(const std::string&)>& pred, Millis timeout) {
    // One deadline covers the whole search, but lines already buffered are still examined after
    // it. Lines that do not match are consumed: a later wait does not see them, though report()
    // does.
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now());
        auto l = read_line(std::max(left, Millis(0)));
        if (!l) return false;
        if (pred(*l)) return true;
    }
}

void Process::drain(Millis quiet) {
    // Ends when no line has come for `quiet`, or at the end of the output. A program that keeps
    // printing at shorter intervals keeps this running.
    while (read_line(quiet)) {
    }
}

std::optional<int> Process::exit_status() {
    if (!status_ && pid_ > 0) {
        int st = 0;
        // A child's status can be collected just once, so it is stored; later calls return the
        // stored one.
        if (waitpid(pid_, &st, WNOHANG) == pid_) status_ = st;
    }
    return status_;
}

bool Process::alive() { return !exit_status().has_value(); }

std::optional<int> Process::wait_exit(Millis timeout) {
    if (!status_ && pid_ > 0) status_ = wait_pid(pid_, timeout);
    return status_;
}

int Process::terminate(Millis grace) {
    // A process that has already ended gets no signal, and its earlier status is returned.
    if (!exit_status()) status_ = stop_pid(pid_, grace);
    return *status_;
}

std::string Process::stderr_text() const { return read_file(err_path_); }

std::string Process::report() {
    std::ostringstream os;
    auto st = exit_status();
    os << "process " << pid_ << ": " << (st ? describe_wait_status(*st) : "still running") << "\n";
    // Moves what is still unread into lines_, so the report shows the output to its end; those
    // lines can then no longer be waited for.
    drain(Millis(50));
    os << "stdout (" << lines_.size() << " lines):\n";
    for (const auto& l : lines_) os << "  | " << l << "\n";
    std::string err = stderr_text();
    // Keeps the last 8000 bytes, since the message that explains a failure tends to stand at the
    // end.
    if (err.size() > 8000) err = "[...]\n" + err.substr(err.size() - 8000);
    os << "stderr:\n" << err;
    return os.str();
}

// ---- X client -----------------------------------------------------------

XSession::XSession(const std::string& display) {
    dpy_ = XOpenDisplay(display.c_str());
    if (!dpy_) throw std::runtime_error("cannot open display " + display);
    // Xlib has one error handler for the whole process, not one per display, which is why the
    // error code is a global shared by the sessions.
    XSetErrorHandler(record_x_error);
    root_ = DefaultRootWindow(dpy_);
    int ev, err, major, minor;
    // A missing extension is merely noted here, so a session can still look at windows; the
    // methods that fake input throw.
    have_xtest_ = XTestQueryExtension(dpy_, &ev, &err, &major, &minor);
}

XSession::~XSession() {
    if (dpy_) XCloseDisplay(dpy_);
}

Rect XSession::screen() const {
    int s = DefaultScreen(dpy_);
    return {0, 0, DisplayWidth(dpy_, s), DisplayHeight(dpy_, s)};
}

void XSession::sync() { XSync(dpy_, False); }

int XSession::take_error() {
    // Errors arrive some time after the request that caused them. The round trip brings in those
    // of the requests sent so far before the code is read and reset.
    XSync(dpy_, False);
    int e = g_last_x_error;
    g_last_x_error = 0;
    return e;
}

std::vector<WindowId> XSession::children(WindowId w) const {
    Window root_ret, parent_ret, *kids = nullptr;
    unsigned int n = 0;
    std::vector<WindowId> out;
    // Fails if the window has gone meanwhile, which leaves the list empty, as for a window without
    // children.
    if (XQueryTree(dpy_, w, &root_ret, &parent_ret, &kids, &n)) {
        out.assign(kids, kids + n);
        if (kids) XFree(kids);
    }
    return out;
}

std::optional<std::string> XSession::name(WindowId w) const {
    char* n = nullptr;
    if (!XFetchName(dpy_, w, &n) || !n) return std::nullopt;
    std::string s = n;
    XFree(n);
    return s;
}

std::optional<WindowId> XSession::find_window(std::string_view want) const {
    // Goes through the whole tree breadth first, not just the root's children, because a window
    // manager may wrap a program's window in one of its own. A window that vanishes during the
    // walk shows no name and no children.
    std::deque<WindowId> queue{root_};
    while (!queue.empty()) {
        WindowId w = queue.front();
        queue.pop_front();
        if (w != root_) {
            auto n = name(w);
            if (n && *n == want) return w;
        }
        for (WindowId c : children(w)) queue.push_back(c);
    }
    return std::nullopt;
}

std::optional<WindowId> XSession::wait_for_window(std::string_view want, Millis timeout) const {
    std::optional<WindowId> found;
    poll_until([&] { return (found = find_window(want)) && viewable(*found); }, timeout);
    // Checked again because after a timeout `found` may hold a window that exists but is not
    // shown.
    return found && viewable(*found) ? found : std::nullopt;
}

bool XSession::viewable(WindowId w) const {
    XWindowAttributes a;
    // IsViewable means that the window and its ancestors are mapped, not that it has drawn
    // anything yet.
    return XGetWindowAttributes(dpy_, w, &a) && a.map_state == IsViewable;
}

std::optional<Rect> XSession::geometry(WindowId w) const {
    Window r, child;
    int x, y, ax, ay;
    unsigned int width, height, border, depth;
    if (!XGetGeometry(dpy_, w, &r, &x, &y, &width, &height, &border, &depth)) return std::nullopt;
    // XGetGeometry gives a position relative to the parent, so the window's own origin is
    // translated to the root to get screen coordinates.
    if (!XTranslateCoordinates(dpy_, w, root_, 0, 0, &ax, &ay, &child)) return std::nullopt;
    return Rect{ax, ay, int(width), int(height)};
}

std::optional<Rect> XSession::geometry_in_parent(WindowId w) const {
    Window r;
    int x, y;
    unsigned int width, height, border, depth;
    if (!XGetGeometry(dpy_, w, &r, &x, &y, &width, &height, &border, &depth)) return std::nullopt;
    return Rect{x, y, int(width), int(height)};
}

std::optional<Rect> XSession::wait_for_geometry(WindowId w, const Rect& want, Millis timeout,
                                                bool relative) const {
    std::optional<Rect> got;
    // Returns the last geometry seen whether or not it matched, so a failing test can print it;
    // the caller has to compare it with `want` itself.
    poll_until(
        [&] {
            got = relative ? geometry_in_parent(w) : geometry(w);
            return got && *got == want;
        },
        timeout);
    return got;
}

void XSession::resize(WindowId w, int width, int height) {
    XResizeWindow(dpy_, w, unsigned(width), unsigned(height));
    // Makes sure the server has received the request. The program reacts in its own time, so its
    // new layout still has to be waited for.
    XSync(dpy_, False);
}

static void need_button(int button) {
    // The core protocol has state masks for buttons 1 to 5 alone, which button_down depends on;
    // sideways scrolling has its own methods.
    if (button < 1 || button > 5)
        throw std::invalid_argument("pointer button " + std::to_string(button) + " not in 1..5");
}

void XSession::expose(WindowId w) {
    XClearArea(dpy_, w, 0, 0, 0, 0, True);
    XSync(dpy_, False);
}

void XSession::move_pointer(int x, int y) {
    if (!have_xtest_) throw std::runtime_error("XTEST extension missing");
    XTestFakeMotionEvent(dpy_, DefaultScreen(dpy_), x, y, CurrentTime);
    XSync(dpy_, False);
}

void XSession::press(int button) {
    need_button(button);
    if (!have_xtest_) throw std::runtime_error("XTEST extension missing");
    XTestFakeButtonEvent(dpy_, unsigned(button), True, CurrentTime);
    XSync(dpy_, False);
}

void XSession::release(int button) {
    need_button(button);
    if (!have_xtest_) throw std::runtime_error("XTEST extension missing");
    XTestFakeButtonEvent(dpy_, unsigned(button), False, CurrentTime);
    XSync(dpy_, False);
}

void XSession::click(int button) {
    press(button);
    release(button);
}

// X numbers a scroll to the left 6 and to the right 7, one more than GLUT's 5 and 6. A direction
// of 0 counts as right.
static unsigned scroll_button(int direction) { return direction < 0 ? 6u : 7u; }

void XSession::press_scroll(int direction) {
    if (!have_xtest_) throw std::runtime_error("XTEST extension missing");
    XTestFakeButtonEvent(dpy_, scroll_button(direction), True, CurrentTime);
    XSync(dpy_, False);
}

void XSession::release_scroll(int direction) {
    if (!have_xtest_) throw std::runtime_error("XTEST extension missing");
    XTestFakeButtonEvent(dpy_, scroll_button(direction), False, CurrentTime);
    XSync(dpy_, False);
}

void XSession::tap_key(unsigned long keysym) {
    if (!have_xtest_) throw std::runtime_error("XTEST extension missing");
    // Finds the key that carries the symbol but presses no modifier, so the keysym of a capital
    // letter types the small one unless Shift is held separately.
    const KeyCode code = XKeysymToKeycode(dpy_, keysym);
    if (code == 0) throw std::runtime_error("no key for keysym " + std::to_string(keysym));
    XTestFakeKeyEvent(dpy_, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy_, code, False, CurrentTime);
    XSync(dpy_, False);
}

static void fake_key(Display* dpy, bool have_xtest, unsigned long keysym, bool down) {
    if (!have_xtest) throw std::runtime_error("XTEST extension missing");
    const KeyCode code = XKeysymToKeycode(dpy, keysym);
    if (code == 0) throw std::runtime_error("no key for keysym " + std::to_string(keysym));
    XTestFakeKeyEvent(dpy, code, down ? True : False, CurrentTime);
    XSync(dpy, False);
}

void XSession::press_key(unsigned long keysym) { fake_key(dpy_, have_xtest_, keysym, true); }

void XSession::release_key(unsigned long keysym) { fake_key(dpy_, have_xtest_, keysym, false); }

bool XSession::shift_tab_is_iso_left_tab() const {
    return XkbKeycodeToKeysym(dpy_, XKeysymToKeycode(dpy_, XK_Tab), 0, 1) == XK_ISO_Left_Tab;
}

void XSession::make_shift_tab_type_tab() {
    const KeyCode tab = XKeysymToKeycode(dpy_, XK_Tab);
    if (tab == 0) throw std::runtime_error("no key for Tab");
    int per = 0;
    KeySym* syms = XGetKeyboardMapping(dpy_, tab, 1, &per);
    if (syms == nullptr) throw std::runtime_error("no keymap for Tab");
    std::vector<KeySym> wanted(syms, syms + per);
    XFree(syms);
    std::replace(wanted.begin(), wanted.end(), static_cast<KeySym>(XK_ISO_Left_Tab),
                 static_cast<KeySym>(XK_Tab));
    XChangeKeyboardMapping(dpy_, tab, per, wanted.data(), 1);
    XSync(dpy_, False);
}

void XSession::set_key_repeat(Millis delay, Millis interval) {
    // Repeat settings belong to the server, not to this connection, so they affect the program
    // under test and last beyond this session.
    XAutoRepeatOn(dpy_);
    if (!XkbSetAutoRepeatRate(dpy_, XkbUseCoreKbd, unsigned(delay.count()),
                              unsigned(interval.count())))
        throw std::runtime_error("cannot set the key repeat rate");
    XSync(dpy_, False);
}

Point XSession::pointer() const {
    Window r, c;
    int rx = 0, ry = 0, wx, wy;
    unsigned int mask;
    XQueryPointer(dpy_, root_, &r, &c, &rx, &ry, &wx, &wy, &mask);
    return {rx, ry};
}

bool XSession::button_down(int button) const {
    need_button(button);
    Window r, c;
    int rx, ry, wx, wy;
    unsigned int mask = 0;
    XQueryPointer(dpy_, root_, &r, &c, &rx, &ry, &wx, &wy, &mask);
    // The button masks are consecutive bits: for button 3, Button1Mask (bit 8) shifted by 2 gives
    // bit 10, Button3Mask.
    return mask & (Button1Mask << (button - 1));
}

namespace {
struct Channel {
    unsigned long mask;
    int shift, bits;
    // For an empty mask countr_zero would return the full width of the type, and shifting by that
    // much is undefined; 0 is used instead.
    explicit Channel(unsigned long m)
        : mask(m), shift(m ? std::countr_zero(m) : 0), bits(std::popcount(m)) {}
    std::uint8_t get(unsigned long px) const {
        unsigned long v = (px & mask) >> shift;
        if (bits == 8 || bits == 0) return std::uint8_t(v);
        // Stretches a narrower channel to 0 to 255: with mask 0xf800 (shift 11, 5 bits) 31 becomes
        // 255 and 16 becomes 16 * 255 / 31 = 131. An empty mask returned above, where its divisor
        // would be 0.
        return std::uint8_t(v * 255 / ((1ul << bits) - 1));
    }
};
}  // namespace

namespace {

// The common case, 8 bits a channel in a 32-bit little-endian pixel, byte by
// byte: polling a start-up grabs a whole window every few milliseconds.
bool is_plain_xrgb(const XImage* xi) {
    return xi->bits_per_pixel == 32 && xi->byte_order == LSBFirst && xi->red_mask == 0xff0000 &&
           xi->green_mask == 0xff00 && xi->blue_mask == 0xff;
}

void copy_xrgb(const XImage* xi, Image& out, int at_x, int at_y) {
    for (int y = 0; y < xi->height; ++y) {
        // Each row is found through bytes_per_line, which may include padding after the last
        // pixel.
        const auto* px = reinterpret_cast<const std::uint8_t*>(xi->data) +
                         std::size_t(y) * std::size_t(xi->bytes_per_line);
        std::uint8_t* o = &out.rgb[(std::size_t(at_y + y) * std::size_t(out.width) + at_x) * 3];
        for (int x = 0; x < xi->width; ++x, px += 4, o += 3) {
            // In little-endian order the pixel 0xRRGGBB lies in memory as blue, green, red and an
            // unused byte, hence the reversed indices.
            o[0] = px[2];
            o[1] = px[1];
            o[2] = px[0];
        }
    }
}

void copy_any(XImage* xi, Image& out, int at_x, int at_y) {
    Channel r(xi->red_mask), g(xi->green_mask), b(xi->blue_mask);
    for (int y = 0; y < xi->height; ++y)
        for (int x = 0; x < xi->width; ++x) {
            // XGetPixel deals with depth and byte order, at the price of a call for each pixel;
            // Channel then takes the pixel apart by the image's masks.
            const unsigned long px = XGetPixel(xi, x, y);
            out.set(at_x + x, at_y + y, {r.get(px), g.get(px), b.get(px)});
        }
}

}  // namespace

Image XSession::grab(const Rect& area) const {
    // The image has the size of the area asked for, and what lies off the screen stays black, so
    // coordinates in it do not shift. With area.x at -5 the visible part starts at x 0 and is
    // copied to column 5.
    Image out(std::max(area.width, 0), std::max(area.height, 0), kBlack);
    Rect on = intersect(area, screen());
    if (on.empty()) return out;
    // Reads from the root, so child windows and whatever overlaps the area are included, as on the
    // screen. The area was clipped first because X refuses one that reaches beyond the root.
    XImage* xi = XGetImage(dpy_, root_, on.x, on.y, unsigned(on.width), unsigned(on.height),
                           AllPlanes, ZPixmap);
    if (!xi) throw std::runtime_error("XGetImage failed for " + to_string(on));
    if (is_plain_xrgb(xi))
        copy_xrgb(xi, out, on.x - area.x, on.y - area.y);
    else
        copy_any(xi, out, on.x - area.x, on.y - area.y);
    XDestroyImage(xi);
    return out;
}

std::optional<Image> XSession::grab(WindowId w) const {
    auto g = geometry(w);
    if (!g) return std::nullopt;
    return grab(*g);
}

XSession::Shot XSession::wait_for_image(const Rect& area,
                                        const std::function<bool(const Image&)>& pred,
                                        Millis timeout, Millis interval) const {
    Shot shot;
    poll_until(
        [&] {
            shot.image = grab(area);
            // The assignment is intended: it stores the verdict and returns it. The last image
            // stays in the shot after a timeout too, so the caller can save what was really there.
            return shot.ok = pred(shot.image);
        },
        timeout, interval);
    return shot;
}

// ---- misc ---------------------------------------------------------------

std::string artifact_dir(const std::string& fallback) {
    const char* env = std::getenv("E2E_ARTIFACT_DIR");
    // A directory from the environment takes precedence, and an empty variable counts as unset.
    std::string dir = env && *env ? env : fallback;
    std::filesystem::create_directories(dir);
    return dir;
}

std::string make_temp_dir(const std::string& prefix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    // mkdtemp creates the directory with access for its owner alone and writes the name into the
    // buffer; removing it is left to the caller.
    if (!mkdtemp(buf.data())) throw sys_error("mkdtemp " + tmpl);
    return buf.data();
}

}  // namespace e2e
