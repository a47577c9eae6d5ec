// SPDX-License-Identifier: MIT
// libFuzzer target: the toolkit and the demo's scene on the recording GLUT
// stand-in, driven by a byte-coded sequence of creations, layouts, pointer
// events, clock steps and redraws. After every step the toolkit's promises
// are checked against a small model of them; a broken one aborts, so that
// libFuzzer keeps the input.
//
// Input: one opcode byte per step, then that step's arguments (see run()).
// Bytes past the end read as 0, so every input is valid.
#include <GL/glut.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "fake_glut.h"
#include "tarsel.h"
#include "wexo_internal.h"

namespace {

using wexo::Slider;

constexpr int kLow = 23;
constexpr int kHighMargin = 26;
constexpr int kReach = 20;
constexpr int kDragLow = 4;
constexpr int kDragHighMargin = 6;
constexpr unsigned long kFirstRepeat = 500;
constexpr unsigned long kRepeat = 20;

// Keeps a run short: libFuzzer wants thousands of inputs a second.
constexpr std::size_t kMaxSteps = 256;
constexpr std::size_t kMaxSliders = 12;
constexpr std::size_t kMaxParents = 6;
constexpr int kMaxFirings = 4000;

std::size_t stepNumber = 0;

[[noreturn]] void fail(const char* file, int line, const char* cond, const char* fmt, ...) {
    std::fprintf(stderr, "%s:%d: step %zu: check failed: %s\n  ", file, line, stepNumber, cond);
    va_list args;
    va_start(args, fmt);
    std::vfprintf(stderr, fmt, args);
    va_end(args);
    std::fprintf(stderr, "\n");
    std::abort();
}

// TARSEL_FUZZ_TRACE=1 prints each step, for working out what an input does.
bool tracing = false;

void trace(const char* fmt, ...) {
    if (!tracing) return;
    std::fprintf(stderr, "[%zu] ", stepNumber);
    va_list args;
    va_start(args, fmt);
    std::vfprintf(stderr, fmt, args);
    va_end(args);
    std::fprintf(stderr, "\n");
}

#define CHECK(cond, ...)                                           \
    do {                                                           \
        if (!(cond)) fail(__FILE__, __LINE__, #cond, __VA_ARGS__); \
    } while (0)

// ---- input ------------------------------------------------------------------

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : p_(data), n_(size) {}
    bool empty() const { return n_ == 0; }

    std::uint8_t u8() {
        if (n_ == 0) return 0;
        n_--;
        return *p_++;
    }
    std::uint16_t u16() { return static_cast<std::uint16_t>(u8() | (u8() << 8)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(u16()) | (std::uint32_t{u16()} << 16); }

    // Placements and pointer positions: mostly plausible, often extreme.
    int coord() {
        static constexpr int kPicked[] = {
            INT_MIN, INT_MIN + 1, -65536, -32769, -32768, -600,  -20,         -11,    -10,
            -1,      0,           1,      3,      4,      19,    20,          23,     49,
            50,      580,         32767,  32768,  65535,  65536, INT_MAX - 1, INT_MAX};
        switch (u8() % 6) {
            case 0:
                return static_cast<std::int8_t>(u8());
            case 1:
                return static_cast<int>(u16()) - 32768;
            case 2:
                return kPicked[u8() % std::size(kPicked)];
            case 3: {
                std::uint32_t raw = u32();
                int v;
                std::memcpy(&v, &raw, sizeof v);
                return v;
            }
            default:
                return u16() % 1200;
        }
    }

    // A value handed to a creation function: any float at all.
    float value() {
        static constexpr float kPicked[] = {std::numeric_limits<float>::quiet_NaN(),
                                            -std::numeric_limits<float>::quiet_NaN(),
                                            INFINITY,
                                            -INFINITY,
                                            0.0f,
                                            -0.0f,
                                            1.0f,
                                            0.5f,
                                            1.0f + FLT_EPSILON,
                                            -FLT_EPSILON,
                                            FLT_MAX,
                                            -FLT_MAX,
                                            FLT_MIN,
                                            FLT_TRUE_MIN,
                                            2.0f,
                                            -1.0f};
        switch (u8() % 4) {
            case 0:
                return kPicked[u8() % std::size(kPicked)];
            case 1: {
                std::uint32_t raw = u32();
                float v;
                std::memcpy(&v, &raw, sizeof v);
                return v;
            }
            default:
                return static_cast<float>(u16()) / 65535.0f;
        }
    }

    unsigned long ms() {
        static constexpr unsigned long kPicked[] = {0, 1, 19, 20, 21, 499, 500, 501, 520, 1000};
        switch (u8() % 4) {
            case 0:
                return u8();
            case 1:
                return kPicked[u8() % std::size(kPicked)];
            case 2:
                return u16();
            default:
                return 20ul * u8();
        }
    }

private:
    const std::uint8_t* p_;
    std::size_t n_;
};

// ---- the clients ------------------------------------------------------------

struct Report {
    float value;
    int current;  // window current during the call
};

std::vector<Report> reports;

void client(float value) { reports.push_back(Report{value, fake::state().current}); }

// The demo's own client behind the recording one, so its drawing sees every value.
void appClient(float value) {
    client(value);
    ::slider(value);
}

// Allocation that fails once, then goes back to calloc.
void* failOnce(std::size_t, std::size_t) {
    wexo::allocateRecord = std::calloc;
    return nullptr;
}

// ---- model ------------------------------------------------------------------

struct Model {
    int main = 0;
    std::vector<int> parents;  // windows sliders may be created in
    std::vector<int> windows;  // every window, for deliveries
    std::vector<int> sliders;  // slider windows
    Slider* dragging = nullptr;
    int anchorX = 0;  // where the drag would anchor, as the toolkit keeps it
    int anchorY = 0;
    int direction = 0;
};

Model model;

bool hasRecord(int window) { return wexo::_wexoSliderOfWindow(window) != nullptr; }

int travelOf(const Slider* s) { return s->length - kLow - kHighMargin; }

// The value the contract maps a knob to.
double valueOf(const Slider* s) {
    const int travel = travelOf(s);
    return travel <= 0 ? 0.0 : static_cast<double>(s->knob - kLow) / travel;
}

int clampKnob(const Slider* s, long long knob) {
    const long long high = s->length - kHighMargin;
    if (knob > high) return static_cast<int>(high);
    if (knob < kLow) return kLow;
    return static_cast<int>(knob);
}

// One page from `knob`: a twenty-fifth of the length, cut towards zero, kept in travel.
int pagedFrom(const Slider* s, int knob, int direction) {
    return clampKnob(s, static_cast<long long>(std::trunc(knob + direction * (s->length / 25.0))));
}

int paged(const Slider* s, int direction) { return pagedFrom(s, s->knob, direction); }

int extentOf(const Slider* s) {
    const fake::Window& w = fake::window(s->window);
    return s->vertical ? w.height : w.width;
}

// The window height a vertical hit flips against is known when it is the one
// the window was laid out with.
bool flipKnown(const Slider* s) {
    if (!s->vertical) return true;
    const int laidOut = fake::window(s->window).height;
    const int parentHeight = fake::window(s->parent).height;
    return wexo::_wexoResolveSize(s->height, s->y, parentHeight) == laidOut;
}

// Pointer position along the axis, bottom-up; valid when flipKnown.
long long along(const Slider* s, int x, int y) {
    if (!s->vertical) return x;
    return static_cast<long long>(fake::window(s->window).height) - y;
}

int sideOf(const Slider* s, long long p) {
    if (s->knob - kReach < p && p < s->knob + kReach) return 0;
    return p < s->knob ? -1 : 1;
}

int saturate(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// ---- checks -----------------------------------------------------------------

void checkReports(std::size_t want, int parent, const Slider* s) {
    CHECK(reports.size() == want, "client called %zu times, want %zu", reports.size(), want);
    for (const Report& r : reports) {
        CHECK(std::isfinite(r.value) && r.value >= 0.0f && r.value <= 1.0f, "client got %.9g",
              static_cast<double>(r.value));
        CHECK(r.current == parent, "client ran with window %d current, want parent %d", r.current,
              parent);
    }
    if (want > 0 && s != nullptr) {
        const float now = static_cast<float>(valueOf(s));
        CHECK(reports.back().value == now, "client got %.9g, slider now at %.9g",
              static_cast<double>(reports.back().value), static_cast<double>(now));
    }
}

void checkCurrent(int want, const char* after) {
    CHECK(fake::state().current == want, "after %s window %d is current, want %d", after,
          fake::state().current, want);
}

void checkEveryStep() {
    CHECK(fake::state().errors.empty(), "refused by X: %s",
          fake::state().errors.empty() ? "" : fake::state().errors.front().c_str());
    for (const int id : model.sliders) {
        const Slider* s = wexo::_wexoSliderOfWindow(id);
        CHECK(s != nullptr, "slider %d lost its record", id);
        CHECK(s->length == extentOf(s), "slider %d length %d, window extent %d", id, s->length,
              extentOf(s));
        if (s->length > kLow + kHighMargin) {
            CHECK(s->knob >= kLow && s->knob <= s->length - kHighMargin,
                  "slider %d knob %d outside [23, %d]", id, s->knob, s->length - kHighMargin);
        }
    }
    CHECK(wexo::dragSlider == model.dragging, "drag on %p, want %p",
          static_cast<void*>(wexo::dragSlider), static_cast<void*>(model.dragging));
    CHECK(wexo::repeatDirection == model.direction, "repeat direction %d, want %d",
          wexo::repeatDirection, model.direction);
    // Whatever reached GL must be a number.
    for (const fake::Call& call : fake::state().calls) {
        for (const double a : call.args) {
            CHECK(std::isfinite(a), "%s got a non-finite argument", call.name.c_str());
        }
    }
}

// A layout pass keeps each value to within one knob pixel and reports nothing.
struct Before {
    int window;
    double value;
};

std::vector<Before> valuesNow() {
    std::vector<Before> out;
    for (const int id : model.sliders) out.push_back({id, valueOf(wexo::_wexoSliderOfWindow(id))});
    return out;
}

void checkLayoutKept(const std::vector<Before>& before) {
    checkReports(0, 0, nullptr);
    for (const Before& b : before) {
        const Slider* s = wexo::_wexoSliderOfWindow(b.window);
        const int travel = travelOf(s);
        // A slider with no travel left holds no value: it reads 0 from then on.
        if (travel <= 0) continue;
        const double want = b.value;
        const double got = valueOf(s);
        CHECK(std::fabs(got - want) <= 1.0 / travel + 1e-6,
              "layout moved slider %d from %.9g to %.9g (travel %d)", b.window, want, got, travel);
    }
    // The pass ends in the oldest slider's window.
    if (!model.sliders.empty()) checkCurrent(model.sliders.front(), "a layout pass");
}

// ---- steps ------------------------------------------------------------------

int pickWindow(Bytes& in) { return model.windows[in.u8() % model.windows.size()]; }

void newParent(Bytes& in) {
    if (model.parents.size() >= kMaxParents) return;
    fake::state().initWidth = in.coord();
    fake::state().initHeight = in.coord();
    const int id = glutCreateWindow("parent");
    trace("parent %d %dx%d", id, fake::state().initWidth, fake::state().initHeight);
    model.parents.push_back(id);
    model.windows.push_back(id);
}

void create(Bytes& in) {
    const bool vertical = in.u8() & 1;
    const std::uint8_t which = in.u8();
    // Now and then inside another slider's window.
    const int parent = (which & 0x80) != 0 && !model.sliders.empty()
                           ? model.sliders[which % model.sliders.size()]
                           : model.parents[which % model.parents.size()];
    const int x = in.coord();
    const int y = in.coord();
    const int width = in.coord();
    const int height = in.coord();
    const float value = in.value();
    const WexoCallback callback = (in.u8() % 4 == 0) ? nullptr : client;
    if (in.u8() % 16 == 0) wexo::allocateRecord = failOnce;
    if (model.sliders.size() >= kMaxSliders) return;

    trace("create %s in %d at %d,%d size %d,%d value %.9g%s%s",
          vertical ? "vertical" : "horizontal", parent, x, y, width, height,
          static_cast<double>(value), callback ? "" : " no client",
          wexo::allocateRecord == failOnce ? " failing" : "");
    const int expectedId = fake::state().nextWindow;
    const bool failing = wexo::allocateRecord == failOnce;
    const auto before = valuesNow();
    const int id = vertical ? wexoVerticalSlider(parent, x, y, width, height, value, callback)
                            : wexoHorizontalSlider(parent, x, y, width, height, value, callback);
    checkReports(0, 0, nullptr);
    if (failing) {
        CHECK(id == 0, "a failed allocation still returned window %d", id);
        CHECK(fake::state().nextWindow == expectedId, "a failed allocation created a window");
        return;
    }
    CHECK(id == expectedId, "returned %d, created %d", id, expectedId);
    const Slider* s = wexo::_wexoSliderOfWindow(id);
    CHECK(s != nullptr && s->parent == parent, "no record for the new slider %d", id);
    CHECK(fake::window(id).parent == parent, "slider %d made in %d, want %d", id,
          fake::window(id).parent, parent);
    model.sliders.push_back(id);
    model.windows.push_back(id);
    // Other sliders stay as they were.
    for (const Before& b : before) {
        CHECK(valueOf(wexo::_wexoSliderOfWindow(b.window)) == b.value,
              "creating %d moved slider %d", id, b.window);
    }
    // The knob stands for the value given, NaN and below 0 as 0, above 1 as 1.
    const int travel = travelOf(s);
    if (travel > 0) {
        const double want =
            std::isnan(value) ? 0.0 : std::clamp(static_cast<double>(value), 0.0, 1.0);
        CHECK(std::fabs(valueOf(s) - want) <= 1.0 / travel + 1e-6,
              "created at %.9g, knob %d stands for %.9g", static_cast<double>(value), s->knob,
              valueOf(s));
    }
    // A length taken from the parent leaves the parent current.
    checkCurrent((vertical ? height : width) < 0 ? parent : id, "a creation");
}

void press(int window, int button, int state, int x, int y) {
    Slider* s = wexo::_wexoSliderOfWindow(window);
    const bool handled = fake::window(window).mouse != nullptr;
    trace("mouse to %d button %d state %d at %d,%d%s", window, button, state, x, y,
          s ? "" : " (no slider)");
    if (s) trace("  knob %d length %d", s->knob, s->length);
    const std::size_t timersBefore = fake::pendingTimers();
    if (!handled || s == nullptr) {
        fake::deliverMouse(window, button, state, x, y);
        checkReports(0, 0, nullptr);
        checkCurrent(window, "a mouse event without a slider");
        CHECK(fake::pendingTimers() == timersBefore, "armed a timer without a slider");
        return;
    }
    const bool known = flipKnown(s);
    const long long p = along(s, x, y);
    const int knob = s->knob;
    const int side = sideOf(s, p);

    fake::deliverMouse(window, button, state, x, y);

    // Any press or release ends a drag and a repeat.
    model.dragging = nullptr;
    model.direction = 0;
    if (state != GLUT_DOWN) {
        checkReports(0, 0, nullptr);
        checkCurrent(window, "a release");
        CHECK(s->knob == knob, "a release moved the knob from %d to %d", knob, s->knob);
        CHECK(s->highlighted == 0, "a release left the knob lit");
        CHECK(fake::pendingTimers() == timersBefore, "a release armed a timer");
        return;
    }
    checkReports(s->callback != nullptr ? 1 : 0, s->parent, s);
    checkCurrent(s->parent, "a press");
    // With the flip unknown, take the side the toolkit chose and check the
    // knob moved as that side says.
    const int taken = known ? side : (wexo::dragSlider == s ? 0 : wexo::repeatDirection);
    const int want = taken == 0 ? knob : pagedFrom(s, knob, taken);
    CHECK(s->knob == want, "press at %lld (flip %s), knob %d -> %d, want %d", p,
          known ? "known" : "unknown", knob, s->knob, want);
    if (taken == 0) {
        model.dragging = s;
        CHECK(fake::pendingTimers() == timersBefore, "a press on the knob armed a timer");
    } else {
        model.direction = taken;
        CHECK(fake::pendingTimers() == timersBefore + 1, "a press beside armed %zu timers",
              fake::pendingTimers() - timersBefore);
        const fake::Timer& t = fake::state().timers.back();
        CHECK(t.due == fake::state().now + kFirstRepeat && t.value == window,
              "first repeat at +%lu for %d", t.due - fake::state().now, t.value);
    }
    // The anchor of a drag along the axis: where the press was.
    int& anchor = s->vertical ? model.anchorY : model.anchorX;
    anchor = known ? saturate(p) : (s->vertical ? wexo::lastY : wexo::lastX);
}

// Where a drag moves the knob: by the pointer's motion while both the pointer
// and the anchor lie inside the window's ends.
void motion(int window, int x, int y) {
    const bool handled = fake::window(window).motion != nullptr;
    Slider* s = model.dragging;
    trace("motion to %d at %d,%d, drag on %d", window, x, y, s ? s->window : 0);
    if (!handled || s == nullptr) {
        const auto before = valuesNow();
        fake::deliverMotion(window, x, y);
        checkReports(0, 0, nullptr);
        checkCurrent(window, "a motion with no drag");
        for (const Before& b : before)
            CHECK(valueOf(wexo::_wexoSliderOfWindow(b.window)) == b.value, "moved without a drag");
        return;
    }
    const bool known = flipKnown(s);
    const long long p = along(s, x, y);
    const int knob = s->knob;
    int& anchor = s->vertical ? model.anchorY : model.anchorX;
    const int high = s->length - kDragHighMargin;
    // An anchor beyond the ends (the window shrank, or the press was outside)
    // counts as the nearest end.
    if (anchor < kDragLow) anchor = kDragLow;
    if (anchor > high) anchor = high;
    const bool inside = p >= kDragLow && p < high;
    const int want = clampKnob(s, inside ? static_cast<long long>(knob) - (anchor - p) : knob);

    fake::deliverMotion(window, x, y);

    checkReports(s->callback != nullptr ? 1 : 0, s->parent, s);
    checkCurrent(s->parent, "a drag motion");
    if (known) {
        if (inside) anchor = static_cast<int>(p);
        if (s->length > kLow + kHighMargin) {
            CHECK(s->knob == want, "drag to %lld moved knob %d to %d, want %d", p, knob, s->knob,
                  want);
        }
    } else {
        // The anchor is the toolkit's own from here on.
        anchor = s->vertical ? wexo::lastY : wexo::lastX;
    }
}

void passive(int window, int x, int y) {
    Slider* s = wexo::_wexoSliderOfWindow(window);
    const bool handled = fake::window(window).passive != nullptr;
    const int knob = s != nullptr ? s->knob : 0;
    trace("hover over %d at %d,%d", window, x, y);
    fake::deliverPassive(window, x, y);
    checkReports(0, 0, nullptr);
    checkCurrent(window, "a hover");
    if (!handled || s == nullptr) return;
    CHECK(s->knob == knob, "a hover moved the knob");
    if (flipKnown(s)) {
        const int lit = sideOf(s, along(s, x, y)) == 0 ? 1 : 0;
        CHECK(s->highlighted == lit, "hover lit %d, want %d", s->highlighted, lit);
    }
}

// Fires due timers one at a time and checks each against the repeat rules.
void advance(unsigned long ms) {
    const unsigned long end = fake::state().now + ms;
    trace("advance %lu ms from %lu", ms, fake::state().now);
    for (int firings = 0; firings < kMaxFirings; firings++) {
        const fake::Timer* next = fake::nextTimer();
        if (next == nullptr || next->due > end) break;
        if (next->handler != wexo::_wexoSliderTimer) {
            // The demo's own timers: only the toolkit's are modelled here.
            reports.clear();
            fake::fireNext(end);
            checkReports(0, 0, nullptr);
            continue;
        }
        const int window = next->value;
        const unsigned long due = next->due;
        Slider* s = wexo::_wexoSliderOfWindow(window);
        CHECK(s != nullptr, "a timer for %d, which has no slider", window);
        const int current = fake::state().current;
        const std::size_t timersBefore = fake::pendingTimers();
        const auto value = static_cast<float>(valueOf(s));
        const bool pages = model.direction != 0 && value > 0.0f && value < 1.0f;
        trace("  firing at %lu for %d: value %.9g, direction %d, knob %d", due, window,
              static_cast<double>(value), model.direction, s->knob);
        const int want = pages ? paged(s, model.direction) : s->knob;

        reports.clear();
        fake::clearCalls();
        fake::fireNext(end);

        CHECK(s->knob == want, "repeat moved knob to %d, want %d", s->knob, want);
        if (pages) {
            checkReports(s->callback != nullptr ? 1 : 0, s->parent, s);
            checkCurrent(s->parent, "a repeat step");
            CHECK(fake::pendingTimers() == timersBefore, "a step left %zu timers, want %zu",
                  fake::pendingTimers(), timersBefore);
            const fake::Timer& t = fake::state().timers.back();
            CHECK(t.due == due + kRepeat && t.value == window, "next repeat at +%lu for %d",
                  t.due - due, t.value);
        } else {
            checkReports(0, 0, nullptr);
            checkCurrent(current, "a firing with nothing to page");
            CHECK(fake::pendingTimers() == timersBefore - 1, "a spent firing re-armed");
        }
        checkEveryStep();
    }
    if (fake::nextTimer() == nullptr || fake::nextTimer()->due > end)
        fake::advance(end - fake::state().now);
}

void layout(int width, int height) {
    trace("wexoReshape(%d, %d)", width, height);
    const auto before = valuesNow();
    wexoReshape(width, height);
    checkLayoutKept(before);
}

void appReshape(int width, int height) {
    trace("reshape of the main window to %dx%d", width, height);
    const auto before = valuesNow();
    fake::deliverReshape(model.main, width, height);
    checkLayoutKept(before);
    CHECK(windowWidth == width && windowHeight == height, "scene kept %dx%d", windowWidth,
          windowHeight);
}

void display(int window) {
    trace("display %d", window);
    const auto before = valuesNow();
    fake::deliverDisplay(window);
    checkReports(0, 0, nullptr);
    checkCurrent(window, "a redraw");
    for (const Before& b : before)
        CHECK(valueOf(wexo::_wexoSliderOfWindow(b.window)) == b.value, "a redraw moved a knob");
}

// Pointer coordinates for a delivery: absolute, or along a slider near its
// knob or its ends, with the boundaries of the hit and drag ranges often.
void pointerFor(Bytes& in, int window, int* x, int* y) {
    // Either side of the knob's reach of 19 px.
    static constexpr int kKnobOffsets[] = {-21, -20, -19, -1, 0, 1, 19, 20, 21};
    // From an end inwards: the drag follows from 4 px in, and stops 6 px short.
    static constexpr int kEndOffsets[] = {0, 1, 2, 3, 4, 5, 6, 7, -1, -2};
    const std::uint8_t mode = in.u8();
    const Slider* s = wexo::_wexoSliderOfWindow(window);
    if (s == nullptr && !model.sliders.empty())
        s = wexo::_wexoSliderOfWindow(model.sliders[mode % model.sliders.size()]);
    if (s == nullptr || mode % 4 == 0) {
        *x = in.coord();
        *y = in.coord();
        return;
    }
    const int across = static_cast<int>(in.u8() % 24);
    const std::uint8_t b = in.u8();
    long long p = s->knob;
    switch (mode % 4) {
        case 1:
            p += static_cast<std::int8_t>(b);
            break;
        case 2: {
            const int off = kEndOffsets[(b >> 1) % std::size(kEndOffsets)];
            p = (b & 1) ? static_cast<long long>(s->length) - 1 - off : off;
            break;
        }
        default:
            p += kKnobOffsets[b % std::size(kKnobOffsets)];
            break;
    }
    if (s->vertical) {
        *x = across;
        *y = saturate(static_cast<long long>(fake::window(s->window).height) - p);
    } else {
        *x = saturate(p);
        *y = across;
    }
}

void resetAll() {
    // The registry's records are the harness's to free between inputs.
    for (Slider* s = wexo::sliderList; s != nullptr;) {
        Slider* next = s->next;
        std::free(s);
        s = next;
    }
    wexo::sliderList = nullptr;
    wexo::dragSlider = nullptr;
    wexo::lastX = 0;
    wexo::lastY = 0;
    wexo::repeatDirection = 0;
    wexo::allocateRecord = std::calloc;
    fake::reset();
    sceneTime = 0.5f;
    windowWidth = 0;
    windowHeight = 0;
    repaintsPending = 0;
    reports.clear();
    model = Model{};
}

void startApp() {
    static char name[] = "tarsel";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    startTarsel(&argc, argv);
    CHECK(wexo::sliderList != nullptr && wexo::sliderList->next == nullptr,
          "the demo made no slider");
    model.main = wexo::sliderList->parent;
    wexo::sliderList->callback = appClient;
    model.parents.push_back(model.main);
    model.windows.push_back(model.main);
    model.sliders.push_back(wexo::sliderList->window);
    model.windows.push_back(wexo::sliderList->window);
}

void run(Bytes& in) {
    resetAll();
    startApp();
    checkEveryStep();
    for (stepNumber = 0; stepNumber < kMaxSteps && !in.empty(); stepNumber++) {
        reports.clear();
        fake::clearCalls();
        switch (in.u8() % 14) {
            case 0:
                create(in);
                break;
            case 1:
                newParent(in);
                break;
            case 2: {
                const int w = in.coord();
                const int h = in.coord();
                layout(w, h);
                break;
            }
            case 3: {
                // X hands a window 16 unsigned bits of size.
                const int w = in.u16();
                const int h = in.u16();
                appReshape(w, h);
                break;
            }
            case 4: {
                // A parent of the toolkit resized without a layout pass yet.
                const int id = model.parents[in.u8() % model.parents.size()];
                const int w = in.coord();
                const int h = in.coord();
                if (id == model.main) break;
                trace("parent %d resized to %dx%d", id, w, h);
                fake::deliverReshape(id, w, h);
                break;
            }
            case 5:
            case 6: {
                const int window = pickWindow(in);
                const int button = in.u8() % 8 == 0 ? in.coord() : in.u8() % 5;
                const int state = in.u8() % 8 == 0 ? in.coord() : in.u8() & 1;
                int x, y;
                pointerFor(in, window, &x, &y);
                press(window, button, state, x, y);
                break;
            }
            case 7:
            case 8: {
                const int window = pickWindow(in);
                int x, y;
                pointerFor(in, window, &x, &y);
                motion(window, x, y);
                break;
            }
            case 9: {
                const int window = pickWindow(in);
                int x, y;
                pointerFor(in, window, &x, &y);
                passive(window, x, y);
                break;
            }
            case 10:
                advance(in.ms());
                break;
            case 11:
                display(pickWindow(in));
                break;
            case 12: {
                // The demo's client as the toolkit would call it, with the
                // main window current, then its redraw.
                const float v = static_cast<float>(in.u16()) / 65535.0f;
                trace("the demo's client with %.9g", static_cast<double>(v));
                glutSetWindow(model.main);
                ::slider(v);
                CHECK(sceneTime == v, "scene time %g, want %g", static_cast<double>(sceneTime),
                      static_cast<double>(v));
                display(model.main);
                break;
            }
            case 13: {
                // The slider handlers on a window with no slider record, or
                // another window made current, as GLUT may leave it.
                const int window = pickWindow(in);
                if (in.u8() & 1) {
                    if (hasRecord(window)) break;
                    trace("slider handlers on %d", window);
                    fake::Window& w = fake::window(window);
                    w.mouse = wexo::_wexoSliderMouse;
                    w.motion = wexo::_wexoSliderMotion;
                    w.passive = wexo::_wexoSliderPassive;
                } else {
                    trace("current window %d", window);
                    glutSetWindow(window);
                }
                break;
            }
        }
        checkEveryStep();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The demo prints a line per event; only failures matter here.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
    const char* t = std::getenv("TARSEL_FUZZ_TRACE");
    tracing = t != nullptr && *t != '\0' && *t != '0';
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    run(in);
    // Everything freed, so that libFuzzer's leak check sees a balanced run.
    resetAll();
    std::vector<Report>().swap(reports);
    return 0;
}
