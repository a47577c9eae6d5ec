// SPDX-License-Identifier: MIT
// libFuzzer target: the toolkit and the demo's scene on the recording GLUT
// stand-in, driven by a byte-coded sequence of what a program and its user
// do: creations at any time in any window, layout passes of several parents,
// pointer events, keys, clock steps, redraws, and the program's own calls
// (set, steps, enable, wheel, callbacks, destroy) with live, destroyed and
// made-up ids. After every step the toolkit's promises are checked against a
// small model of them; a broken one aborts, so that libFuzzer keeps the input.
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
#include <map>
#include <set>
#include <string>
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

    // A value handed to the toolkit: any float at all.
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
                                            -1.0f,
                                            1e30f,
                                            -1e30f};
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

// ---- model ------------------------------------------------------------------

// What the program set up for one slider, and what it expects of it.
struct Model {
    int parent = 0;
    bool vertical = false;
    int steps = 0;
    bool disabled = false;
    bool wheel = false;
    bool keys = false;
    // 0 none, 1 the plain callback, 2 the one with slider and data.
    int callback = 0;
    bool done = false;
};

// The data each slider's callbacks are given: where it points says whose it is.
struct Tag {
    int window = 0;
};

struct World {
    int main = 0;
    std::vector<int> parents;      // live top-level windows sliders may go in
    std::map<int, Model> sliders;  // live sliders, by window
    std::vector<int> dead;         // windows gone, for stale ids
    std::map<int, Tag> tags;       // stable addresses for callback data
    int dragging = 0;              // window of the slider whose knob is held
    int anchorX = 0;               // the pointer at the last button event,
    int anchorY = 0;               // then at each drag step, as the toolkit keeps it
    bool fine = false;             // the drag started with Shift
    int repeating = 0;             // the slider the live repeat chain pages
    int direction = 0;             // and which way
    int chain = 0;                 // that chain's timer value
    unsigned long pending = 0;     // the arming order of its pending firing
    int editing = 0;               // the slider whose press-to-release edit is open
    float editStart = 0.0f;
};

World world;

std::vector<int> sliderIds() {
    std::vector<int> ids;
    for (const auto& entry : world.sliders) ids.push_back(entry.first);
    return ids;
}

bool isSlider(int window) { return world.sliders.count(window) != 0; }

Slider* record(int window) { return wexo::_wexoSliderOfWindow(window); }

int travelOf(const Slider* s) { return s->length - kLow - kHighMargin; }

// The value the contract maps a knob to.
float valueOfKnob(const Slider* s, int knob) {
    const int travel = travelOf(s);
    return travel <= 0 ? 0.0f : static_cast<float>(static_cast<double>(knob - kLow) / travel);
}

int clampKnob(const Slider* s, long long knob) {
    const long long high = s->length - kHighMargin;
    if (knob > high) return static_cast<int>(high);
    if (knob < kLow) return kLow;
    return static_cast<int>(knob);
}

// Where a value puts the knob: along the travel, nudged by 1/64 so that a
// value taken from a knob maps back to that knob.
int knobForValue(const Slider* s, float value) {
    const double at = travelOf(s) * static_cast<double>(value) + kLow + 1.0 / 64.0;
    return clampKnob(s, static_cast<long long>(std::clamp(at, -1e18, 1e18)));
}

// One page from `knob`: a twenty-fifth of the length, cut towards zero, kept in travel.
int pagedFrom(const Slider* s, int knob, int direction) {
    return clampKnob(s, static_cast<long long>(std::trunc(knob + direction * (s->length / 25.0))));
}

float clampValue(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

// With steps, the position nearest a value (ties up) and a position's value.
int nearestPosition(int steps, double value) {
    return static_cast<int>(
        std::clamp(std::floor(value * (steps - 1) + 0.5), 0.0, static_cast<double>(steps - 1)));
}
float positionValue(int steps, int position) {
    return static_cast<float>(static_cast<double>(std::clamp(position, 0, steps - 1)) /
                              (steps - 1));
}
float snapped(int steps, float value) {
    return steps == 0 ? value : positionValue(steps, nearestPosition(steps, value));
}

int saturate(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// Pointer position along the axis, bottom-up against the height the window was given.
long long along(const Slider* s, int x, int y) {
    if (!s->vertical) return x;
    return static_cast<long long>(s->windowHeight) - y;
}

int sideOf(const Slider* s, long long p) {
    if (s->knob - kReach < p && p < s->knob + kReach) return 0;
    return p < s->knob ? -1 : 1;
}

// ---- the clients ------------------------------------------------------------

struct Report {
    int slider;  // 0 from the plain callback, which is not told
    float value;
    int current;  // window current during the call
    bool done;    // from the done callback
};

std::vector<Report> reports;

void client(float value) { reports.push_back(Report{0, value, fake::state().current, false}); }

void checkTag(int slider, void* data) {
    auto it = world.tags.find(slider);
    CHECK(it != world.tags.end() && data == &it->second,
          "callback for slider %d got the data of another", slider);
}

void dataClient(int slider, float value, void* data) {
    checkTag(slider, data);
    reports.push_back(Report{slider, value, fake::state().current, false});
}

void doneClient(int slider, float value, void* data) {
    checkTag(slider, data);
    reports.push_back(Report{slider, value, fake::state().current, true});
}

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

// ---- checks -----------------------------------------------------------------

std::size_t countReports(bool done) {
    return static_cast<std::size_t>(std::count_if(reports.begin(), reports.end(),
                                                  [&](const Report& r) { return r.done == done; }));
}

// `want` reports from the slider's callback (none if it has none), each with
// its parent current, naming it, with the value it now holds; and `wantDone`
// from its done callback.
void checkReports(int window, std::size_t want, std::size_t wantDone = 0) {
    const Model* m = window != 0 ? &world.sliders.at(window) : nullptr;
    if (m == nullptr || m->callback == 0) want = 0;
    if (m == nullptr || !m->done) wantDone = 0;
    CHECK(countReports(false) == want, "callback called %zu times, want %zu", countReports(false),
          want);
    CHECK(countReports(true) == wantDone, "done callback called %zu times, want %zu",
          countReports(true), wantDone);
    if (m == nullptr) return;
    const Slider* s = record(window);
    for (const Report& r : reports) {
        CHECK(r.current == m->parent, "a callback ran with window %d current, want parent %d",
              r.current, m->parent);
        CHECK(r.slider == 0 || r.slider == window, "a callback named slider %d, want %d", r.slider,
              window);
        CHECK(s == nullptr || r.value == s->value, "callback got %.9g, slider holds %.9g",
              static_cast<double>(r.value), static_cast<double>(s ? s->value : 0.0f));
        CHECK(r.value >= 0.0f && r.value <= 1.0f, "callback got %.9g",
              static_cast<double>(r.value));
    }
}

void checkNoReports() { checkReports(0, 0, 0); }

void checkCurrent(int want, const char* after) {
    CHECK(fake::state().current == want, "after %s window %d is current, want %d", after,
          fake::state().current, want);
}

// The contract for every function but creation: the window current on entry
// is current on return, unless the call destroyed it. With no window current
// on entry GLUT cannot give that back, so anything goes.
void checkKept(int before, const char* after) {
    if (before == 0) return;
    if (!fake::exists(before)) {
        checkCurrent(0, after);
        return;
    }
    checkCurrent(before, after);
}

// The record agrees with what the program set and with its window.
void checkSlider(int id, const Model& m) {
    const Slider* s = record(id);
    CHECK(s != nullptr, "slider %d lost its record", id);
    CHECK(fake::exists(id), "slider %d's window is gone, its record kept", id);
    const fake::Window& w = fake::window(id);
    CHECK(s->parent == m.parent && w.parent == m.parent, "slider %d in %d (window in %d), want %d",
          id, s->parent, w.parent, m.parent);
    CHECK(s->windowWidth == w.width && s->windowHeight == w.height,
          "slider %d keeps %dx%d, its window is %dx%d", id, s->windowWidth, s->windowHeight,
          w.width, w.height);
    CHECK(s->length == (m.vertical ? w.height : w.width), "slider %d length %d", id, s->length);
    CHECK(s->steps == m.steps && (s->disabled != 0) == m.disabled && (s->wheel != 0) == m.wheel,
          "slider %d steps %d disabled %d wheel %d", id, s->steps, s->disabled, s->wheel);
    CHECK((w.special != nullptr) == m.keys, "slider %d keys %s", id, m.keys ? "lost" : "unasked");
    CHECK(s->value >= 0.0f && s->value <= 1.0f, "slider %d holds %.9g", id,
          static_cast<double>(s->value));
    CHECK(wexoSliderValue(id) == s->value, "wexoSliderValue(%d) is not its value", id);
    if (m.steps != 0)
        CHECK(s->value == snapped(m.steps, s->value), "slider %d holds %.9g, no position of %d", id,
              static_cast<double>(s->value), m.steps);
    // The knob always stands where the value puts it. With no travel its
    // place means nothing (the travel's ends cross), as long as it is drawn.
    if (travelOf(s) <= 0) return;
    CHECK(s->knob == knobForValue(s, s->value), "slider %d knob %d, value %.9g puts it at %d", id,
          s->knob, static_cast<double>(s->value), knobForValue(s, s->value));
}

void checkEveryStep() {
    CHECK(fake::state().errors.empty(), "refused by X: %s",
          fake::state().errors.empty() ? "" : fake::state().errors.front().c_str());
    // The toolkit never names a window freeglut does not know.
    CHECK(fake::state().warnings.empty(), "freeglut warned: %s",
          fake::state().warnings.empty() ? "" : fake::state().warnings.front().c_str());
    std::size_t records = 0;
    for (const Slider* s = wexo::sliderList; s != nullptr; s = s->next) {
        CHECK(isSlider(s->window), "a record for %d, which is no slider", s->window);
        ++records;
    }
    CHECK(records == world.sliders.size(), "%zu records for %zu sliders", records,
          world.sliders.size());
    for (const auto& [id, m] : world.sliders) checkSlider(id, m);
    CHECK(wexo::interaction.dragSlider == (world.dragging ? record(world.dragging) : nullptr),
          "drag on %p, want slider %d", static_cast<void*>(wexo::interaction.dragSlider),
          world.dragging);
    CHECK((wexo::interaction.repeatDirection != 0) == (world.repeating != 0),
          "repeat direction %d, want a repeat on %d", wexo::interaction.repeatDirection,
          world.repeating);
    // Whatever reached GL must be a number.
    for (const fake::Call& call : fake::state().calls) {
        for (const double a : call.args) {
            CHECK(std::isfinite(a), "%s got a non-finite argument", call.name.c_str());
        }
    }
}

// ---- what a step may touch --------------------------------------------------

bool touches(const std::string& name) {
    static const std::set<std::string> kTouching = {"glutPositionWindow",
                                                    "glutReshapeWindow",
                                                    "glutPostRedisplay",
                                                    "glutSwapBuffers",
                                                    "glClear",
                                                    "glBegin",
                                                    "glRectf",
                                                    "glViewport",
                                                    "gluOrtho2D",
                                                    "glColor3f",
                                                    "glutSpecialFunc",
                                                    "glutDisplayFunc",
                                                    "glutMouseFunc",
                                                    "glutMotionFunc",
                                                    "glutCloseFunc",
                                                    "glDisable"};
    return kTouching.count(name) != 0;
}

// Every positioning, sizing, redraw request, drawing and handler set-up of
// the step went to a window in `allowed`, and sizes reaching GL are whole.
void checkTouched(const std::set<int>& allowed, const char* what) {
    for (const fake::Call& call : fake::state().calls) {
        if (!touches(call.name)) continue;
        CHECK(allowed.count(call.window) != 0, "%s: %s in window %d, which it may not touch", what,
              call.name.c_str(), call.window);
        // GL takes an empty viewport (the scene's panels in a 1 px window), a
        // slider's must cover it.
        if (call.name == "glViewport") {
            const double least = isSlider(call.window) ? 1 : 0;
            CHECK(call.args[2] >= least && call.args[3] >= least, "%s: viewport %gx%g in %d", what,
                  call.args[2], call.args[3], call.window);
        }
    }
}

std::set<int> liveSliders() {
    std::set<int> out;
    for (const auto& entry : world.sliders) out.insert(entry.first);
    return out;
}

// Windows placed or sized in this step.
std::set<int> movedWindows() {
    std::set<int> out;
    for (const fake::Call& call : fake::state().calls)
        if (call.name == "glutPositionWindow" || call.name == "glutReshapeWindow")
            out.insert(call.window);
    return out;
}

// ---- program steps ----------------------------------------------------------

void forget(int window);

// A parent's reshape handler, as a program has it.
void parentReshape(int width, int height) { wexoReshape(width, height); }

void newParent(Bytes& in) {
    const int w = in.coord();
    const int h = in.coord();
    if (world.parents.size() >= kMaxParents) return;
    fake::state().initWidth = std::clamp(w, 1, 65535);
    fake::state().initHeight = std::clamp(h, 1, 65535);
    const int id = glutCreateWindow("parent");
    glutReshapeFunc(parentReshape);
    trace("parent %d %dx%d", id, fake::state().initWidth, fake::state().initHeight);
    world.parents.push_back(id);
}

// Any window id: a live one, a gone one, or one nobody made.
int pickId(Bytes& in) {
    const std::uint8_t k = in.u8();
    const auto ids = sliderIds();
    switch (k % 8) {
        case 0:
            if (!world.dead.empty()) return world.dead[(k >> 3) % world.dead.size()];
            break;
        case 1:
            return static_cast<int>(k >> 3) - 8 + fake::state().nextWindow;
        case 2:
            return world.parents[(k >> 3) % world.parents.size()];
        case 3:
            return in.coord();
        default:
            break;
    }
    return ids.empty() ? 0 : ids[(k >> 3) % ids.size()];
}

// A live window for a delivery.
int pickWindow(Bytes& in) {
    std::vector<int> windows = world.parents;
    for (const int id : sliderIds()) windows.push_back(id);
    return windows[in.u8() % windows.size()];
}

void create(Bytes& in) {
    const bool vertical = in.u8() & 1;
    const std::uint8_t which = in.u8();
    // Now and then in another slider's window, a gone one or a made-up one.
    int parent = world.parents[which % world.parents.size()];
    const auto ids = sliderIds();
    if ((which & 0xc0) == 0x80 && !ids.empty()) parent = ids[which % ids.size()];
    if ((which & 0xc0) == 0xc0) parent = pickId(in);
    const int x = in.coord();
    const int y = in.coord();
    const int width = in.coord();
    const int height = in.coord();
    const float value = in.value();
    const std::uint8_t kind = in.u8();
    const bool failing = in.u8() % 16 == 0;
    if (world.sliders.size() >= kMaxSliders) return;
    if (failing) wexo::allocateRecord = failOnce;
    const WexoCallback callback = kind % 4 == 0 ? nullptr : client;

    trace("create %s in %d at %d,%d size %d,%d value %.9g%s%s",
          vertical ? "vertical" : "horizontal", parent, x, y, width, height,
          static_cast<double>(value), callback ? "" : " no client", failing ? " failing" : "");
    const int expectedId = fake::state().nextWindow;
    const int before = fake::state().current;
    std::map<int, float> values;
    for (const int id : ids) values[id] = record(id)->value;
    const int id = vertical ? wexoVerticalSlider(parent, x, y, width, height, value, callback)
                            : wexoHorizontalSlider(parent, x, y, width, height, value, callback);
    checkNoReports();
    for (const auto& [other, v] : values)
        CHECK(record(other)->value == v, "creating moved slider %d", other);
    std::set<int> allowed = liveSliders();
    allowed.insert(id);
    checkTouched(allowed, "a creation");
    if (failing || !fake::exists(parent) || parent == 0) {
        // Placing by the far edges asks the parent for its size first, so
        // freeglut warns of a parent it does not know; nothing else comes of it.
        fake::state().warnings.clear();
        CHECK(id == 0, "creation in %d%s returned %d", parent, failing ? " failing" : "", id);
        CHECK(fake::state().nextWindow == expectedId, "a failed creation made a window");
        wexo::allocateRecord = std::calloc;
        checkKept(before, "a failed creation");
        return;
    }
    CHECK(id == expectedId, "returned %d, created %d", id, expectedId);
    checkCurrent(id, "a creation");
    Model m;
    m.parent = parent;
    m.vertical = vertical;
    m.callback = callback != nullptr ? 1 : 0;
    world.sliders[id] = m;
    world.tags[id].window = id;
    const Slider* s = record(id);
    CHECK(s != nullptr, "no record for the new slider %d", id);
    CHECK(s->value == clampValue(value), "created with %.9g, holds %.9g",
          static_cast<double>(value), static_cast<double>(s->value));
    // Drawn in pixels from the first frame.
    const auto ortho = fake::calls("gluOrtho2D");
    CHECK(!ortho.empty() && ortho.back().window == id, "no projection set up for %d", id);
}

// The values every layout pass must leave alone.
std::map<int, float> valuesNow() {
    std::map<int, float> out;
    for (const int id : sliderIds()) out[id] = record(id)->value;
    return out;
}

void checkLaidOut(int parent, const std::map<int, float>& before, const char* what) {
    checkNoReports();
    for (const auto& [id, v] : before) {
        const Slider* s = record(id);
        CHECK(s->value == v, "%s changed slider %d from %.9g to %.9g", what, id,
              static_cast<double>(v), static_cast<double>(s->value));
    }
    // Exactly the parent's own sliders are placed, and nothing else is touched.
    std::set<int> own;
    for (const auto& [id, m] : world.sliders)
        if (m.parent == parent) own.insert(id);
    CHECK(movedWindows() == own, "%s of %d placed %zu windows, it has %zu sliders", what, parent,
          movedWindows().size(), own.size());
    checkTouched(own, what);
}

// wexoReshape from a reshape handler: the window whose handler runs is current.
void layout(Bytes& in) {
    const int window = pickWindow(in);
    const int w = in.coord();
    const int h = in.coord();
    trace("wexoReshape(%d, %d) in %d", w, h, window);
    glutSetWindow(window);
    fake::clearCalls();
    const auto before = valuesNow();
    wexoReshape(w, h);
    checkLaidOut(window, before, "wexoReshape");
    checkCurrent(window, "wexoReshape");
}

void layoutNamed(Bytes& in) {
    const int parent = pickId(in);
    const int current = pickId(in);
    const int w = in.coord();
    const int h = in.coord();
    trace("wexoReshapeWindow(%d, %d, %d) with %d current", parent, w, h, current);
    glutSetWindow(current);
    // The harness's own call may name a window that is gone.
    fake::state().warnings.clear();
    const int before = fake::state().current;
    fake::clearCalls();
    const auto values = valuesNow();
    wexoReshapeWindow(parent, w, h);
    checkLaidOut(parent, values, "wexoReshapeWindow");
    checkKept(before, "wexoReshapeWindow");
}

// A top-level window's reshape through its own handler.
void parentResized(Bytes& in) {
    const int id = world.parents[in.u8() % world.parents.size()];
    // X hands a window 16 unsigned bits of size, never 0.
    const int w = std::max(1, static_cast<int>(in.u16()));
    const int h = std::max(1, static_cast<int>(in.u16()));
    trace("reshape of %d to %dx%d", id, w, h);
    const auto before = valuesNow();
    fake::deliverReshape(id, w, h);
    if (id == world.main) {
        CHECK(windowWidth == w && windowHeight == h, "scene kept %dx%d", windowWidth, windowHeight);
        // The scene sets up its own window.
        std::set<int> own;
        for (const auto& [sid, m] : world.sliders)
            if (m.parent == id) own.insert(sid);
        CHECK(movedWindows() == own, "the demo's reshape placed other windows");
        for (const auto& [sid, v] : before)
            CHECK(record(sid)->value == v, "a reshape changed slider %d", sid);
        checkNoReports();
        return;
    }
    checkLaidOut(id, before, "a parent's reshape");
    checkCurrent(id, "a parent's reshape");
}

// The program's change during an edit is none of the user's: the edit counts
// from the new value.
void programMoved(int id) {
    if (world.editing == id) world.editStart = record(id)->value;
}

void setValue(Bytes& in) {
    const int id = pickId(in);
    const float value = in.value();
    trace("wexoSetSliderValue(%d, %.9g)", id, static_cast<double>(value));
    const int before = fake::state().current;
    const float old = isSlider(id) ? record(id)->value : 0.0f;
    const int result = wexoSetSliderValue(id, value);
    checkNoReports();
    checkKept(before, "wexoSetSliderValue");
    if (!isSlider(id) || std::isnan(value)) {
        CHECK(result == -1, "wexoSetSliderValue(%d, %.9g) gave %d", id, static_cast<double>(value),
              result);
        if (isSlider(id)) CHECK(record(id)->value == old, "a refused set changed the value");
        checkTouched({}, "a refused set");
        return;
    }
    CHECK(result == 0, "wexoSetSliderValue(%d) gave %d", id, result);
    const float want = snapped(world.sliders.at(id).steps, clampValue(value));
    CHECK(record(id)->value == want, "set %.9g, holds %.9g, want %.9g", static_cast<double>(value),
          static_cast<double>(record(id)->value), static_cast<double>(want));
    checkTouched({id}, "wexoSetSliderValue");
    programMoved(id);
}

void setSteps(Bytes& in) {
    static constexpr int kSteps[] = {0, 1, 2, 3, 5, 11, 101, -1, INT_MIN, INT_MAX, 65536};
    const int id = pickId(in);
    const int steps = kSteps[in.u8() % std::size(kSteps)];
    trace("wexoSetSliderSteps(%d, %d)", id, steps);
    const int before = fake::state().current;
    const float old = isSlider(id) ? record(id)->value : 0.0f;
    const int result = wexoSetSliderSteps(id, steps);
    checkNoReports();
    checkKept(before, "wexoSetSliderSteps");
    if (!isSlider(id) || steps == 1 || steps < 0) {
        CHECK(result == -1, "wexoSetSliderSteps(%d, %d) gave %d", id, steps, result);
        return;
    }
    CHECK(result == 0, "wexoSetSliderSteps(%d, %d) gave %d", id, steps, result);
    world.sliders.at(id).steps = steps;
    CHECK(record(id)->value == snapped(steps, old), "steps moved %.9g to %.9g",
          static_cast<double>(old), static_cast<double>(record(id)->value));
    checkTouched({id}, "wexoSetSliderSteps");
    programMoved(id);
}

void setCallbacks(Bytes& in) {
    const int id = pickId(in);
    const std::uint8_t how = in.u8();
    const bool done = how & 1;
    const bool none = (how & 2) != 0;
    trace("set %s callback of %d to %s", done ? "done" : "the", id, none ? "none" : "the data one");
    const int before = fake::state().current;
    Tag* tag = isSlider(id) ? &world.tags.at(id) : nullptr;
    const WexoSliderCallback callback = none ? nullptr : done ? doneClient : dataClient;
    const int result = done ? wexoSetSliderDoneCallback(id, callback, tag)
                            : wexoSetSliderCallback(id, callback, tag);
    checkNoReports();
    checkKept(before, "setting a callback");
    checkTouched({}, "setting a callback");
    CHECK(result == (isSlider(id) ? 0 : -1), "setting a callback of %d gave %d", id, result);
    if (!isSlider(id)) return;
    if (done) {
        world.sliders.at(id).done = !none;
    } else {
        world.sliders.at(id).callback = none ? 0 : 2;
    }
}

// The done notice of an open edit, when disabling or destroying ends it.
std::size_t endsEdit(int id) {
    if (world.editing != id) return 0;
    world.editing = 0;
    return record(id)->value != world.editStart ? 1 : 0;
}

void endInteraction(int id) {
    if (world.dragging == id) world.dragging = 0;
    if (world.repeating == id) world.repeating = 0;
}

void setEnabled(Bytes& in) {
    const int id = pickId(in);
    const bool enabled = in.u8() & 1;
    trace("wexoSetSliderEnabled(%d, %d)", id, enabled);
    const int before = fake::state().current;
    std::size_t done = 0;
    if (isSlider(id) && !enabled && !world.sliders.at(id).disabled) {
        done = endsEdit(id);
        endInteraction(id);
    }
    const int result = wexoSetSliderEnabled(id, enabled);
    CHECK(result == (isSlider(id) ? 0 : -1), "wexoSetSliderEnabled(%d) gave %d", id, result);
    checkKept(before, "wexoSetSliderEnabled");
    if (!isSlider(id)) {
        checkNoReports();
        return;
    }
    checkReports(id, 0, done);
    world.sliders.at(id).disabled = !enabled;
    if (!enabled) CHECK(record(id)->highlighted == 0, "a disabled slider stays lit");
    checkTouched({id}, "wexoSetSliderEnabled");
}

void setWheel(Bytes& in) {
    const int id = pickId(in);
    const bool enabled = in.u8() & 1;
    trace("wexoSetSliderWheel(%d, %d)", id, enabled);
    const int before = fake::state().current;
    const int result = wexoSetSliderWheel(id, enabled);
    checkNoReports();
    checkKept(before, "wexoSetSliderWheel");
    checkTouched({}, "wexoSetSliderWheel");
    CHECK(result == (isSlider(id) ? 0 : -1), "wexoSetSliderWheel(%d) gave %d", id, result);
    if (isSlider(id)) world.sliders.at(id).wheel = enabled;
}

void setKeys(Bytes& in) {
    const int id = pickId(in);
    const bool enabled = in.u8() & 1;
    trace("wexoSetSliderKeys(%d, %d)", id, enabled);
    const int before = fake::state().current;
    const int result = wexoSetSliderKeys(id, enabled);
    checkNoReports();
    checkKept(before, "wexoSetSliderKeys");
    CHECK(result == (isSlider(id) ? 0 : -1), "wexoSetSliderKeys(%d) gave %d", id, result);
    checkTouched(isSlider(id) ? std::set<int>{id} : std::set<int>{}, "wexoSetSliderKeys");
    if (isSlider(id)) world.sliders.at(id).keys = enabled;
}

void readValue(Bytes& in) {
    const int id = pickId(in);
    const int before = fake::state().current;
    const float v = wexoSliderValue(id);
    trace("wexoSliderValue(%d) = %.9g", id, static_cast<double>(v));
    checkKept(before, "wexoSliderValue");
    checkTouched({}, "wexoSliderValue");
    CHECK(v == (isSlider(id) ? record(id)->value : -1.0f), "wexoSliderValue(%d) = %.9g", id,
          static_cast<double>(v));
}

// Everything the model keeps of a window that went, and of its children.
void forget(int window) {
    std::vector<int> children;
    for (const auto& [id, m] : world.sliders)
        if (m.parent == window) children.push_back(id);
    for (const int child : children) forget(child);
    if (isSlider(window)) {
        endInteraction(window);
        if (world.editing == window) world.editing = 0;
        world.sliders.erase(window);
    }
    world.parents.erase(std::remove(world.parents.begin(), world.parents.end(), window),
                        world.parents.end());
    world.dead.push_back(window);
}

void destroySlider(Bytes& in) {
    const int id = pickId(in);
    trace("wexoDestroySlider(%d)", id);
    const int before = fake::state().current;
    const bool live = isSlider(id);
    const std::size_t done = live ? endsEdit(id) : 0;
    const std::set<int> allowed = liveSliders();
    const int result = wexoDestroySlider(id);
    CHECK(result == (live ? 0 : -1), "wexoDestroySlider(%d) gave %d", id, result);
    if (live) {
        checkReports(id, 0, done);
        // Its children go with it.
        forget(id);
    } else {
        checkNoReports();
    }
    checkKept(before, "wexoDestroySlider");
    checkTouched(allowed, "wexoDestroySlider");
    CHECK(!fake::exists(id) || !live, "wexoDestroySlider(%d) left its window", id);
}

// The program destroys a slider's window, or a parent, itself; freeglut tells
// the toolkit of each window going.
void destroyWindow(Bytes& in) {
    const int id = pickWindow(in);
    // The demo's window stays, for the scene's steps.
    if (id == world.main) return;
    trace("glutDestroyWindow(%d)", id);
    const int before = fake::state().current;
    const std::set<int> allowed = liveSliders();
    glutDestroyWindow(id);
    forget(id);
    checkNoReports();
    checkKept(before, "glutDestroyWindow");
    checkTouched(allowed, "glutDestroyWindow");
}

// ---- user steps -------------------------------------------------------------

// What an input step may touch: the sliders, the parents their callbacks
// run in, and the window it was delivered to.
void checkUserTouched(int window, const char* what) {
    std::set<int> allowed = liveSliders();
    for (const auto& entry : world.sliders) allowed.insert(entry.second.parent);
    allowed.insert(window);
    checkTouched(allowed, what);
}

void press(int window, int button, int state, int modifiers, int x, int y) {
    Slider* s = record(window);
    const bool handled = fake::window(window).mouse != nullptr;
    trace("mouse to %d button %d state %d mods %d at %d,%d%s", window, button, state, modifiers, x,
          y, s ? "" : " (no slider)");
    const std::size_t timersBefore = fake::pendingTimers();
    if (!handled || s == nullptr) {
        fake::deliverMouseWith(window, modifiers, button, state, x, y);
        checkNoReports();
        checkCurrent(window, "a mouse event without a slider");
        CHECK(fake::pendingTimers() == timersBefore, "armed a timer without a slider");
        return;
    }
    Model& m = world.sliders.at(window);
    const float held = s->value;
    const int knob = s->knob;
    // A notch of an enabled wheel is an edit of its own, and leaves the rest be.
    if (m.wheel && (button == 3 || button == 4)) {
        const bool notch = state == GLUT_DOWN && !m.disabled;
        const float before = m.steps == 0 ? valueOfKnob(s, knob) : held;
        fake::deliverMouseWith(window, modifiers, button, state, x, y);
        CHECK(fake::pendingTimers() == timersBefore, "a wheel notch armed a timer");
        if (!notch) {
            checkNoReports();
            CHECK(s->value == held, "a wheel release changed the value");
            return;
        }
        const bool changed = s->value != before;
        checkReports(window, m.steps == 0 || changed ? 1 : 0, changed ? 1 : 0);
        checkCurrent(m.steps == 0 || changed ? m.parent : window, "a wheel notch");
        checkUserTouched(window, "a wheel notch");
        if (m.steps == 0 && travelOf(s) > 0)
            CHECK(s->knob == pagedFrom(s, knob, button == 3 ? +1 : -1), "a notch to knob %d",
                  s->knob);
        return;
    }
    const long long p = along(s, x, y);
    const int side = sideOf(s, p);
    trace("  knob %d length %d value %.9g", s->knob, s->length, static_cast<double>(s->value));
    // Any press or release ends a drag, a repeat and an edit, wherever it is.
    const int edited = world.editing;
    const float endedAt = edited != 0 ? record(edited)->value : 0.0f;
    const bool ends = edited != 0 && endedAt != world.editStart && world.sliders.at(edited).done;
    world.editing = 0;
    world.dragging = 0;
    world.repeating = 0;
    world.anchorX = x;
    world.anchorY = saturate(static_cast<long long>(s->windowHeight) - y);

    fake::deliverMouseWith(window, modifiers, button, state, x, y);

    // The done notice of the edit that ended, from whichever slider had it,
    // with the value it ended on.
    CHECK(countReports(true) == (ends ? 1u : 0u), "the edit of %d ended with %zu done notices",
          edited, countReports(true));
    for (const Report& r : reports) {
        if (!r.done) continue;
        CHECK(r.slider == edited && r.value == endedAt &&
                  r.current == world.sliders.at(edited).parent,
              "done notice for %d with %.9g in %d", r.slider, static_cast<double>(r.value),
              r.current);
    }
    reports.erase(
        std::remove_if(reports.begin(), reports.end(), [](const Report& r) { return r.done; }),
        reports.end());
    checkUserTouched(window, "a mouse event");
    if (state != GLUT_DOWN || m.disabled) {
        checkReports(window, 0);
        CHECK(s->knob == knob && s->value == held, "a release moved slider %d", window);
        CHECK(fake::pendingTimers() == timersBefore, "a release armed a timer");
        if (state != GLUT_DOWN) CHECK(s->highlighted == 0, "a release left the knob lit");
        return;
    }
    // The edit starts from the value the knob shows.
    const float before = m.steps == 0 ? valueOfKnob(s, knob) : held;
    const bool reported = m.steps == 0 || s->value != before;
    checkReports(window, reported ? 1 : 0);
    checkCurrent(reported ? m.parent : window, "a press");
    world.editing = window;
    world.editStart = before;
    // With no travel the knob's place means nothing; take the side the toolkit took.
    const int taken =
        travelOf(s) > 0
            ? side
            : (wexo::interaction.dragSlider == s ? 0 : wexo::interaction.repeatDirection);
    if (taken == 0) {
        if (travelOf(s) > 0)
            CHECK(s->knob == knob, "a press on the knob moved it from %d to %d", knob, s->knob);
        world.dragging = window;
        world.fine = (modifiers & GLUT_ACTIVE_SHIFT) != 0;
        CHECK(fake::pendingTimers() == timersBefore, "a press on the knob armed a timer");
        return;
    }
    if (m.steps == 0 && travelOf(s) > 0)
        CHECK(s->knob == pagedFrom(s, knob, side), "press at %lld, knob %d -> %d, want %d", p, knob,
              s->knob, pagedFrom(s, knob, side));
    if (m.steps != 0)
        CHECK(taken > 0 ? s->value >= before : s->value <= before, "a page went the wrong way");
    world.repeating = window;
    world.direction = taken;
    CHECK(fake::pendingTimers() == timersBefore + 1, "a press beside armed %zu timers",
          fake::pendingTimers() - timersBefore);
    const fake::Timer& t = fake::state().timers.back();
    CHECK(t.due == fake::state().now + kFirstRepeat, "first repeat at +%lu",
          t.due - fake::state().now);
    world.chain = t.value;
    world.pending = t.order;
}

// Where a continuous drag moves the knob: by the pointer's motion since the
// anchor, the pointer counting as at the nearer end of the accepted range
// when beyond it; the anchor then follows.
void motion(int window, int x, int y) {
    const bool handled = fake::window(window).motion != nullptr;
    trace("motion to %d at %d,%d, drag on %d", window, x, y, world.dragging);
    if (!handled || world.dragging == 0) {
        const auto before = valuesNow();
        fake::deliverMotion(window, x, y);
        checkNoReports();
        checkCurrent(window, "a motion with no drag");
        for (const auto& [id, v] : before) CHECK(record(id)->value == v, "moved without a drag");
        return;
    }
    Slider* s = record(world.dragging);
    const Model& m = world.sliders.at(world.dragging);
    const float held = s->value;
    const long long p = along(s, x, y);
    const int knob = s->knob;
    int& anchor = s->vertical ? world.anchorY : world.anchorX;
    const int high = s->length - kDragHighMargin - 1;
    const bool accepts = high >= kDragLow;
    const long long place = accepts ? std::clamp<long long>(p, kDragLow, high) : 0;
    if (!world.fine) {
        // An anchor beyond the ends (the window shrank, or the press was
        // outside) counts as the nearest end.
        if (anchor < kDragLow) anchor = kDragLow;
        if (anchor > s->length - kDragHighMargin) anchor = s->length - kDragHighMargin;
    }
    const int want = accepts ? clampKnob(s, knob - (anchor - place)) : knob;

    fake::deliverMotion(window, x, y);

    const bool reported = m.steps == 0 || s->value != held;
    checkReports(world.dragging, reported ? 1 : 0);
    // GLUT made the window under the pointer current; the drag's slider then
    // takes its redraw, and its parent the report.
    checkCurrent(reported ? m.parent : world.dragging, "a drag motion");
    checkUserTouched(window, "a drag motion");
    if (accepts) anchor = static_cast<int>(place);
    if (!world.fine && m.steps == 0 && travelOf(s) > 0)
        CHECK(s->knob == want, "drag to %lld moved knob %d to %d, want %d", p, knob, s->knob, want);
}

void passive(int window, int x, int y) {
    Slider* s = record(window);
    const bool handled = fake::window(window).passive != nullptr;
    const int knob = s != nullptr ? s->knob : 0;
    trace("hover over %d at %d,%d", window, x, y);
    fake::deliverPassive(window, x, y);
    checkNoReports();
    checkCurrent(window, "a hover");
    if (!handled || s == nullptr) return;
    CHECK(s->knob == knob, "a hover moved the knob");
    const int lit = !world.sliders.at(window).disabled && sideOf(s, along(s, x, y)) == 0 ? 1 : 0;
    CHECK(s->highlighted == lit, "hover lit %d, want %d", s->highlighted, lit);
    checkUserTouched(window, "a hover");
}

void userKey(int window, int k, int x, int y) {
    Slider* s = record(window);
    const bool handled = fake::window(window).special != nullptr;
    if (!handled || s == nullptr || world.sliders.at(window).disabled) {
        trace("key %d to %d, unheard", k, window);
        const auto before = valuesNow();
        fake::deliverSpecial(window, k, x, y);
        checkNoReports();
        for (const auto& [id, v] : before) CHECK(record(id)->value == v, "an unheard key moved");
        return;
    }
    const Model& m = world.sliders.at(window);
    const int knob = s->knob;
    const float held = s->value;
    const float before = m.steps == 0 ? valueOfKnob(s, knob) : held;
    trace("key %d to %d, knob %d", k, window, knob);
    fake::deliverSpecial(window, k, x, y);
    const bool used = k == GLUT_KEY_LEFT || k == GLUT_KEY_RIGHT || k == GLUT_KEY_UP ||
                      k == GLUT_KEY_DOWN || k == GLUT_KEY_PAGE_UP || k == GLUT_KEY_PAGE_DOWN ||
                      k == GLUT_KEY_HOME || k == GLUT_KEY_END;
    checkUserTouched(window, "a key");
    if (!used) {
        // The value stays the client's: nothing was reported.
        checkNoReports();
        CHECK(s->value == held, "key %d changed the value from %.9g to %.9g untold", k,
              static_cast<double>(held), static_cast<double>(s->value));
        return;
    }
    const bool changed = s->value != before;
    checkReports(window, m.steps == 0 || changed ? 1 : 0, changed ? 1 : 0);
    checkCurrent(m.steps == 0 || changed ? m.parent : window, "a key");
    const int up =
        k == GLUT_KEY_RIGHT || k == GLUT_KEY_UP || k == GLUT_KEY_PAGE_UP || k == GLUT_KEY_END ? +1
                                                                                              : -1;
    if (k == GLUT_KEY_HOME)
        CHECK(s->value == 0.0f, "Home left %.9g", static_cast<double>(s->value));
    if (k == GLUT_KEY_END) CHECK(s->value == 1.0f, "End left %.9g", static_cast<double>(s->value));
    CHECK(up > 0 ? s->value >= before : s->value <= before, "key %d went the wrong way", k);
    if (m.steps != 0 || travelOf(s) <= 0) return;
    if (k == GLUT_KEY_PAGE_UP || k == GLUT_KEY_PAGE_DOWN) {
        CHECK(s->knob == pagedFrom(s, knob, up), "a page key to %d", s->knob);
    } else if (k != GLUT_KEY_HOME && k != GLUT_KEY_END) {
        CHECK(s->knob == clampKnob(s, knob + up), "an arrow to %d from %d", s->knob, knob);
    }
}

// Fires due timers one at a time and checks each against the repeat rules:
// only the chain of the latest button event pages, a page a firing.
void advance(unsigned long ms) {
    const unsigned long end = fake::state().now + ms;
    trace("advance %lu ms from %lu", ms, fake::state().now);
    for (int firings = 0; firings < kMaxFirings; firings++) {
        const fake::Timer* next = fake::nextTimer();
        if (next == nullptr || next->due > end) break;
        reports.clear();
        fake::clearCalls();
        if (next->handler != wexo::_wexoSliderTimer) {
            // The demo's own timers.
            fake::fireNext(end);
            checkNoReports();
            continue;
        }
        // The firing armed last for the latest press, whatever its value says.
        const bool live = world.repeating != 0 && next->order == world.pending;
        const unsigned long due = next->due;
        const int current = fake::state().current;
        const std::size_t timersBefore = fake::pendingTimers();
        Slider* s = live ? record(world.repeating) : nullptr;
        const float held = s ? s->value : 0.0f;
        const bool pages = live && held > 0.0f && held < 1.0f;
        const int knob = s ? s->knob : 0;
        const auto before = valuesNow();
        trace("  firing at %lu for chain %d: %s", due, next->value,
              pages ? "pages" : "does nothing");

        fake::fireNext(end);

        if (!pages) {
            checkNoReports();
            checkCurrent(current, "a firing with nothing to page");
            CHECK(fake::pendingTimers() == timersBefore - 1, "a spent firing re-armed");
            for (const auto& [id, v] : before)
                CHECK(record(id)->value == v, "a spent firing moved slider %d", id);
            checkTouched({}, "a spent firing");
        } else {
            const Model& m = world.sliders.at(world.repeating);
            const bool reported = m.steps == 0 || s->value != held;
            checkReports(world.repeating, reported ? 1 : 0);
            checkCurrent(reported ? m.parent : world.repeating, "a repeat step");
            if (m.steps == 0 && travelOf(s) > 0)
                CHECK(s->knob == pagedFrom(s, knob, world.direction), "repeat to knob %d", s->knob);
            CHECK(fake::pendingTimers() == timersBefore, "a step left %zu timers, want %zu",
                  fake::pendingTimers(), timersBefore);
            const fake::Timer& t = fake::state().timers.back();
            CHECK(t.due == due + kRepeat && t.value == world.chain, "next repeat at +%lu",
                  t.due - due);
            world.pending = t.order;
            checkTouched({world.repeating, m.parent}, "a repeat step");
        }
        checkEveryStep();
    }
    if (fake::nextTimer() == nullptr || fake::nextTimer()->due > end)
        fake::advance(end - fake::state().now);
}

void display(int window) {
    trace("display %d", window);
    const auto before = valuesNow();
    fake::deliverDisplay(window);
    checkNoReports();
    checkCurrent(window, "a redraw");
    for (const auto& [id, v] : before) CHECK(record(id)->value == v, "a redraw moved a knob");
    checkTouched({window}, "a redraw");
}

// Pointer coordinates for a delivery: absolute, or along a slider near its
// knob or its ends, with the boundaries of the hit and drag ranges often.
void pointerFor(Bytes& in, int window, int* x, int* y) {
    // Either side of the knob's reach of 19 px.
    static constexpr int kKnobOffsets[] = {-21, -20, -19, -1, 0, 1, 19, 20, 21};
    // From an end inwards: the drag follows from 4 px in, and stops 6 px short.
    static constexpr int kEndOffsets[] = {0, 1, 2, 3, 4, 5, 6, 7, -1, -2};
    const std::uint8_t mode = in.u8();
    const Slider* s = record(window);
    const auto ids = sliderIds();
    if (s == nullptr && !ids.empty()) s = record(ids[mode % ids.size()]);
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
        *y = saturate(static_cast<long long>(s->windowHeight) - p);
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
    wexo::interaction = {};
    wexo::allocateRecord = std::calloc;
    fake::reset();
    sceneTime = 0.5f;
    windowWidth = 0;
    windowHeight = 0;
    repaintsPending = 0;
    reports.clear();
    world = World{};
}

void startApp() {
    static char name[] = "tarsel";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    startTarsel(&argc, argv);
    CHECK(wexo::sliderList != nullptr && wexo::sliderList->next == nullptr,
          "the demo made no slider");
    world.main = wexo::sliderList->parent;
    wexo::sliderList->callback = appClient;
    world.parents.push_back(world.main);
    Model m;
    m.parent = world.main;
    m.callback = 1;
    world.sliders[wexo::sliderList->window] = m;
    world.tags[wexo::sliderList->window].window = wexo::sliderList->window;
}

void run(Bytes& in) {
    resetAll();
    startApp();
    checkEveryStep();
    for (stepNumber = 0; stepNumber < kMaxSteps && !in.empty(); stepNumber++) {
        reports.clear();
        fake::clearCalls();
        fake::state().warnings.clear();
        switch (in.u8() % 24) {
            case 0:
                create(in);
                break;
            case 1:
                newParent(in);
                break;
            case 2:
                layout(in);
                break;
            case 3:
            case 4:
                parentResized(in);
                break;
            case 5:
            case 6: {
                const int window = pickWindow(in);
                const std::uint8_t b = in.u8();
                const int button = b % 8 == 0 ? in.coord() : b % 5;
                const int state = in.u8() % 8 == 0 ? in.coord() : in.u8() & 1;
                const int modifiers = (b & 0x80) != 0 ? GLUT_ACTIVE_SHIFT : 0;
                int x, y;
                pointerFor(in, window, &x, &y);
                press(window, button, state, modifiers, x, y);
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
                glutSetWindow(world.main);
                ::slider(v);
                CHECK(sceneTime == v, "scene time %g, want %g", static_cast<double>(sceneTime),
                      static_cast<double>(v));
                display(world.main);
                break;
            }
            case 13: {
                // The slider handlers on a window with no slider record, or
                // another window made current, as GLUT may leave it.
                const int window = pickWindow(in);
                if (in.u8() & 1) {
                    if (isSlider(window)) break;
                    trace("slider handlers on %d", window);
                    fake::Window& w = fake::window(window);
                    w.mouse = wexo::_wexoSliderMouse;
                    w.motion = wexo::_wexoSliderMotion;
                    w.passive = wexo::_wexoSliderPassive;
                    w.special = wexo::_wexoSliderSpecial;
                } else {
                    trace("current window %d", window);
                    glutSetWindow(window);
                }
                break;
            }
            case 14:
                layoutNamed(in);
                break;
            case 15:
                setValue(in);
                break;
            case 16:
                destroySlider(in);
                break;
            case 17:
                destroyWindow(in);
                break;
            case 18:
                setKeys(in);
                break;
            case 19:
            case 20: {
                static constexpr int kKeys[] = {
                    GLUT_KEY_LEFT,    GLUT_KEY_RIGHT,     GLUT_KEY_UP,   GLUT_KEY_DOWN,
                    GLUT_KEY_PAGE_UP, GLUT_KEY_PAGE_DOWN, GLUT_KEY_HOME, GLUT_KEY_END,
                    GLUT_KEY_F1,      GLUT_KEY_INSERT};
                const int window = pickWindow(in);
                const int k = kKeys[in.u8() % std::size(kKeys)];
                int x, y;
                pointerFor(in, window, &x, &y);
                userKey(window, k, x, y);
                break;
            }
            case 21:
                setCallbacks(in);
                break;
            case 22: {
                const std::uint8_t what = in.u8();
                if (what % 4 == 0) {
                    setSteps(in);
                } else if (what % 4 == 1) {
                    setEnabled(in);
                } else if (what % 4 == 2) {
                    setWheel(in);
                } else {
                    readValue(in);
                }
                break;
            }
            default:
                readValue(in);
                break;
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
