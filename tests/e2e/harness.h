// SPDX-License-Identifier: MIT
// End-to-end harness: a private X server, the program under test, and the
// screen, pointer and window queries the tests need.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Xlib types without dragging Xlib's macros (None, Bool, Status...) into tests.
struct _XDisplay;
using XID = unsigned long;

namespace e2e {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;
using WindowId = XID;

// ---- pixels -------------------------------------------------------------

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kGreen{0, 255, 0};

// True when every channel differs by at most `tolerance`.
bool near(Rgb a, Rgb b, int tolerance = 0);
std::string to_string(Rgb c);
std::ostream& operator<<(std::ostream& os, Rgb c);

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};
std::ostream& operator<<(std::ostream& os, Point p);

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
    bool contains(Point p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    bool empty() const { return width <= 0 || height <= 0; }
};
std::string to_string(const Rect& r);
std::ostream& operator<<(std::ostream& os, const Rect& r);

// `r` expressed relative to the top-left corner of `origin`.
Rect relative_to(const Rect& r, const Rect& origin);
Rect intersect(const Rect& a, const Rect& b);

using PixelPred = std::function<bool(Rgb)>;

// Matches pixels near `c`; handy as a PixelPred.
PixelPred is_colour(Rgb c, int tolerance = 0);

// 8-bit RGB, rows top to bottom.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;

    Image() = default;
    Image(int w, int h, Rgb fill = kBlack);

    Rect bounds() const { return {0, 0, width, height}; }
    Rgb at(int x, int y) const;
    Rgb at(Point p) const { return at(p.x, p.y); }
    void set(int x, int y, Rgb c);
    void fill(const Rect& r, Rgb c);

    // Regions are clipped to the image.
    Image crop(const Rect& r) const;
    int count(const Rect& r, const PixelPred& pred) const;
    bool all(const Rect& r, const PixelPred& pred) const;
    bool any(const Rect& r, const PixelPred& pred) const;
    std::optional<Point> find(const Rect& r, const PixelPred& pred) const;
    // First pixel in `r` that fails `pred`, for failure messages.
    std::optional<Point> find_not(const Rect& r, const PixelPred& pred) const;

    bool operator==(const Image&) const = default;
};

// Throw std::runtime_error on I/O or format errors. load_png accepts any PNG
// and converts it to 8-bit RGB (alpha composited on black).
void save_png(const Image& img, const std::string& path);
void save_png(const Image& img, const Rect& region, const std::string& path);
Image load_png(const std::string& path);

// ---- waiting ------------------------------------------------------------

// Calls `pred` until it returns true or `timeout` passes; always calls it at
// least once, and once more at the deadline.
bool poll_until(const std::function<bool()>& pred, Millis timeout, Millis interval = Millis(20));

// ---- X server -----------------------------------------------------------

// A private Xvfb on a display number it chooses itself (-displayfd), so any
// number of them can run side by side. Stopped by PID on destruction.
class Xvfb {
public:
    struct Options {
        int width = 2200, height = 2200, depth = 24;
        Millis start_timeout = Millis(15000);
        std::vector<std::string> extra_args;
    };

    Xvfb();
    explicit Xvfb(const Options& opts);
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    const std::string& display() const { return display_; }  // e.g. ":7"
    pid_t pid() const { return pid_; }
    std::string log() const;  // the server's own stderr
    void stop();

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string log_path_;
};

// ---- the program under test ---------------------------------------------

std::string describe_wait_status(int status);

// A child process with stdout on a pipe read line by line, stderr kept in a
// temp file, stdin on /dev/null. Terminated by PID on destruction.
class Process {
public:
    struct Options {
        std::vector<std::string> args;           // without argv[0]
        std::map<std::string, std::string> env;  // added to / overriding ours
        std::string cwd;                         // empty: inherit
    };

    Process(const std::string& path, const Options& opts);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }

    // Next stdout line without its newline; nullopt on timeout or end of output.
    std::optional<std::string> read_line(Millis timeout);
    // Reads lines until one equals `line` (or matches `pred`); earlier lines
    // are consumed. False on timeout or end of output.
    bool wait_for_line(std::string_view line, Millis timeout);
    bool wait_for_line(const std::function<bool(const std::string&)>& pred, Millis timeout);
    // Reads whatever arrives within `quiet` of the previous line.
    void drain(Millis quiet = Millis(100));
    bool at_eof() const { return eof_; }
    // Every line read so far, in order.
    const std::vector<std::string>& lines() const { return lines_; }

    bool alive();
    // Raw wait status once the process has exited.
    std::optional<int> exit_status();
    std::optional<int> wait_exit(Millis timeout);
    // SIGTERM, then SIGKILL after `grace`; returns the wait status.
    int terminate(Millis grace = Millis(2000));

    std::string stderr_text() const;
    // Status, stdout lines read and stderr, for failure messages.
    std::string report();

private:
    bool fill(Millis timeout);

    pid_t pid_ = -1;
    int out_fd_ = -1;
    bool eof_ = false;
    std::optional<int> status_;
    std::string buf_;
    std::vector<std::string> lines_;
    std::string err_path_;
};

// ---- X client -----------------------------------------------------------

// One connection to a display. X errors (a window vanishing while we look at
// it, say) are recorded instead of killing the test.
class XSession {
public:
    explicit XSession(const std::string& display);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    _XDisplay* raw() const { return dpy_; }
    WindowId root() const { return root_; }
    Rect screen() const;
    void sync();

    // Breadth-first search from the root for a window whose WM_NAME is `name`.
    std::optional<WindowId> find_window(std::string_view name) const;
    std::optional<WindowId> wait_for_window(std::string_view name, Millis timeout) const;
    std::vector<WindowId> children(WindowId w) const;
    std::optional<std::string> name(WindowId w) const;
    bool viewable(WindowId w) const;

    // Absolute screen position of the window's inside and its size; nullopt if
    // the window is gone.
    std::optional<Rect> geometry(WindowId w) const;
    // Position relative to its parent, as XGetGeometry reports it.
    std::optional<Rect> geometry_in_parent(WindowId w) const;
    std::optional<Rect> wait_for_geometry(WindowId w, const Rect& want, Millis timeout,
                                          bool relative) const;

    void resize(WindowId w, int width, int height);

    // Has the server send the window an Expose of its whole area, as when
    // something that covered it goes away: its program draws it anew.
    void expose(WindowId w);

    // XTest input; all coordinates absolute on the screen.
    void move_pointer(int x, int y);
    void press(int button);    // 1..5
    void release(int button);  // 1..5
    void click(int button);
    // The horizontal scroll, X buttons 6 (direction < 0, left) and 7 (right),
    // which press() leaves out: a notch is a press and a release.
    void press_scroll(int direction);
    void release_scroll(int direction);
    // Presses and releases the key that types `keysym` (an X keysym, XK_*);
    // keys go to the window under the pointer.
    void tap_key(unsigned long keysym);
    // Holds down or lets go of the key for `keysym`, as for a modifier held
    // over other input.
    void press_key(unsigned long keysym);
    void release_key(unsigned long keysym);
    // Turns the server's auto-repeat on for every key, the first repeat after
    // `delay` and then one each `interval`, for keys held with press_key.
    void set_key_repeat(Millis delay, Millis interval);
    // Whether Shift and Tab type ISO_Left_Tab, for which freeglut gives no
    // key at all; and a keymap where they type Tab, which GLUT gives as Tab
    // with Shift held.
    bool shift_tab_is_iso_left_tab() const;
    void make_shift_tab_type_tab();
    Point pointer() const;
    bool button_down(int button) const;  // as the server sees it

    // Screen pixels (root window) in `area`, clipped to the screen.
    Image grab(const Rect& area) const;
    std::optional<Image> grab(WindowId w) const;

    struct Shot {
        bool ok = false;
        Image image;  // the last grab, matching or not
        explicit operator bool() const { return ok; }
    };
    // Grabs `area` until `pred` holds or `timeout` passes.
    Shot wait_for_image(const Rect& area, const std::function<bool(const Image&)>& pred,
                        Millis timeout, Millis interval = Millis(30)) const;

    // Last X error code seen since the previous call (0 when none).
    int take_error();

private:
    _XDisplay* dpy_ = nullptr;
    WindowId root_ = 0;
    bool have_xtest_ = false;
};

// ---- misc ---------------------------------------------------------------

// Directory for failure artefacts: $E2E_ARTIFACT_DIR, else `fallback`; created.
std::string artifact_dir(const std::string& fallback);
// A fresh private temp directory (under $TMPDIR or /tmp).
std::string make_temp_dir(const std::string& prefix);

}  // namespace e2e
