// SPDX-License-Identifier: MIT
// libFuzzer target: the toolkit and the demo's scene on the recording GLUT
// stand-in, driven by a byte-coded sequence of what a program and its user
// do: creations at any time in any window, layout passes of several parents,
// layouts that move or resize a slider being dragged, pointer events, entries, keys and their
// releases, clock steps, redraws, and the program's own calls (set, steps, enable, wheel, keys,
// forwarding, placement, callbacks, destroy, range, logarithmic mapping, format of the drawn value,
// trough colour, the program's text and its refresh, wexoIsSlider, the getters) with live,
// destroyed and made-up ids; and panels beside the slider windows, with gestures over them that
// the program interrupts, destroying a slider or the panel mid-drag, and calls with stale and
// mistaken ids. After every step the toolkit's promises are checked against a small model of
// them; a broken one aborts, so that libFuzzer keeps the input.
//
// Input: one opcode byte per step, then that step's arguments (see run()).
// Bytes past the end read as 0, so every input is valid.
#include <GL/glut.h>
// After glut.h, which defines what it needs.
#include <GL/freeglut_ext.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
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
// The knob is hit from 20 px before it to 22 after.
constexpr int kReachBefore = 20;
constexpr int kReachAfter = 22;
// A window this long or shorter leaves the knob no travel.
constexpr int kSpan = kLow + kHighMargin;
constexpr int kDragLow = 4;
constexpr int kDragHighMargin = 6;
constexpr unsigned long kFirstRepeat = 500;
constexpr unsigned long kRepeat = 20;
// A key's release counts once no press of it followed for this long.
constexpr unsigned long kKeyRelease = 30;
constexpr int kMostSteps = 1000000;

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

    // An end of a range: ordinary, huge, tiny, negative, NaN, inf, -0.
    float rangeEnd() {
        static constexpr float kPicked[] = {0.0f,         -0.0f,
                                            1.0f,         -1.0f,
                                            2.0f,         10.0f,
                                            100.0f,       1000.0f,
                                            1001.0f,      1e6f,
                                            -1e6f,        1e-6f,
                                            0.5f,         FLT_MAX,
                                            -FLT_MAX,     FLT_MIN,
                                            FLT_TRUE_MIN, -FLT_TRUE_MIN,
                                            1e30f,        -1e30f,
                                            1e-30f,       std::numeric_limits<float>::quiet_NaN(),
                                            INFINITY,     -INFINITY};
        switch (u8() % 4) {
            case 0:
            case 1:
                return kPicked[u8() % std::size(kPicked)];
            case 2:
                return value();
            default:
                return static_cast<float>(static_cast<std::int16_t>(u16()));
        }
    }

    // A boolean as a program may pass it: any int.
    int flag() {
        static constexpr int kPicked[] = {0, 1, 2, -1, INT_MIN, INT_MAX, 256};
        return kPicked[u8() % std::size(kPicked)];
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
    // The keys' and the wheel's increments in the range's units; 0: pixels.
    float step = 0.0f;
    float page = 0.0f;
    // 0 none, 1 the plain callback, 2 the one with slider and data.
    int callback = 0;
    bool done = false;
    bool lit = false;
    // The placement as given, and the parent's size it is resolved against
    // (-1 while nobody asked).
    int x = 0, y = 0, width = 0, height = 0;
    int parentWidth = -1, parentHeight = -1;
    // Where its window must be.
    int windowX = 0, windowY = 0, windowWidth = 0, windowHeight = 0;
    // The range and its mapping, as the program set them.
    float min = 0.0f;
    float max = 1.0f;
    bool logarithmic = false;
    // The program's own value, kept as given (no steps): its place is
    // derived from it, not it from the place.
    bool programValue = true;
    float colour[3] = {0.475f, 0.3f, 0.3f};
    std::string format;  // empty: no text
    bool typing = false;
    // The program's text: 0 none, else how the harness's callback behaves
    // (see textCallback), what it returns in mode 2, and what it last drew.
    int textMode = 0;
    int claimed = 0;
    bool asked = false;
    float askedValue = 0.0f;
    int askedWidth = 0, askedHeight = 0;
    std::string words;  // the bytes the toolkit must draw from its last answer
};

// The data each slider's callbacks are given: where it points says whose it is.
struct Tag {
    int window = 0;
};

struct Edit {
    int slider = 0;  // none while 0
    float start = 0.0f;
};

// The key handlers a parent asked for: 0 none, else which of the harness's two.
struct Forwarding {
    int keyboard = 0;
    int special = 0;
    int keyboardUp = 0;
    int specialUp = 0;
};

struct PanelModel {
    int parent = 0;
    int x = 0, y = 0, width = 0, height = 0;  // as given
    // The parent's size it was last placed against, -1 while nobody asked.
    int parentWidth = -1, parentHeight = -1;
    std::vector<int> sliders;  // in creation order: the last on top
    // Scrolling: whether the program asked for the scroll slider, and where
    // the content is shown from.
    bool scrollbar = false;
    int scrollX = 0, scrollY = 0;
};

struct PanelSliderModel {
    int panel = 0;
    bool vertical = false;
    int x = 0, y = 0, width = 0, height = 0;  // as given, in the panel's pixels
};

// A forwarded release held back: it reaches the parent unless a press of the
// key follows at once.
struct HeldRelease {
    int parent = 0;  // 0: none
    bool ascii = false;
    int key = 0;
    int x = 0;  // in the parent's pixels
    int y = 0;
    unsigned long order = 0;  // its timer's arming order
};

struct World {
    int main = 0;
    std::vector<int> parents;      // live top-level windows sliders may go in
    std::map<int, Model> sliders;  // live sliders, by window
    std::vector<int> dead;         // windows gone, for stale ids
    // Sliders the program destroyed through the toolkit whose windows freeglut
    // has not closed yet: no sliders, yet their windows get events.
    std::set<int> ending;
    std::map<int, Tag> tags;        // stable addresses for callback data
    int dragging = 0;               // window of the slider whose knob is held
    int anchorX = 0;                // the pointer at the last button event, then at
    int anchorY = 0;                // each drag step, in the parent's pixels, top-down
    bool fine = false;              // the drag started with Shift
    int dragKnob = 0;               // where the pointer has taken the knob
    int fromKnob = 0;               // the knob where the drag began or restarted
    double fromPlace = 0.0;         // the value's place there
    float fromValue = 0.0f;         // and the value
    bool fromProgramValue = false;  // as the program set it
    bool fromOnKnob = false;        // that place is the knob's own
    int fineAnchor = 0;             // the pointer at the press, as the anchors
    bool dragUnknown = false;       // the drag went on over no travel: its anchor is unknown
    int repeating = 0;              // the slider the live repeat chain pages
    int direction = 0;              // and which way
    int chain = 0;                  // that chain's timer value
    unsigned long pending = 0;      // the arming order of its pending firing
    Edit pointer;                   // from a press to the next button event
    Edit key;                       // from a key's press to its release
    int heldKey = 0;
    std::set<unsigned long> releases;       // key releases that would end the key edit
    std::set<unsigned long> releaseTimers;  // every key release armed, by order
    std::map<int, Forwarding> forwards;     // by parent
    // Special keys and characters whose presses a slider took, each with its
    // window: a release there is its own while the pointer has not left it.
    std::map<int, int> taken;
    std::map<int, int> takenCharacters;
    // The keys the user holds down, ASCII or special, and where the last key
    // event went, with that window's parent: there the user lets them go.
    std::set<std::pair<bool, int>> down;
    int keyWindow = 0;
    int keyParent = 0;
    // The keys the program heard pressed and not yet released, through its
    // windows' own handlers or forwarding, with the window that heard them.
    std::map<std::pair<bool, int>, int> programHeld;
    // Parents that ignore key repeats (glutIgnoreKeyRepeat), and the forwarded
    // release the toolkit holds back for one of them, with its timer.
    std::set<int> ignoring;
    HeldRelease held;
    std::set<unsigned long> heldTimers;
    // The entry a value is typed into, on slider `entry` (0: none): its text,
    // its cursor, and its selection from..to.
    int entry = 0;
    std::string entryText;
    int entryCursor = 0;
    int entryFrom = 0;
    int entryTo = 0;
    float committed = 0.0f;  // the value the last commit asked for
    // Where the pointer was last seen over a slider, along its axis: a knob
    // moved under it lights, one moved away goes dark.
    int pointerWindow = 0;
    int pointerAlong = 0;
    // And across it, both bottom-up in the window's pixels as the toolkit
    // keeps them: the knob lights only while the pointer is over the slider.
    int pointerX = 0;
    int pointerUp = 0;
    // The wheel's and sideways scroll's buttons whose presses reached a
    // slider, by how they were taken: as notches, or as ordinary buttons.
    unsigned notchPresses = 0;
    unsigned buttonPresses = 0;
    int demoSlider = 0;
    // Panels, modelled more lightly: where their sliders lie, which of them
    // the pointer's events reach, and that nothing of it reaches the rest.
    std::map<int, PanelModel> panels;          // by window
    std::map<int, PanelSliderModel> inPanels;  // by id
    std::vector<int> panelDead;                // panel slider ids gone
    std::set<int> panelIds;                    // every panel slider id given
    int panelExpect = 0;  // the panel slider whose change reports are due; 0 none
    // Keyboard focus, on for a parent only within a focus step: the slider it
    // is on (0 none), by parent; and each slider's place in creation order.
    std::map<int, int> focus;
    std::map<int, unsigned long> born;
    unsigned long births = 0;
};

World world;

bool isPanel(int window) { return world.panels.count(window) != 0; }
bool inPanel(int id) { return world.inPanels.count(id) != 0; }

std::vector<int> sliderIds() {
    std::vector<int> ids;
    for (const auto& entry : world.sliders) ids.push_back(entry.first);
    return ids;
}

bool isSlider(int window) { return world.sliders.count(window) != 0; }

Slider* record(int window) { return wexo::_wexoSliderOf(window); }

int travelOf(const Slider* s) { return s->length - kSpan; }
bool hasTravel(const Slider* s) { return s->length > kSpan; }
bool usable(const Slider* s, const Model& m) { return !m.disabled && hasTravel(s); }

int clampKnob(const Slider* s, long long knob) {
    const long long high = s->length - kHighMargin;
    if (knob > high) return static_cast<int>(high);
    if (knob < kLow) return kLow;
    return static_cast<int>(knob);
}

// The place the contract maps a knob to.
double knobPlace(const Slider* s, int knob) {
    return static_cast<double>(knob - kLow) / travelOf(s);
}

// Where a place puts the knob: along the travel, nudged by 1/64 so that a
// place taken from a knob maps back to that knob.
int knobForPlace(const Slider* s, double place) {
    const double at = travelOf(s) * place + kLow + 1.0 / 64.0;
    return clampKnob(s, static_cast<long long>(std::clamp(at, -1e18, 1e18)));
}

// The value at a place: the mapping in double, narrowed once and kept in the
// range, the ends exact.
float valueAt(const Model& m, double place) {
    if (place <= 0.0) return m.min;
    if (place >= 1.0) return m.max;
    const double lo = m.min;
    const double hi = m.max;
    const double v = m.logarithmic ? lo * std::pow(hi / lo, place) : lo + (hi - lo) * place;
    // Kept in range before narrowing, which is the same as after, without
    // narrowing a double past FLT_MAX.
    return static_cast<float>(std::clamp(v, lo, hi));
}

// Where a value in the range lies along the travel.
double placeOf(const Model& m, float v) {
    if (!(v > m.min)) return 0.0;
    if (!(v < m.max)) return 1.0;
    const double lo = m.min;
    const double hi = m.max;
    const double t = m.logarithmic ? std::log(static_cast<double>(v) / lo) / std::log(hi / lo)
                                   : (static_cast<double>(v) - lo) / (hi - lo);
    return std::clamp(t, 0.0, 1.0);
}

// One page from `knob`: a twenty-fifth of the length, cut towards zero, kept in travel.
int pagedFrom(const Slider* s, int knob, int direction) {
    return clampKnob(s, static_cast<long long>(std::trunc(knob + direction * (s->length / 25.0))));
}

// A program's value: in range, NaN as 0 and -0 as +0.
float clampValue(const Model& m, float v) {
    if (std::isnan(v) || v == 0.0f) v = 0.0f;
    return std::clamp(v, m.min, m.max);
}

// With steps, the position nearest a place (ties up) and a position's place.
int nearestPosition(int steps, double place) {
    return static_cast<int>(
        std::clamp(std::floor(place * (steps - 1) + 0.5), 0.0, static_cast<double>(steps - 1)));
}
double positionPlace(int steps, long long position) {
    return static_cast<double>(std::clamp<long long>(position, 0, steps - 1)) / (steps - 1);
}
// Where a change to `place` lands: onto the nearest position with steps.
double landing(int steps, double place) {
    return steps == 0 ? std::clamp(place, 0.0, 1.0)
                      : positionPlace(steps, nearestPosition(steps, place));
}

// Whether a value is the value of one of the positions: the one nearest its
// place, or a neighbour where narrowing lumps positions together.
bool onPosition(const Model& m, float v) {
    const long long k = nearestPosition(m.steps, placeOf(m, v));
    for (long long j = k - 1; j <= k + 1; j++)
        if (j >= 0 && j < m.steps && valueAt(m, positionPlace(m.steps, j)) == v) return true;
    return false;
}

// Whether `place` is where the program's value (in range) goes: its own
// place with no steps (within rounding: the value, not the place, is kept),
// else the position nearest in t, ties up; a near tie that rounding may
// tip either way may go either way.
bool programLanding(const Model& m, float v, double place) {
    const double t = placeOf(m, v);
    if (m.steps == 0) return std::fabs(place - t) <= 1e-12;
    const double q = t * (m.steps - 1);
    const double below = std::floor(q);
    if (place == positionPlace(m.steps, nearestPosition(m.steps, t))) return true;
    const double off = std::fabs(q - below - 0.5);
    return off != 0.0 && off < 1e-9 &&
           (place == positionPlace(m.steps, static_cast<long long>(below)) ||
            place == positionPlace(m.steps, static_cast<long long>(below) + 1));
}

// The positions a page moves with steps, the same both ways.
long long positionsPerPage(const Slider* s, int steps) {
    const double page = s->length / 25.0 / travelOf(s);
    return std::max(1LL, static_cast<long long>(std::floor(page * (steps - 1) + 0.5)));
}

// The place one page in `direction` takes the slider to.
double pagePlace(const Slider* s, int steps, int direction) {
    if (steps == 0) return knobPlace(s, pagedFrom(s, s->knob, direction));
    return positionPlace(steps,
                         nearestPosition(steps, s->place) + direction * positionsPerPage(s, steps));
}

// One pixel, or one position with steps.
double stepPlace(const Slider* s, int steps, int direction) {
    if (steps == 0) return knobPlace(s, clampKnob(s, static_cast<long long>(s->knob) + direction));
    return positionPlace(steps, nearestPosition(steps, s->place) + direction);
}

int saturate(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// Pointer position along the axis, bottom-up against the height the window was given.
int along(const Slider* s, int x, int y) {
    if (!s->vertical) return x;
    return saturate(static_cast<long long>(s->rect.height) - y);
}

// A drag's anchors are kept in the parent's pixels, top-down, which a layout
// that moves the slider's window under the pointer does not move: a place
// along the axis from the slider's own pixels to the parent's, and back.
long long bottomOf(const Model& m) { return 0LL + m.windowY + m.windowHeight; }
int toParent(const Model& m, int p) {
    return saturate(m.vertical ? bottomOf(m) - p : 0LL + m.windowX + p);
}
int fromParent(const Model& m, int anchor) {
    return saturate(m.vertical ? bottomOf(m) - anchor : 0LL + anchor - m.windowX);
}

// Whether a point of the window, x from the left and `up` from the bottom,
// is over its slider: a release under the grab may come from anywhere.
bool over(const Slider* s, int x, int up) {
    return x >= 0 && x < s->rect.width && up > 0 && up <= s->rect.height;
}
int upOf(const Slider* s, int y) { return saturate(static_cast<long long>(s->rect.height) - y); }

// Whether a wheel or scroll button's event at a slider is a notch: its press
// by the slider's wheel setting, its release the way its press was taken,
// whatever the setting now; one whose press went unseen by the setting.
bool notchEvent(bool wheel, int button, int state) {
    if (button < 3 || button > 6) return false;
    const unsigned bit = 1U << static_cast<unsigned>(button);
    if (state == GLUT_DOWN) {
        world.notchPresses = wheel ? world.notchPresses | bit : world.notchPresses & ~bit;
        world.buttonPresses = wheel ? world.buttonPresses & ~bit : world.buttonPresses | bit;
        return wheel;
    }
    bool notch = wheel;
    if ((world.notchPresses & bit) != 0) notch = true;
    if ((world.buttonPresses & bit) != 0) notch = false;
    world.notchPresses &= ~bit;
    world.buttonPresses &= ~bit;
    return notch;
}

void pointerSeen(int window, const Slider* s, int x, int y) {
    world.pointerWindow = window;
    world.pointerAlong = along(s, x, y);
    world.pointerX = x;
    world.pointerUp = upOf(s, y);
}

int sideOf(const Slider* s, long long p) {
    if (s->knob - kReachBefore <= p && p <= s->knob + kReachAfter) return 0;
    return p < s->knob ? -1 : 1;
}

// A placement against the parent's size: negative positions count from the
// far edge, negative sizes reach short of it, all within what X takes.
int resolvePosition(int position, int size, int parentSize) {
    if (position >= 0) return std::min(position, 32767);
    const long long at = static_cast<long long>(parentSize) - size + position + 1;
    return static_cast<int>(std::clamp<long long>(at, -32768, 32767));
}
int resolveSize(int size, int position, int parentSize) {
    const long long at = size >= 0 ? size : static_cast<long long>(parentSize) + size - position;
    return static_cast<int>(std::clamp<long long>(at, 1, 32767));
}
void resolve(Model& m) {
    m.windowX = resolvePosition(m.x, m.width, m.parentWidth);
    m.windowY = resolvePosition(m.y, m.height, m.parentHeight);
    m.windowWidth = resolveSize(m.width, m.x, m.parentWidth);
    m.windowHeight = resolveSize(m.height, m.y, m.parentHeight);
}

int editingOf(int id) {
    return world.pointer.slider == id || world.key.slider == id || world.entry == id ? 1 : 0;
}

// ---- the clients ------------------------------------------------------------

struct Report {
    int slider;  // 0 from the plain callback, which is not told
    float value;
    int current;                               // window current during the call
    bool done;                                 // from the done callback
    std::vector<std::pair<int, int>> editing;  // wexoSliderEditing of each slider then
};

std::vector<Report> reports;

Report reportNow(int slider, float value, bool done) {
    Report r{slider, value, fake::state().current, done, {}};
    for (const auto& entry : world.sliders)
        r.editing.emplace_back(entry.first, wexoSliderEditing(entry.first));
    return r;
}

void client(float value) { reports.push_back(reportNow(0, value, false)); }

void checkTag(int slider, void* data) {
    auto it = world.tags.find(slider);
    CHECK(it != world.tags.end() && data == &it->second,
          "callback for slider %d got the data of another", slider);
}

void dataClient(int slider, float value, void* data) {
    checkTag(slider, data);
    reports.push_back(reportNow(slider, value, false));
}

void doneClient(int slider, float value, void* data) {
    checkTag(slider, data);
    reports.push_back(reportNow(slider, value, true));
}

// The demo's own client behind the recording one, so its drawing sees every
// value; the demo never gives its slider a range, so once the harness has
// given it another, the scene hears no more.
void appClient(float value) {
    client(value);
    const Slider* s = wexo::_wexoSliderOf(world.demoSlider);
    if (s != nullptr && s->min == 0.0f && s->max == 1.0f) ::slider(value);
}

// Keys a parent has forwarded to it, from either of two sets of handlers.
struct Forwarded {
    bool ascii;
    int handler;  // 1 or 2; releases 3 or 4
    int key;
    int x;
    int y;
    int current;
};

std::vector<Forwarded> forwarded;

// A press counts as held for the program while the window that heard it
// hears releases; forwarding's handlers 1 and 2 press, 3 and 4 release.
void heard(bool ascii, int key, bool press, bool hearsReleases) {
    if (!press) {
        world.programHeld.erase({ascii, key});
    } else if (hearsReleases) {
        world.programHeld[{ascii, key}] = fake::state().current;
    }
}

bool forwardsReleases(int parent, bool ascii) {
    const auto it = world.forwards.find(parent);
    return it != world.forwards.end() &&
           (ascii ? it->second.keyboardUp : it->second.specialUp) != 0;
}

template <int N>
void keyboardHandler(unsigned char key, int x, int y) {
    forwarded.push_back(Forwarded{true, N, key, x, y, fake::state().current});
    heard(true, key, N <= 2, forwardsReleases(fake::state().current, true));
}
template <int N>
void specialHandler(int key, int x, int y) {
    forwarded.push_back(Forwarded{false, N, key, x, y, fake::state().current});
    heard(false, key, N <= 2, forwardsReleases(fake::state().current, false));
}

// A parent's own key handlers, as a program has them.
void ownKeyboard(unsigned char key, int, int) { heard(true, key, true, true); }
void ownKeyboardUp(unsigned char key, int, int) { heard(true, key, false, true); }
void ownSpecial(int key, int, int) { heard(false, key, true, true); }
void ownSpecialUp(int key, int, int) { heard(false, key, false, true); }

void (*const kKeyboards[])(unsigned char, int, int) = {nullptr, keyboardHandler<1>,
                                                       keyboardHandler<2>};
void (*const kSpecials[])(int, int, int) = {nullptr, specialHandler<1>, specialHandler<2>};
// The releases' handlers count on from 3.
void (*const kKeyboardUps[])(unsigned char, int, int) = {nullptr, keyboardHandler<3>,
                                                         keyboardHandler<4>};
void (*const kSpecialUps[])(int, int, int) = {nullptr, specialHandler<3>, specialHandler<4>};

// Allocation that fails once, then goes back to calloc.
void* failOnce(std::size_t, std::size_t) {
    wexo::allocateRecord = std::calloc;
    return nullptr;
}

// ---- checks -----------------------------------------------------------------

// What the clients are to hear in a step, in order.
struct Want {
    int slider;
    bool done;
    float value;
    int editing;  // what wexoSliderEditing answers for it meanwhile
};

std::vector<Want> wants;

// Only what the slider has a callback for.
void want(int slider, bool done, float value, int editing) {
    const Model& m = world.sliders.at(slider);
    if (done ? m.done : m.callback != 0) wants.push_back(Want{slider, done, value, editing});
}

// The value report of a change; with steps only when it changed.
void wantChange(int slider, float before, float after) {
    if (world.sliders.at(slider).steps == 0 || before != after) want(slider, false, after, 1);
}

// The done notice of an edit that ends, when it changed the value; the
// slider is still being edited meanwhile if another of its edits is open.
bool wantEnd(const Edit& edit, int stillEditing) {
    if (edit.slider == 0) return false;
    const float value = record(edit.slider)->value;
    if (value == edit.start) return false;
    want(edit.slider, true, value, stillEditing);
    return world.sliders.at(edit.slider).done;
}

// Every report as wanted, each with its slider's parent current, naming it,
// with the value and the editing state wanted. Both lists are spent, so a
// later check in the same step, such as the end of the turn, sees only what
// came after.
void checkReports(const char* what) {
    CHECK(reports.size() == wants.size(), "%s: %zu reports, want %zu", what, reports.size(),
          wants.size());
    for (std::size_t i = 0; i < reports.size(); i++) {
        const Report& r = reports[i];
        const Want& w = wants[i];
        const Model& m = world.sliders.at(w.slider);
        CHECK(r.done == w.done, "%s: report %zu is %s, want %s of %d", what, i,
              r.done ? "a done notice" : "a change", w.done ? "a done notice" : "a change",
              w.slider);
        const int named = w.done || m.callback == 2 ? w.slider : 0;
        CHECK(r.slider == named, "%s: a callback named slider %d, want %d", what, r.slider, named);
        CHECK(r.value == w.value, "%s: slider %d reported %.9g, want %.9g", what, w.slider,
              static_cast<double>(r.value), static_cast<double>(w.value));
        CHECK(r.value >= m.min && r.value <= m.max, "%s: reported %.9g outside [%.9g, %.9g]", what,
              static_cast<double>(r.value), static_cast<double>(m.min), static_cast<double>(m.max));
        if (m.steps != 0)
            CHECK(onPosition(m, r.value), "%s: reported %.9g, no position of %d in [%.9g, %.9g]%s",
                  what, static_cast<double>(r.value), m.steps, static_cast<double>(m.min),
                  static_cast<double>(m.max), m.logarithmic ? " logarithmic" : "");
        CHECK(r.current == m.parent, "%s: a callback ran with window %d current, want parent %d",
              what, r.current, m.parent);
        int editing = -2;
        for (const auto& [id, e] : r.editing)
            if (id == w.slider) editing = e;
        CHECK(editing == w.editing, "%s: wexoSliderEditing(%d) was %d meanwhile, want %d", what,
              w.slider, editing, w.editing);
    }
    // Checked once: a later check in the same step sees only what follows.
    wants.clear();
    reports.clear();
}

void checkNoReports(const char* what = "a step that reports nothing") {
    wants.clear();
    checkReports(what);
}

void checkCurrent(int want, const char* after) {
    CHECK(fake::state().current == want, "after %s window %d is current, want %d", after,
          fake::state().current, want);
}

// After a handler of a slider's window or a panel its parent is current, the
// program's own window, as if the slider were not there; a window whose
// handlers freeglut cleared stays current after its event.
int afterHandler(int window, bool handled) {
    const int parent = fake::window(window).parent;
    return handled && parent != 0 ? parent : window;
}

// After the toolkit's timers the window current when one fired is, or its
// parent for a slider's window or a panel; with none current then, the
// parent the timer made current, if any (`made`).
int afterTimer(int current, int made = 0) {
    if (current == 0) return made;
    if (!fake::exists(current)) return current;
    const int parent = fake::window(current).parent;
    return parent != 0 ? parent : current;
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

// ---- the getters ---------------------------------------------------------------

// What the getters may write to, marked so that a write shows.
struct Read {
    int ints[4] = {-77, -77, -77, -77};
    float floats[2] = {-77.0f, -77.0f};
    char text[64] = {};
    bool untouched() const {
        const Read fresh;
        return std::equal(std::begin(ints), std::end(ints), std::begin(fresh.ints)) &&
               std::equal(std::begin(floats), std::end(floats), std::begin(fresh.floats)) &&
               std::equal(std::begin(text), std::end(text), std::begin(fresh.text));
    }
};

// Every getter on an id that is no slider: -1, nothing written, also when
// handed NULL.
void checkNoSliderGetters(int id) {
    Read r;
    const int results[] = {
        wexoSliderRange(id, &r.floats[0], &r.floats[1]),
        wexoSliderIncrements(id, &r.floats[0], &r.floats[1]),
        wexoSliderLogarithmic(id, &r.ints[0]),
        wexoSliderSteps(id, &r.ints[0]),
        wexoSliderEnabled(id, &r.ints[0]),
        wexoSliderKeys(id, &r.ints[0]),
        wexoSliderWheel(id, &r.ints[0]),
        wexoSliderTyping(id, &r.ints[0]),
        wexoSliderPageToPointer(id, &r.ints[0]),
        wexoSliderParent(id, &r.ints[0]),
        wexoSliderFormat(id, r.text, sizeof r.text),
        wexoSliderPlacement(id, &r.ints[0], &r.ints[1], &r.ints[2], &r.ints[3]),
        wexoSliderRect(id, &r.ints[0], &r.ints[1], &r.ints[2], &r.ints[3]),
        wexoRefreshSlider(id),
    };
    for (const int result : results)
        CHECK(result == -1, "a getter of %d, no slider, gave %d", id, result);
    CHECK(r.untouched(), "a getter of %d, no slider, wrote its results", id);
}

// The placement as given, the rectangle as laid out and the parent, for
// any slider; a NULL result writes none of them.
void checkWhere(int id, const int (&given)[4], const wexo::Rect& rect, int parent) {
    Read r;
    CHECK(wexoSliderPlacement(id, &r.ints[0], &r.ints[1], &r.ints[2], &r.ints[3]) == 0 &&
              r.ints[0] == given[0] && r.ints[1] == given[1] && r.ints[2] == given[2] &&
              r.ints[3] == given[3],
          "wexoSliderPlacement(%d) gave %d,%d %dx%d, want %d,%d %dx%d", id, r.ints[0], r.ints[1],
          r.ints[2], r.ints[3], given[0], given[1], given[2], given[3]);
    CHECK(wexoSliderRect(id, &r.ints[0], &r.ints[1], &r.ints[2], &r.ints[3]) == 0 &&
              r.ints[0] == rect.x && r.ints[1] == rect.y && r.ints[2] == rect.width &&
              r.ints[3] == rect.height,
          "wexoSliderRect(%d) gave %d,%d %dx%d, want %d,%d %dx%d", id, r.ints[0], r.ints[1],
          r.ints[2], r.ints[3], rect.x, rect.y, rect.width, rect.height);
    CHECK(wexoSliderParent(id, &r.ints[0]) == 0 && r.ints[0] == parent,
          "wexoSliderParent(%d) gave %d, want %d", id, r.ints[0], parent);
    Read untouched;
    CHECK(wexoSliderRect(id, &untouched.ints[0], nullptr, &untouched.ints[2], &untouched.ints[3]) ==
                  -1 &&
              wexoSliderParent(id, nullptr) == -1 && untouched.untouched(),
          "a getter of %d wrote with a NULL result", id);
}

// Every getter of a slider window agrees with what the program set.
void checkGetters(int id, const Model& m) {
    Read r;
    CHECK(wexoSliderRange(id, &r.floats[0], &r.floats[1]) == 0 && r.floats[0] == m.min &&
              r.floats[1] == m.max,
          "wexoSliderRange(%d) gave [%.9g, %.9g]", id, static_cast<double>(r.floats[0]),
          static_cast<double>(r.floats[1]));
    CHECK(wexoSliderIncrements(id, &r.floats[0], &r.floats[1]) == 0 && r.floats[0] == m.step &&
              r.floats[1] == m.page,
          "wexoSliderIncrements(%d) gave %.9g %.9g", id, static_cast<double>(r.floats[0]),
          static_cast<double>(r.floats[1]));
    const struct {
        const char* name;
        int (*get)(int, int*);
        int want;
    } flags[] = {{"Logarithmic", wexoSliderLogarithmic, m.logarithmic ? 1 : 0},
                 {"Steps", wexoSliderSteps, m.steps},
                 {"Enabled", wexoSliderEnabled, m.disabled ? 0 : 1},
                 {"Keys", wexoSliderKeys, m.keys ? 1 : 0},
                 {"Wheel", wexoSliderWheel, m.wheel ? 1 : 0},
                 {"Typing", wexoSliderTyping, m.typing ? 1 : 0},
                 // The target never pages to the pointer.
                 {"PageToPointer", wexoSliderPageToPointer, 0}};
    for (const auto& flag : flags) {
        int got = -77;
        CHECK(flag.get(id, &got) == 0 && got == flag.want, "wexoSlider%s(%d) gave %d, want %d",
              flag.name, id, got, flag.want);
    }
    CHECK(wexoSliderFormat(id, r.text, sizeof r.text) == 0 && m.format == r.text,
          "wexoSliderFormat(%d) gave \"%.63s\", want \"%s\"", id, r.text, m.format.c_str());
    // A short buffer holds the format's start; the byte past its NUL is kept.
    const int size = 1 + static_cast<int>(stepNumber % 9);
    char shortBuffer[10];
    std::memset(shortBuffer, '#', sizeof shortBuffer);
    const std::string start = m.format.substr(0, static_cast<std::size_t>(size - 1));
    CHECK(wexoSliderFormat(id, shortBuffer, size) == 0 && start == shortBuffer &&
              (size == 10 || shortBuffer[start.size() + 1] == '#'),
          "wexoSliderFormat(%d, %d bytes) gave \"%.*s\"", id, size, size, shortBuffer);
    const int given[4] = {m.x, m.y, m.width, m.height};
    checkWhere(id, given, wexo::Rect{m.windowX, m.windowY, m.windowWidth, m.windowHeight},
               m.parent);
}

// A parent's slider windows and a panel's sliders, oldest first; a panel
// is a panel and nothing else is.
void checkListings() {
    const int current = fake::state().current;
    for (const int parent : world.parents) {
        // Window ids grow with creation, so the model's order is creation's.
        std::vector<int> want;
        for (const auto& [id, m] : world.sliders)
            if (m.parent == parent) want.push_back(id);
        std::vector<int> got(want.size() + 1, -77);
        const int count = wexoSliders(parent, got.data(), static_cast<int>(want.size()));
        want.push_back(-77);
        CHECK(count == static_cast<int>(want.size()) - 1 && got == want,
              "wexoSliders(%d) gave %d sliders, want %zu oldest first", parent, count,
              want.size() - 1);
        CHECK(wexoIsPanel(parent) == 0, "wexoIsPanel(%d) is 1 for a window", parent);
    }
    for (const auto& [panel, p] : world.panels) {
        std::vector<int> got(p.sliders.size() + 1, -77);
        const int count = wexoSliders(panel, got.data(), static_cast<int>(p.sliders.size()));
        std::vector<int> want = p.sliders;
        want.push_back(-77);
        CHECK(count == static_cast<int>(p.sliders.size()) && got == want,
              "wexoSliders(%d) gave %d sliders, want %zu oldest first", panel, count,
              p.sliders.size());
        CHECK(wexoIsPanel(panel) == 1, "wexoIsPanel(%d) is 0 for a panel", panel);
        checkNoSliderGetters(panel);
    }
    for (const auto& [id, m] : world.sliders)
        CHECK(wexoIsPanel(id) == 0, "wexoIsPanel(%d) is 1", id);
    for (const auto& [id, m] : world.inPanels) {
        CHECK(wexoIsPanel(id) == 0, "wexoIsPanel(%d) is 1 for a panel slider", id);
        int none = -77;
        CHECK(wexoSliders(id, &none, 1) == -1 && none == -77,
              "wexoSliders(%d) of a panel slider did not refuse", id);
    }
    for (const int id : world.dead) {
        CHECK(wexoIsPanel(id) == 0, "wexoIsPanel(%d) is 1 for a window gone", id);
        checkNoSliderGetters(id);
    }
    for (const int id : world.panelDead) checkNoSliderGetters(id);
    checkKept(current, "the getters");
    // With none current, asking GLUT about a window leaves it current, which
    // GLUT cannot undo; a check must not change the run.
    fake::state().current = current;
}

// The record agrees with what the program set and with its window.
void checkSlider(int id, const Model& m) {
    const Slider* s = record(id);
    CHECK(s != nullptr, "slider %d lost its record", id);
    CHECK(fake::exists(id), "slider %d's window is gone, its record kept", id);
    const fake::Window& w = fake::window(id);
    CHECK(s->host->parent == m.parent && w.parent == m.parent,
          "slider %d in %d (window in %d), want %d", id, s->host->parent, w.parent, m.parent);
    CHECK(w.x == m.windowX && w.y == m.windowY && w.width == m.windowWidth &&
              w.height == m.windowHeight,
          "slider %d's window at %d,%d %dx%d, its placement puts it at %d,%d %dx%d", id, w.x, w.y,
          w.width, w.height, m.windowX, m.windowY, m.windowWidth, m.windowHeight);
    const wexo::Rect& placed = s->host->placed;
    CHECK(
        placed.x == w.x && placed.y == w.y && placed.width == w.width && placed.height == w.height,
        "slider %d keeps %d,%d %dx%d, its window is %d,%d %dx%d", id, placed.x, placed.y,
        placed.width, placed.height, w.x, w.y, w.width, w.height);
    CHECK(
        s->rect.x == 0 && s->rect.y == 0 && s->rect.width == w.width && s->rect.height == w.height,
        "slider %d fills %d,%d %dx%d of its %dx%d window", id, s->rect.x, s->rect.y, s->rect.width,
        s->rect.height, w.width, w.height);
    CHECK(s->length == (m.vertical ? w.height : w.width), "slider %d length %d", id, s->length);
    CHECK(s->steps == m.steps && (s->disabled != 0) == m.disabled && (s->wheel != 0) == m.wheel,
          "slider %d steps %d disabled %d wheel %d", id, s->steps, s->disabled, s->wheel);
    // A window glutDestroyWindow named this turn keeps only its close notice.
    if (!fake::closing(id)) {
        CHECK(w.mouse == wexo::_wexoHostMouse && w.motion == wexo::_wexoHostMotion &&
                  w.passive == wexo::_wexoHostPassive && w.entry == wexo::_wexoHostEntry &&
                  w.close == wexo::_wexoHostClosed && w.display == wexo::_wexoHostDisplay &&
                  w.reshape == wexo::_wexoHostReshape && w.status == wexo::_wexoHostStatus,
              "slider %d lacks a pointer, entry, close, display, reshape or status handler", id);
        auto forwarding = world.forwards.find(m.parent);
        const Forwarding f = forwarding == world.forwards.end() ? Forwarding{} : forwarding->second;
        // With focus on every key over the parent's sliders may be the focus's.
        const bool focus = world.focus.count(m.parent) != 0;
        CHECK((w.special != nullptr) == (focus || m.keys || m.typing || f.special != 0),
              "slider %d keys %d forwarding %d: %s", id, m.keys, f.special,
              w.special ? "a special key handler" : "none");
        CHECK((w.specialUp != nullptr) == (focus || m.keys || f.specialUp != 0),
              "slider %d keys %d forwarding releases %d: %s", id, m.keys, f.specialUp,
              w.specialUp ? "a key release handler" : "no key release handler");
        CHECK((w.keyboard != nullptr) == (focus || m.typing || f.keyboard != 0),
              "slider %d forwarding %d: %s", id, f.keyboard,
              w.keyboard ? "an ASCII key handler" : "no ASCII key handler");
        CHECK((w.keyboardUp != nullptr) == (focus || f.keyboardUp != 0),
              "slider %d forwarding %d: %s", id, f.keyboardUp,
              w.keyboardUp ? "an ASCII release handler" : "no ASCII release handler");
    }
    CHECK(s->step == m.step && s->page == m.page, "slider %d increments %.9g %.9g, want %.9g %.9g",
          id, static_cast<double>(s->step), static_cast<double>(s->page),
          static_cast<double>(m.step), static_cast<double>(m.page));
    CHECK(s->place >= 0.0 && s->place <= 1.0, "slider %d at place %.17g", id, s->place);
    CHECK(s->min == m.min && s->max == m.max && (s->logarithmic != 0) == m.logarithmic,
          "slider %d in [%.9g, %.9g] logarithmic %d, want [%.9g, %.9g] %d", id,
          static_cast<double>(s->min), static_cast<double>(s->max), s->logarithmic,
          static_cast<double>(m.min), static_cast<double>(m.max), m.logarithmic);
    CHECK(!(s->min == 0.0f && std::signbit(s->min)) && !(s->max == 0.0f && std::signbit(s->max)),
          "slider %d keeps an end of -0", id);
    if (m.programValue && m.steps == 0) {
        CHECK(programLanding(m, s->value, s->place), "slider %d holds %.9g at place %.17g", id,
              static_cast<double>(s->value), s->place);
    } else {
        CHECK(s->value == valueAt(m, s->place), "slider %d holds %.9g at place %.17g, want %.9g",
              id, static_cast<double>(s->value), s->place,
              static_cast<double>(valueAt(m, s->place)));
    }
    CHECK(s->value >= m.min && s->value <= m.max, "slider %d holds %.9g outside [%.9g, %.9g]", id,
          static_cast<double>(s->value), static_cast<double>(m.min), static_cast<double>(m.max));
    CHECK(!(s->value == 0.0f && std::signbit(s->value)), "slider %d holds -0", id);
    CHECK(wexoSliderValue(id) == s->value, "wexoSliderValue(%d) is not its value", id);
    CHECK(wexoIsSlider(id) == 1, "wexoIsSlider(%d) is %d for a live slider", id, wexoIsSlider(id));
    CHECK(s->colour[0] == m.colour[0] && s->colour[1] == m.colour[1] && s->colour[2] == m.colour[2],
          "slider %d colour %.9g %.9g %.9g, want %.9g %.9g %.9g", id,
          static_cast<double>(s->colour[0]), static_cast<double>(s->colour[1]),
          static_cast<double>(s->colour[2]), static_cast<double>(m.colour[0]),
          static_cast<double>(m.colour[1]), static_cast<double>(m.colour[2]));
    CHECK(std::memchr(s->format, '\0', sizeof s->format) != nullptr && m.format == s->format,
          "slider %d format \"%.63s\", want \"%s\"", id, s->format, m.format.c_str());
    if (m.steps != 0)
        CHECK(s->place == landing(m.steps, s->place), "slider %d at %.17g, no position of %d", id,
              s->place, m.steps);
    CHECK(s->highlighted == (m.lit ? 1 : 0), "slider %d lit %d, want %d", id, s->highlighted,
          m.lit);
    CHECK(!s->highlighted || (!m.disabled && hasTravel(s)),
          "slider %d is lit, disabled %d, length %d", id, m.disabled, s->length);
    CHECK(wexoSliderEditing(id) == editingOf(id), "wexoSliderEditing(%d) is %d, want %d", id,
          wexoSliderEditing(id), editingOf(id));
    checkGetters(id, m);
    // The knob always stands where the place puts it. With no travel its
    // place means nothing (the travel's ends cross), as long as it is drawn.
    if (!hasTravel(s)) return;
    CHECK(s->knob == knobForPlace(s, s->place), "slider %d knob %d, place %.17g puts it at %d", id,
          s->knob, s->place, knobForPlace(s, s->place));
}

// Whatever moved a knob, it is lit just when the pointer last seen over its
// window is on it, and it can move; a knob held by a drag keeps its light.
void settleLight() {
    for (auto& [id, m] : world.sliders) {
        const Slider* s = record(id);
        if (s == nullptr) continue;
        if (!usable(s, m)) {
            m.lit = false;
        } else if (world.pointerWindow == id && world.dragging != id) {
            m.lit = sideOf(s, world.pointerAlong) == 0 && over(s, world.pointerX, world.pointerUp);
        }
    }
}

void checkPanels();

void checkEveryStep() {
    settleLight();
    CHECK(fake::state().errors.empty(), "refused by X: %s",
          fake::state().errors.empty() ? "" : fake::state().errors.front().c_str());
    // The toolkit never names a window freeglut does not know.
    CHECK(fake::state().warnings.empty(), "freeglut warned: %s",
          fake::state().warnings.empty() ? "" : fake::state().warnings.front().c_str());
    std::size_t records = 0;
    for (const Slider* s = wexo::sliderList; s != nullptr; s = s->next) {
        if (s->host->panel) continue;
        CHECK(isSlider(s->id), "a record for %d, which is no slider", s->id);
        ++records;
    }
    CHECK(records == world.sliders.size(), "%zu records for %zu sliders", records,
          world.sliders.size());
    checkPanels();
    for (const int id : world.dead)
        CHECK(wexoIsSlider(id) == 0, "wexoIsSlider(%d) is 1 for a window gone", id);
    // A destroyed slider's record waits just as long as its window.
    std::size_t ending = 0;
    for (const wexo::Host* h = wexo::endingList; h != nullptr; h = h->next, ++ending)
        CHECK(world.ending.count(h->window) != 0 && fake::exists(h->window),
              "a record kept for %d, which is not on its way out", h->window);
    CHECK(ending == world.ending.size(), "%zu records on their way out for %zu windows", ending,
          world.ending.size());
    for (const int id : {0, -1, INT_MIN, INT_MAX, fake::state().nextWindow}) {
        CHECK(wexoIsSlider(id) == 0, "wexoIsSlider(%d) is 1 for no window", id);
        checkNoSliderGetters(id);
    }
    for (const auto& [id, m] : world.sliders) checkSlider(id, m);
    checkListings();
    CHECK(wexo::interaction.dragSlider == (world.dragging ? record(world.dragging) : nullptr),
          "drag on %p, want slider %d", static_cast<void*>(wexo::interaction.dragSlider),
          world.dragging);
    const wexo::Entry& e = wexo::interaction.entry;
    CHECK(e.slider == (world.entry != 0 ? record(world.entry) : nullptr),
          "an entry on %p, want one on %d", static_cast<void*>(e.slider), world.entry);
    if (world.entry != 0) {
        CHECK(std::string(e.text, static_cast<std::size_t>(e.length)) == world.entryText &&
                  e.cursor == world.entryCursor && e.selectFrom == world.entryFrom &&
                  e.selectTo == world.entryTo,
              "entry \"%.*s\" cursor %d selection %d-%d, want \"%s\" %d %d-%d", e.length, e.text,
              e.cursor, e.selectFrom, e.selectTo, world.entryText.c_str(), world.entryCursor,
              world.entryFrom, world.entryTo);
        CHECK(e.length <= 63, "an entry of %d bytes", e.length);
    }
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
                                                    "glutSpecialUpFunc",
                                                    "glutKeyboardFunc",
                                                    "glutEntryFunc",
                                                    "glutPassiveMotionFunc",
                                                    "glutDisplayFunc",
                                                    "glutMouseFunc",
                                                    "glutMotionFunc",
                                                    "glutCloseFunc",
                                                    "glDisable",
                                                    "glRasterPos2i",
                                                    "glutBitmapCharacter"};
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

std::set<int> slidersOf(int parent) {
    std::set<int> out;
    for (const auto& [id, m] : world.sliders)
        if (m.parent == parent) out.insert(id);
    return out;
}

// The windows laid out with the parent: its slider windows and its panels.
std::set<int> hostsOf(int parent) {
    std::set<int> out = slidersOf(parent);
    for (const auto& [id, p] : world.panels)
        if (p.parent == parent) out.insert(id);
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

// The values every step that is no change must leave alone.
std::map<int, float> valuesNow() {
    std::map<int, float> out;
    for (const int id : sliderIds()) out[id] = record(id)->value;
    return out;
}

void checkValuesKept(const std::map<int, float>& before, const char* what) {
    for (const auto& [id, v] : before) {
        if (!isSlider(id)) continue;
        CHECK(record(id)->value == v, "%s changed slider %d from %.9g to %.9g", what, id,
              static_cast<double>(v), static_cast<double>(record(id)->value));
    }
}

// ---- the drag and the edits ---------------------------------------------------

// A drag in progress goes on from where the knob now stands.
void restartDrag(int id) {
    if (world.dragging != id) return;
    const Slider* s = record(id);
    world.dragKnob = s->knob;
    world.fromKnob = s->knob;
    world.fromPlace = s->place;
    world.fromValue = s->value;
    world.fromProgramValue = world.sliders.at(id).programValue;
    world.fromOnKnob = hasTravel(s) && knobPlace(s, s->knob) == s->place;
    world.fineAnchor = s->vertical ? world.anchorY : world.anchorX;
}

void endKeyEdit() {
    world.key = Edit{};
    world.releases.clear();
}

// The program's change during an edit is none of the user's: the edits count
// from the new value, and a drag goes on from it.
void programMoved(int id) {
    if (world.pointer.slider == id) world.pointer.start = record(id)->value;
    if (world.key.slider == id) world.key.start = record(id)->value;
    restartDrag(id);
}

void endInteraction(int id) {
    if (world.dragging == id) world.dragging = 0;
    if (world.repeating == id) world.repeating = 0;
}

// Disabling or destroying through the toolkit ends a drag, a repeat and the
// edits on the slider, the pointer's first. A destroyed slider is no slider
// to its done callbacks.
void endEverything(int id, bool destroyed = false) {
    endInteraction(id);
    if (world.pointer.slider == id) {
        wantEnd(world.pointer, destroyed ? -1 : world.key.slider == id ? 1 : 0);
        world.pointer = Edit{};
    }
    if (world.key.slider == id) {
        wantEnd(world.key, destroyed ? -1 : 0);
        endKeyEdit();
    }
}

// Lays out the model's sliders of `parent` for its new size.
void laidOut(int parent, int width, int height) {
    for (auto& [id, p] : world.panels) {
        if (p.parent != parent) continue;
        p.parentWidth = width;
        p.parentHeight = height;
    }
    for (auto& [id, m] : world.sliders) {
        if (m.parent != parent) continue;
        m.parentWidth = width;
        m.parentHeight = height;
        resolve(m);
    }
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
    glutKeyboardFunc(ownKeyboard);
    glutKeyboardUpFunc(ownKeyboardUp);
    glutSpecialFunc(ownSpecial);
    glutSpecialUpFunc(ownSpecialUp);
    trace("parent %d %dx%d", id, fake::state().initWidth, fake::state().initHeight);
    world.parents.push_back(id);
}

int pickAnyId(Bytes& in);

// Any window id: a live one, a gone one, or one nobody made; never a live
// panel or a slider in one, which the panel steps name.
int pickId(Bytes& in) {
    const int id = pickAnyId(in);
    return isPanel(id) || inPanel(id) ? 0 : id;
}

int pickAnyId(Bytes& in) {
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

// A live window for a delivery; the windows of destroyed sliders still get
// events until freeglut closes them.
int pickWindow(std::uint8_t k);
int pickWindow(Bytes& in) { return pickWindow(in.u8()); }

int pickWindow(std::uint8_t k) {
    std::vector<int> windows = world.parents;
    for (const int id : sliderIds()) windows.push_back(id);
    for (const int id : world.ending) windows.push_back(id);
    return windows[k % windows.size()];
}

// `uninitialised`: as a program would before glutInit.
void create(Bytes& in, bool uninitialised = false) {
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

    trace("create %s in %d at %d,%d size %d,%d value %.9g%s%s%s",
          vertical ? "vertical" : "horizontal", parent, x, y, width, height,
          static_cast<double>(value), callback ? "" : " no client", failing ? " failing" : "",
          uninitialised ? " before glutInit" : "");
    const int expectedId = fake::state().nextWindow;
    const int before = fake::state().current;
    const auto values = valuesNow();
    Model m;
    m.parent = parent;
    m.vertical = vertical;
    m.callback = callback != nullptr ? 1 : 0;
    m.x = x;
    m.y = y;
    m.width = width;
    m.height = height;
    // Placed by the far edges, against the parent's size now.
    if ((x < 0 || y < 0 || width < 0 || height < 0) && fake::exists(parent)) {
        m.parentWidth = fake::window(parent).width;
        m.parentHeight = fake::window(parent).height;
    }
    resolve(m);
    if (uninitialised) fake::state().initialised = false;
    const int id = vertical ? wexoVerticalSlider(parent, x, y, width, height, value, callback)
                            : wexoHorizontalSlider(parent, x, y, width, height, value, callback);
    fake::state().initialised = true;
    checkNoReports("a creation");
    checkValuesKept(values, "creating");
    std::set<int> allowed = liveSliders();
    allowed.insert(id);
    checkTouched(allowed, "a creation");
    // A window on its way out takes nothing new.
    if (failing || uninitialised || !fake::exists(parent) || parent == 0 ||
        world.ending.count(parent) != 0) {
        // Placing by the far edges asks the parent for its size first, so
        // freeglut warns of a parent it does not know; nothing else comes of it.
        if (!uninitialised) fake::state().warnings.clear();
        CHECK(id == 0, "creation in %d%s returned %d", parent, failing ? " failing" : "", id);
        CHECK(fake::state().nextWindow == expectedId, "a failed creation made a window");
        wexo::allocateRecord = std::calloc;
        if (uninitialised) {
            // Before glutInit nothing is asked of GLUT but whether it is initialised.
            for (const fake::Call& call : fake::state().calls)
                CHECK(call.name == "glutGet" && call.args[0] == GLUT_INIT_STATE,
                      "%s called before glutInit", call.name.c_str());
            return;
        }
        checkKept(before, "a failed creation");
        return;
    }
    CHECK(id == expectedId, "returned %d, created %d", id, expectedId);
    checkCurrent(id, "a creation");
    world.sliders[id] = m;
    world.born[id] = ++world.births;
    world.tags[id].window = id;
    const Slider* s = record(id);
    CHECK(s != nullptr, "no record for the new slider %d", id);
    CHECK(s->value == clampValue(m, value) && !std::signbit(s->value),
          "created with %.9g, holds %.9g", static_cast<double>(value),
          static_cast<double>(s->value));
    // Drawn in pixels from the first frame.
    const auto ortho = fake::calls("gluOrtho2D");
    CHECK(!ortho.empty() && ortho.back().window == id, "no projection set up for %d", id);
}

void checkLaidOut(int parent, const std::map<int, float>& before, const char* what) {
    checkNoReports(what);
    checkValuesKept(before, what);
    // Exactly the parent's own sliders are placed, and nothing else is touched.
    const std::set<int> own = hostsOf(parent);
    CHECK(movedWindows() == own, "%s of %d placed %zu windows, it has %zu sliders", what, parent,
          movedWindows().size(), own.size());
    checkTouched(own, what);
    for (const int id : own) restartDrag(id);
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
    laidOut(window, w, h);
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
    laidOut(parent, w, h);
    checkLaidOut(parent, values, "wexoReshapeWindow");
    checkKept(before, "wexoReshapeWindow");
}

// A top-level window's reshape through its own handler.
void resizeParent(int id, int w, int h) {
    trace("reshape of %d to %dx%d", id, w, h);
    const auto before = valuesNow();
    fake::deliverReshape(id, w, h);
    laidOut(id, w, h);
    if (id == world.main) {
        CHECK(windowWidth == w && windowHeight == h, "scene kept %dx%d", windowWidth, windowHeight);
        // The scene sets up its own window.
        CHECK(movedWindows() == hostsOf(id), "the demo's reshape placed other windows");
        checkValuesKept(before, "a reshape");
        checkNoReports("the demo's reshape");
        for (const int sid : slidersOf(id)) restartDrag(sid);
        return;
    }
    checkLaidOut(id, before, "a parent's reshape");
    checkCurrent(id, "a parent's reshape");
}

void parentResized(Bytes& in) {
    const int id = world.parents[in.u8() % world.parents.size()];
    // X hands a window 16 unsigned bits of size, never 0.
    const int w = std::max(1, static_cast<int>(in.u16()));
    const int h = std::max(1, static_cast<int>(in.u16()));
    resizeParent(id, w, h);
}

// A window placed anew that was never laid out: against a sibling's last
// layout, a panel's too, newest first, else the parent's size now.
void learnParentSize(int id, int parent, int* width, int* height) {
    *width = fake::window(parent).width;
    *height = fake::window(parent).height;
    for (const wexo::Host* other = wexo::hostList; other != nullptr; other = other->next) {
        if (other->window == id) continue;
        const bool panel = other->panel != 0;
        const int p =
            panel ? world.panels.at(other->window).parent : world.sliders.at(other->window).parent;
        const int w = panel ? world.panels.at(other->window).parentWidth
                            : world.sliders.at(other->window).parentWidth;
        const int h = panel ? world.panels.at(other->window).parentHeight
                            : world.sliders.at(other->window).parentHeight;
        if (p != parent || w < 0 || h < 0) continue;
        *width = w;
        *height = h;
        return;
    }
}

void placeSliderAt(int id, int x, int y, int w, int h) {
    trace("wexoPlaceSlider(%d, %d, %d, %d, %d)", id, x, y, w, h);
    const int before = fake::state().current;
    const auto values = valuesNow();
    const int result = wexoPlaceSlider(id, x, y, w, h);
    checkNoReports("wexoPlaceSlider");
    checkValuesKept(values, "wexoPlaceSlider");
    checkKept(before, "wexoPlaceSlider");
    CHECK(result == (isSlider(id) ? 0 : -1), "wexoPlaceSlider(%d) gave %d", id, result);
    if (!isSlider(id)) {
        checkTouched({}, "a refused placement");
        return;
    }
    Model& m = world.sliders.at(id);
    if (m.x == x && m.y == y && m.width == w && m.height == h) {
        // The placement it has: no layout, and the drag goes on as it was.
        CHECK(movedWindows().empty(), "wexoPlaceSlider(%d) as it is placed %zu windows", id,
              movedWindows().size());
        checkTouched({}, "wexoPlaceSlider as it is");
        return;
    }
    m.x = x;
    m.y = y;
    m.width = w;
    m.height = h;
    // Never laid out and placed from the near edges: against a sibling's last
    // layout, else the parent's size now.
    if (m.parentWidth < 0 || m.parentHeight < 0)
        learnParentSize(id, m.parent, &m.parentWidth, &m.parentHeight);
    resolve(m);
    CHECK(movedWindows() == std::set<int>{id}, "wexoPlaceSlider(%d) placed %zu windows", id,
          movedWindows().size());
    checkTouched({id}, "wexoPlaceSlider");
    restartDrag(id);
}

void placeSlider(Bytes& in) {
    const int id = pickId(in);
    const int x = in.coord();
    const int y = in.coord();
    const int w = in.coord();
    const int h = in.coord();
    placeSliderAt(id, x, y, w, h);
}

// A refused call, or one that asks for what is there, leaves the slider as it was.
struct Kept {
    float value = 0.0f;
    double place = 0.0;
    int knob = 0;
    float min = 0.0f;
    float max = 0.0f;
    int logarithmic = 0;
};

Kept keptOf(int id) {
    const Slider* s = record(id);
    if (s == nullptr) return {};
    return Kept{s->value, s->place, s->knob, s->min, s->max, s->logarithmic};
}

void checkUnchanged(int id, const Kept& k, const char* what) {
    const Slider* s = record(id);
    if (s == nullptr) return;
    CHECK(s->value == k.value && s->place == k.place && s->knob == k.knob && s->min == k.min &&
              s->max == k.max && s->logarithmic == k.logarithmic,
          "%s changed slider %d: %.9g at %.17g knob %d -> %.9g at %.17g knob %d", what, id,
          static_cast<double>(k.value), k.place, k.knob, static_cast<double>(s->value), s->place,
          s->knob);
}

void checkProgramValue(const Slider* s, Model& m, float v, const char* what);

void setValue(Bytes& in) {
    const int id = pickId(in);
    const float value = in.value();
    trace("wexoSetSliderValue(%d, %.9g)", id, static_cast<double>(value));
    const int before = fake::state().current;
    const float old = isSlider(id) ? record(id)->value : 0.0f;
    const Kept kept = keptOf(id);
    const int result = wexoSetSliderValue(id, value);
    checkNoReports("wexoSetSliderValue");
    checkKept(before, "wexoSetSliderValue");
    if (!isSlider(id) || std::isnan(value)) {
        CHECK(result == -1, "wexoSetSliderValue(%d, %.9g) gave %d", id, static_cast<double>(value),
              result);
        if (isSlider(id)) CHECK(record(id)->value == old, "a refused set changed the value");
        checkTouched({}, "a refused set");
        return;
    }
    CHECK(result == 0, "wexoSetSliderValue(%d) gave %d", id, result);
    Model& m = world.sliders.at(id);
    const Slider* s = record(id);
    // The value it has, or with steps one that lands on its position:
    // nothing changes, not even the place a drag gave it, and nothing is
    // drawn or restarted.
    if (m.steps == 0 ? clampValue(m, value) == old : s->value == old) {
        checkUnchanged(id, kept, "a set of the value it has");
        if (m.steps != 0) {
            // Where two positions round to the same float, the one it has stays.
            const float landed = valueAt(m, landing(m.steps, placeOf(m, clampValue(m, value))));
            CHECK(programLanding(m, clampValue(m, value), s->place) || landed == old,
                  "slider %d kept %.9g at %.17g for %.9g", id, static_cast<double>(old), s->place,
                  static_cast<double>(value));
        }
        checkTouched({}, "a set of the value it has");
        return;
    }
    checkProgramValue(s, m, clampValue(m, value), "wexoSetSliderValue");
    checkTouched({id}, "wexoSetSliderValue");
    programMoved(id);
}

void setSteps(Bytes& in) {
    static constexpr int kSteps[] = {0,  1,       2,       3,     5,   11,         101,
                                     -1, INT_MIN, INT_MAX, 65536, 256, kMostSteps, kMostSteps + 1};
    const int id = pickId(in);
    const int steps = kSteps[in.u8() % std::size(kSteps)];
    trace("wexoSetSliderSteps(%d, %d)", id, steps);
    const int before = fake::state().current;
    const double old = isSlider(id) ? record(id)->place : 0.0;
    const float oldValue = isSlider(id) ? record(id)->value : 0.0f;
    const int result = wexoSetSliderSteps(id, steps);
    checkNoReports("wexoSetSliderSteps");
    checkKept(before, "wexoSetSliderSteps");
    if (!isSlider(id) || steps == 1 || steps < 0 || steps > kMostSteps) {
        CHECK(result == -1, "wexoSetSliderSteps(%d, %d) gave %d", id, steps, result);
        if (isSlider(id))
            CHECK(record(id)->value == oldValue && record(id)->place == old,
                  "refused steps moved the value");
        return;
    }
    CHECK(result == 0, "wexoSetSliderSteps(%d, %d) gave %d", id, steps, result);
    // The steps it has: the value is on a position already, and stays.
    const bool same = world.sliders.at(id).steps == steps;
    world.sliders.at(id).steps = steps;
    world.sliders.at(id).step = world.sliders.at(id).page = 0.0f;
    if (steps != 0) world.sliders.at(id).programValue = false;
    const Slider* s = record(id);
    if (steps == 0) {
        CHECK(s->place == old && s->value == oldValue, "no steps moved %.9g to %.9g",
              static_cast<double>(oldValue), static_cast<double>(s->value));
    } else {
        CHECK(s->place == landing(steps, old), "steps moved %.17g to %.17g, want %.17g", old,
              s->place, landing(steps, old));
    }
    checkTouched(same ? std::set<int>{} : std::set<int>{id}, "wexoSetSliderSteps");
    if (!same) programMoved(id);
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
    checkNoReports("setting a callback");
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

void setEnabled(Bytes& in) {
    const int id = pickId(in);
    const bool enabled = in.u8() & 1;
    trace("wexoSetSliderEnabled(%d, %d)", id, enabled);
    const int before = fake::state().current;
    if (isSlider(id) && !enabled && !world.sliders.at(id).disabled) endEverything(id);
    const int result = wexoSetSliderEnabled(id, enabled);
    CHECK(result == (isSlider(id) ? 0 : -1), "wexoSetSliderEnabled(%d) gave %d", id, result);
    checkKept(before, "wexoSetSliderEnabled");
    checkReports("wexoSetSliderEnabled");
    if (!isSlider(id)) return;
    Model& m = world.sliders.at(id);
    m.disabled = !enabled;
    if (!enabled) m.lit = false;
    if (!enabled && world.entry == id) world.entry = 0;
    checkTouched({id}, "wexoSetSliderEnabled");
}

void setWheel(Bytes& in) {
    const int id = pickId(in);
    const bool enabled = in.u8() & 1;
    trace("wexoSetSliderWheel(%d, %d)", id, enabled);
    const int before = fake::state().current;
    const int result = wexoSetSliderWheel(id, enabled);
    checkNoReports("wexoSetSliderWheel");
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
    // A key held then is let go.
    if (isSlider(id) && !enabled && world.key.slider == id) {
        wantEnd(world.key, world.pointer.slider == id || world.entry == id ? 1 : 0);
        endKeyEdit();
    }
    const int result = wexoSetSliderKeys(id, enabled);
    checkReports("wexoSetSliderKeys");
    checkKept(before, "wexoSetSliderKeys");
    CHECK(result == (isSlider(id) ? 0 : -1), "wexoSetSliderKeys(%d) gave %d", id, result);
    checkTouched(isSlider(id) ? std::set<int>{id} : std::set<int>{}, "wexoSetSliderKeys");
    if (isSlider(id)) world.sliders.at(id).keys = enabled;
}

void forgetIfNone(int parent) {
    const Forwarding& f = world.forwards[parent];
    if (f.keyboard == 0 && f.special == 0 && f.keyboardUp == 0 && f.specialUp == 0)
        world.forwards.erase(parent);
}

void forwardKeys(Bytes& in) {
    const int parent = pickId(in);
    const int keyboard = in.u8() % 3;
    const int special = in.u8() % 3;
    trace("wexoForwardKeys(%d, %d, %d)", parent, keyboard, special);
    const int before = fake::state().current;
    const std::set<int> own = hostsOf(parent);
    const auto values = valuesNow();
    const int result = wexoForwardKeys(parent, kKeyboards[keyboard], kSpecials[special]);
    checkNoReports("wexoForwardKeys");
    checkValuesKept(values, "wexoForwardKeys");
    checkKept(before, "wexoForwardKeys");
    CHECK(forwarded.empty(), "wexoForwardKeys forwarded a key");
    const bool live = parent > 0 && fake::exists(parent) && !isPanel(parent);
    CHECK(result == (live ? 0 : -1), "wexoForwardKeys(%d) gave %d", parent, result);
    if (isPanel(parent)) {
        CHECK(fake::state().warnings.empty(), "wexoForwardKeys on a panel warned");
        checkTouched({}, "a refused forwarding");
        return;
    }
    if (!live) {
        // Asking freeglut whether a window exists makes it warn of one it
        // does not know; that warning only.
        const bool asked = parent > 0 && parent != before;
        CHECK(fake::state().warnings.size() == (asked ? 1u : 0u),
              "wexoForwardKeys(%d) gave %zu warnings", parent, fake::state().warnings.size());
        fake::state().warnings.clear();
        checkTouched({}, "a refused forwarding");
        return;
    }
    checkTouched(own, "wexoForwardKeys");
    Forwarding& f = world.forwards[parent];
    f.keyboard = keyboard;
    f.special = special;
    forgetIfNone(parent);
}

void forwardKeyUps(Bytes& in) {
    const int parent = pickId(in);
    const int keyboardUp = in.u8() % 3;
    const int specialUp = in.u8() % 3;
    trace("wexoForwardKeyUps(%d, %d, %d)", parent, keyboardUp, specialUp);
    const int before = fake::state().current;
    const std::set<int> own = hostsOf(parent);
    const auto values = valuesNow();
    const int result = wexoForwardKeyUps(parent, kKeyboardUps[keyboardUp], kSpecialUps[specialUp]);
    checkNoReports("wexoForwardKeyUps");
    checkValuesKept(values, "wexoForwardKeyUps");
    checkKept(before, "wexoForwardKeyUps");
    // As wexoForwardKeys: the program's windows only, not a panel in one.
    const bool live = parent > 0 && fake::exists(parent) && !isPanel(parent);
    CHECK(result == (live ? 0 : -1), "wexoForwardKeyUps(%d) gave %d", parent, result);
    fake::state().warnings.clear();
    if (!live) {
        checkTouched({}, "a refused forwarding of releases");
        return;
    }
    checkTouched(own, "wexoForwardKeyUps");
    Forwarding& f = world.forwards[parent];
    f.keyboardUp = keyboardUp;
    f.specialUp = specialUp;
    forgetIfNone(parent);
    // Releases it no longer asks for can no longer reach it.
    for (auto it = world.programHeld.begin(); it != world.programHeld.end();) {
        const bool lost = it->second == parent && !forwardsReleases(parent, it->first.first);
        it = lost ? world.programHeld.erase(it) : std::next(it);
    }
}

void setIncrements(Bytes& in) {
    static constexpr float kAmounts[] = {0.0f,  -0.0f,      1.0f,  2.0f,  0.1f,    10.0f,
                                         1e-7f, 1.0000001f, 1e30f, -1.0f, FLT_MAX, 0.5f};
    const int id = pickId(in);
    float amounts[2];
    for (float& a : amounts) {
        const std::uint8_t how = in.u8();
        a = how % 4 == 0 ? in.value() : kAmounts[how % std::size(kAmounts)];
    }
    trace("wexoSetSliderIncrements(%d, %.9g, %.9g)", id, static_cast<double>(amounts[0]),
          static_cast<double>(amounts[1]));
    const int before = fake::state().current;
    const auto values = valuesNow();
    const int result = wexoSetSliderIncrements(id, amounts[0], amounts[1]);
    checkNoReports("wexoSetSliderIncrements");
    checkValuesKept(values, "wexoSetSliderIncrements");
    checkKept(before, "wexoSetSliderIncrements");
    checkTouched({}, "wexoSetSliderIncrements");
    bool valid = isSlider(id);
    if (valid) {
        const Model& m = world.sliders.at(id);
        for (float a : amounts) {
            if (!std::isfinite(a) || a < 0.0f) {
                valid = false;
            } else if (a != 0.0f) {
                valid = valid && (m.logarithmic ? a >= 1.0 + 1e-6
                                                : a >= (static_cast<double>(m.max) - m.min) * 1e-6);
            }
        }
    }
    CHECK(result == (valid ? 0 : -1), "wexoSetSliderIncrements(%d) gave %d", id, result);
    if (!valid) return;
    Model& m = world.sliders.at(id);
    m.step = amounts[0];
    m.page = amounts[1];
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

void readEditing(Bytes& in) {
    const int id = pickId(in);
    const int before = fake::state().current;
    fake::clearCalls();
    const int editing = wexoSliderEditing(id);
    trace("wexoSliderEditing(%d) = %d", id, editing);
    checkKept(before, "wexoSliderEditing");
    CHECK(fake::state().calls.empty(), "wexoSliderEditing called %s",
          fake::state().calls.empty() ? "" : fake::state().calls.front().name.c_str());
    CHECK(editing == (isSlider(id) ? editingOf(id) : -1), "wexoSliderEditing(%d) = %d", id,
          editing);
}

// ---- range, mapping and look ------------------------------------------------

void display(int window);

// UTF-8 of U+00A0 to U+00FF at `i`.
bool latin1At(const std::string& f, std::size_t i) {
    if (i + 1 >= f.size()) return false;
    const auto lead = static_cast<unsigned char>(f[i]);
    const auto next = static_cast<unsigned char>(f[i + 1]);
    return (lead == 0xC2 && next >= 0xA0 && next <= 0xBF) ||
           (lead == 0xC3 && next >= 0x80 && next <= 0xBF);
}

// A format for the drawn value, written out from the rule on its own: printable
// ASCII and UTF-8 of U+00A0 to U+00FF, 63 bytes at most, any "%%" and exactly
// one %[flags][width][.precision]C with flags from "-+ #0", width and
// precision of two digits at most and C one of f F e E g G.
bool formatAllowed(const std::string& f) {
    if (f.size() > 63) return false;
    for (std::size_t k = 0; k < f.size(); k++) {
        if (latin1At(f, k)) {
            k++;
        } else if (f[k] < 32 || f[k] > 126) {
            return false;
        }
    }
    auto digitsAt = [&](std::size_t& i) {
        std::size_t count = 0;
        while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
            i++;
            count++;
        }
        return count;
    };
    const std::string flags = "-+ #0";
    const std::string letters = "fFeEgG";
    int conversions = 0;
    std::size_t i = 0;
    while (i < f.size()) {
        if (latin1At(f, i)) {
            i += 2;
            continue;
        }
        if (f[i] != '%') {
            i++;
            continue;
        }
        i++;
        if (i < f.size() && f[i] == '%') {
            i++;
            continue;
        }
        while (i < f.size() && flags.find(f[i]) != std::string::npos) i++;
        if (digitsAt(i) > 2) return false;
        if (i < f.size() && f[i] == '.') {
            i++;
            if (digitsAt(i) > 2) return false;
        }
        if (i >= f.size() || letters.find(f[i]) == std::string::npos) return false;
        i++;
        conversions++;
    }
    return conversions == 1;
}

// A format from the input: false for NULL. Near misses from a list, ones put
// together from pieces (flags, digits, '.', letters good and bad, text), or
// raw bytes.
bool makeFormat(Bytes& in, std::string* out) {
    static const char* const kListed[] = {
        "%.2f",   "%f",     "%.f",     "%+08.3e",      "gain %+.1f dB", "%%%g%%",
        "%5.2s",  "%lf",    "%Lf",     "%n",           "%*f",           "%.*f",
        "%.100f", "%100f",  "%99.99f", "%-+ #0-+ #0G", "%f%f",          "",
        "%%",     "%",      "100%",    "%#.0e",        "%-99.99E",      "%d",
        "%s",     "%a",     "%1$f",    "%'f",          "%F %%",         "\t%f",
        "%f\x7f", "\xe9%f", "%0099f",  "%.0099f",      "% 9.9g",        "%%f",
        "%%%%",   "%-%",    "%.-2f",   "%hf",          "%5..2f"};
    static const char* const kText[] = {"",         " ",
                                        "gain ",    " dB",
                                        "x",        "%%",
                                        "100",      "~",
                                        "\t",       "\x7f",
                                        "\xe9",     "%",
                                        "-",        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                                        "\xc2\xb0", "\xc3\xbf",
                                        "\xc2\xa0", "\xc2\x9f",
                                        "\xc3",     "\xe2\x82\xac",
                                        "\xc0\xb0"};
    static const char kFlags[] = "-+ #0";
    static const char kLetters[] = "fFeEgGsndlL*%aAxcpi.9";
    const std::uint8_t how = in.u8();
    out->clear();
    switch (how % 5) {
        case 0:
            return false;
        case 1:
            *out = kListed[in.u8() % std::size(kListed)];
            return true;
        case 2: {
            const int n = in.u8() % 72;
            for (int i = 0; i < n; i++) {
                const char c = static_cast<char>(in.u8());
                if (c == '\0') break;
                out->push_back(c);
            }
            return true;
        }
        default: {
            const int pieces = 1 + in.u8() % 6;
            for (int p = 0; p < pieces; p++) {
                const std::uint8_t kind = in.u8();
                if (kind % 3 == 0) {
                    *out += kText[in.u8() % std::size(kText)];
                    continue;
                }
                out->push_back('%');
                const std::uint8_t shape = in.u8();
                for (int k = 0; k < shape % 4; k++) out->push_back(kFlags[in.u8() % 5]);
                for (int k = 0; k < (shape >> 2) % 4; k++)
                    out->push_back(static_cast<char>('0' + in.u8() % 10));
                if ((shape >> 4) & 1) {
                    out->push_back('.');
                    for (int k = 0; k < (shape >> 5) % 4; k++)
                        out->push_back(static_cast<char>('0' + in.u8() % 10));
                }
                const std::uint8_t letter = in.u8();
                out->push_back(letter < 128 ? kLetters[letter % (sizeof kLetters - 1)]
                                            : kLetters[letter % 6]);
            }
            return true;
        }
    }
}

std::string printable(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c >= 32 && c <= 126) {
            out.push_back(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
            out += hex;
        }
    }
    return out;
}

// The program's value, in range, is kept: exactly with no steps, else on the
// position nearest its place; never -0.
void checkProgramValue(const Slider* s, Model& m, float v, const char* what) {
    if (m.steps == 0) {
        CHECK(s->value == v, "%s: slider %d holds %.9g, want %.9g kept", what, s->id,
              static_cast<double>(s->value), static_cast<double>(v));
    } else {
        CHECK(s->value == valueAt(m, s->place), "%s: slider %d holds %.9g at %.17g, want %.9g",
              what, s->id, static_cast<double>(s->value), s->place,
              static_cast<double>(valueAt(m, s->place)));
    }
    CHECK(!(s->value == 0.0f && std::signbit(s->value)), "%s: slider %d holds -0", what, s->id);
    CHECK(programLanding(m, v, s->place),
          "%s: %.9g in [%.9g, %.9g]%s with %d steps at %.17g, want %.17g", what,
          static_cast<double>(v), static_cast<double>(m.min), static_cast<double>(m.max),
          m.logarithmic ? " logarithmic" : "", m.steps, s->place, landing(m.steps, placeOf(m, v)));
    m.programValue = m.steps == 0;
}

void setRange(Bytes& in) {
    static constexpr float kRanges[][2] = {{0.0f, 1.0f},
                                           {1000.0f, 1001.0f},
                                           {-1e6f, 1e6f},
                                           {1e-6f, 1e6f},
                                           {1.0f, 1000.0f},
                                           {-1.0f, 1.0f},
                                           {-0.0f, 1.0f},
                                           {-1.0f, -0.0f},
                                           {0.0f, 0.0f},
                                           {1.0f, 0.0f},
                                           {-FLT_MAX, FLT_MAX},
                                           {FLT_TRUE_MIN, FLT_MAX},
                                           {1e-30f, 1e30f},
                                           {20.0f, 20000.0f},
                                           {-2.0f, -1.0f},
                                           {0.0f, 100.0f},
                                           {1.0f, 1.0f + FLT_EPSILON},
                                           {-INFINITY, 1.0f},
                                           {0.0f, std::numeric_limits<float>::quiet_NaN()}};
    const int id = pickId(in);
    float lo = 0.0f;
    float hi = 0.0f;
    if (in.u8() & 1) {
        lo = in.rangeEnd();
        hi = in.rangeEnd();
    } else {
        const auto& r = kRanges[in.u8() % std::size(kRanges)];
        lo = r[0];
        hi = r[1];
    }
    trace("wexoSetSliderRange(%d, %.9g, %.9g)", id, static_cast<double>(lo),
          static_cast<double>(hi));
    const int before = fake::state().current;
    const bool live = isSlider(id);
    const Kept kept = keptOf(id);
    auto values = valuesNow();
    values.erase(id);
    const int result = wexoSetSliderRange(id, lo, hi);
    checkNoReports("wexoSetSliderRange");
    checkKept(before, "wexoSetSliderRange");
    checkValuesKept(values, "wexoSetSliderRange of another");
    const bool valid = live && std::isfinite(lo) && std::isfinite(hi) && lo < hi &&
                       !(world.sliders.at(id).logarithmic && !(lo > 0.0f));
    CHECK(result == (valid ? 0 : -1), "wexoSetSliderRange(%d, %.9g, %.9g) gave %d", id,
          static_cast<double>(lo), static_cast<double>(hi), result);
    if (!valid) {
        checkUnchanged(id, kept, "a refused range");
        checkTouched({}, "a refused range");
        return;
    }
    Model& m = world.sliders.at(id);
    m.step = m.page = 0.0f;
    // Ends of -0 are kept as +0.
    const float newMin = lo == 0.0f ? 0.0f : lo;
    const float newMax = hi == 0.0f ? 0.0f : hi;
    checkTouched({id}, "wexoSetSliderRange");
    if (newMin == m.min && newMax == m.max) {
        checkUnchanged(id, kept, "the same range again");
        return;
    }
    m.min = newMin;
    m.max = newMax;
    checkProgramValue(record(id), m, std::clamp(kept.value, newMin, newMax), "wexoSetSliderRange");
    programMoved(id);
}

void setLogarithmic(Bytes& in) {
    const int id = pickId(in);
    const int enabled = in.flag();
    trace("wexoSetSliderLogarithmic(%d, %d)", id, enabled);
    const int before = fake::state().current;
    const bool live = isSlider(id);
    const Kept kept = keptOf(id);
    auto values = valuesNow();
    values.erase(id);
    const int result = wexoSetSliderLogarithmic(id, enabled);
    checkNoReports("wexoSetSliderLogarithmic");
    checkKept(before, "wexoSetSliderLogarithmic");
    checkValuesKept(values, "wexoSetSliderLogarithmic of another");
    const bool valid = live && (enabled == 0 || world.sliders.at(id).min > 0.0f);
    CHECK(result == (valid ? 0 : -1), "wexoSetSliderLogarithmic(%d, %d) gave %d", id, enabled,
          result);
    if (!valid) {
        checkUnchanged(id, kept, "a refused mapping");
        checkTouched({}, "a refused mapping");
        return;
    }
    Model& m = world.sliders.at(id);
    m.step = m.page = 0.0f;
    checkTouched({id}, "wexoSetSliderLogarithmic");
    if ((enabled != 0) == m.logarithmic) {
        checkUnchanged(id, kept, "the same mapping again");
        return;
    }
    m.logarithmic = enabled != 0;
    checkProgramValue(record(id), m, kept.value, "wexoSetSliderLogarithmic");
    programMoved(id);
}

void setFormat(Bytes& in) {
    const int id = pickId(in);
    std::string text;
    const bool given = makeFormat(in, &text);
    trace("wexoSetSliderFormat(%d, %s%s%s)", id, given ? "\"" : "NULL",
          given ? printable(text).c_str() : "", given ? "\"" : "");
    const int before = fake::state().current;
    const bool live = isSlider(id);
    const std::string old = live ? world.sliders.at(id).format : "";
    const auto values = valuesNow();
    const int result = wexoSetSliderFormat(id, given ? text.c_str() : nullptr);
    checkNoReports("wexoSetSliderFormat");
    checkKept(before, "wexoSetSliderFormat");
    checkValuesKept(values, "wexoSetSliderFormat");
    const bool allowed = !given || formatAllowed(text);
    CHECK(result == (live && allowed ? 0 : -1), "wexoSetSliderFormat(%d, \"%s\") gave %d, want %d",
          id, printable(text).c_str(), result, live && allowed ? 0 : -1);
    if (!live) {
        checkTouched({}, "a format for no slider");
        return;
    }
    if (allowed) {
        world.sliders.at(id).format = given ? text : std::string();
        checkTouched({id}, "wexoSetSliderFormat");
    } else {
        checkTouched({}, "a refused format");
    }
    // What it draws now.
    checkSlider(id, world.sliders.at(id));
    fake::clearCalls();
    display(id);
}

void setColour(Bytes& in) {
    const int id = pickId(in);
    const float r = in.value();
    const float g = in.value();
    const float b = in.value();
    trace("wexoSetSliderColour(%d, %.9g, %.9g, %.9g)", id, static_cast<double>(r),
          static_cast<double>(g), static_cast<double>(b));
    const int before = fake::state().current;
    const bool live = isSlider(id);
    const auto values = valuesNow();
    const int result = wexoSetSliderColour(id, r, g, b);
    checkNoReports("wexoSetSliderColour");
    checkKept(before, "wexoSetSliderColour");
    checkValuesKept(values, "wexoSetSliderColour");
    const bool valid = live && !std::isnan(r) && !std::isnan(g) && !std::isnan(b);
    CHECK(result == (valid ? 0 : -1), "wexoSetSliderColour(%d) gave %d", id, result);
    if (!valid) {
        checkTouched({}, "a refused colour");
        return;
    }
    checkTouched({id}, "wexoSetSliderColour");
    Model& m = world.sliders.at(id);
    m.colour[0] = std::clamp(r, 0.0f, 1.0f);
    m.colour[1] = std::clamp(g, 0.0f, 1.0f);
    m.colour[2] = std::clamp(b, 0.0f, 1.0f);
}

void readIsSlider(Bytes& in) {
    const int id = pickId(in);
    const int before = fake::state().current;
    fake::clearCalls();
    const int answer = wexoIsSlider(id);
    trace("wexoIsSlider(%d) = %d", id, answer);
    checkKept(before, "wexoIsSlider");
    CHECK(fake::state().calls.empty(), "wexoIsSlider called %s",
          fake::state().calls.empty() ? "" : fake::state().calls.front().name.c_str());
    CHECK(answer == (isSlider(id) ? 1 : 0), "wexoIsSlider(%d) = %d", id, answer);
}

// Everything the model keeps of a window that went, and of its children.
void forgetPanel(int panel, bool ending = false);

void forget(int window) {
    std::vector<int> panels;
    for (const auto& [id, p] : world.panels)
        if (p.parent == window) panels.push_back(id);
    for (const int panel : panels) forgetPanel(panel);
    std::vector<int> children;
    for (const auto& [id, m] : world.sliders)
        if (m.parent == window) children.push_back(id);
    for (const int child : children) forget(child);
    if (isSlider(window)) {
        endInteraction(window);
        if (world.pointer.slider == window) world.pointer = Edit{};
        if (world.key.slider == window) endKeyEdit();
        if (world.pointerWindow == window) world.pointerWindow = 0;
        if (world.entry == window) world.entry = 0;
        world.sliders.erase(window);
    }
    world.parents.erase(std::remove(world.parents.begin(), world.parents.end(), window),
                        world.parents.end());
    world.dead.push_back(window);
}

// wexoDestroySlider forgets the slider at once and leaves its window, and
// those of the sliders in it, to a later turn.
void destroySlider(int id) {
    trace("wexoDestroySlider(%d)", id);
    const int before = fake::state().current;
    const bool live = isSlider(id);
    const int parent = live ? world.sliders.at(id).parent : 0;
    if (live) endEverything(id, true);
    const std::set<int> allowed = liveSliders();
    const int result = wexoDestroySlider(id);
    CHECK(result == (live ? 0 : -1), "wexoDestroySlider(%d) gave %d", id, result);
    checkReports("wexoDestroySlider");
    CHECK(wexoIsSlider(id) == 0, "wexoIsSlider(%d) is 1 after it was destroyed", id);
    if (live) {
        CHECK(fake::exists(id), "wexoDestroySlider(%d) took its window in the same turn", id);
        world.sliders.erase(id);
        world.dead.push_back(id);
        world.ending.insert(id);
        if (world.pointerWindow == id) world.pointerWindow = 0;
    }
    if (live && before == id) {
        checkCurrent(parent, "wexoDestroySlider of the current slider");
    } else {
        checkKept(before, "wexoDestroySlider");
    }
    for (const fake::Call& call : fake::state().calls)
        CHECK(call.name != "glutDestroyWindow", "wexoDestroySlider(%d) named a window at once", id);
    checkTouched(allowed, "wexoDestroySlider");
}

void destroySlider(Bytes& in) { destroySlider(pickId(in)); }

bool closingOrWithin(int window) {
    for (int w = window; w != 0 && fake::exists(w); w = fake::window(w).parent)
        if (fake::closing(w)) return true;
    return false;
}

// Whatever freeglut closed at the end of a turn, the model forgets.
void forgetClosed() {
    std::vector<int> panels;
    for (const auto& entry : world.panels)
        if (!fake::exists(entry.first)) panels.push_back(entry.first);
    for (const int panel : panels) forgetPanel(panel);
    std::vector<int> gone;
    for (const auto& entry : world.sliders)
        if (!fake::exists(entry.first)) gone.push_back(entry.first);
    for (const int id : world.parents)
        if (!fake::exists(id)) gone.push_back(id);
    for (const int id : gone)
        if (isSlider(id) ||
            std::find(world.parents.begin(), world.parents.end(), id) != world.parents.end())
            forget(id);
    for (auto it = world.ending.begin(); it != world.ending.end();)
        it = fake::exists(*it) ? std::next(it) : world.ending.erase(it);
}

void advance(unsigned long ms);

// The program destroys a slider's window, or a parent, itself, and in the
// same turn may destroy sliders through the toolkit, any of them inside it;
// then the turn ends. freeglut tells the toolkit of each window going.
void destroyWindow(Bytes& in) {
    // The low six bits pick the window, the top two how many sliders follow.
    const std::uint8_t k = in.u8();
    const int id = pickWindow(static_cast<std::uint8_t>(k & 0x3f));
    // The demo's window stays, for the scene's steps; a window already named
    // this turn, or inside one, would be the program's own double free.
    if (id == world.main || closingOrWithin(id)) return;
    trace("glutDestroyWindow(%d)", id);
    const int before = fake::state().current;
    const std::set<int> allowed = liveSliders();
    glutDestroyWindow(id);
    checkNoReports("glutDestroyWindow");
    // freeglut leaves no window current if the one named was.
    checkKept(before == id ? 0 : before, "glutDestroyWindow");
    if (before == id) checkCurrent(0, "glutDestroyWindow of the current window");
    checkTouched(allowed, "glutDestroyWindow");
    // Until the turn ends its sliders are sliders still.
    for (int n = k >> 6; n > 0; n--) {
        checkEveryStep();
        reports.clear();
        wants.clear();
        fake::clearCalls();
        destroySlider(pickId(in));
    }
    checkEveryStep();
    advance(0);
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

// The slider lands at `place` (onto a position with steps).
void checkLanded(const Slider* s, double place, const char* what) {
    Model& m = world.sliders.at(s->id);
    m.programValue = false;
    CHECK(s->place == place && s->value == valueAt(m, place),
          "%s left slider %d at %.17g (%.9g), want %.17g", what, s->id, s->place,
          static_cast<double>(s->value), place);
}

// ---- typing ----------------------------------------------------------------------

// The entry's first text: the format's conversion alone, or %g.
std::string entryStart(const Model& m, float value) {
    std::string conversion = "%g";
    for (std::size_t i = 0; i < m.format.size(); i++) {
        if (m.format[i] != '%') continue;
        if (i + 1 < m.format.size() && m.format[i + 1] == '%') {
            i++;
            continue;
        }
        const std::size_t end = m.format.find_first_of("fFeEgG", i);
        conversion = m.format.substr(i, end - i + 1);
        break;
    }
    char text[512];
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat-nonliteral"
    const int n = std::snprintf(text, sizeof text, conversion.c_str(), static_cast<double>(value));
#pragma clang diagnostic pop
    return std::string(text, static_cast<std::size_t>(std::clamp(n, 0, 63)));
}

bool entryFits(const Slider* s, std::size_t n) {
    return 8LL * static_cast<long long>(n) <= s->rect.width - 6LL && s->rect.height >= 20;
}

// Whether an entry opens on the slider now, and if so opens it in the model.
bool opensEntry(int window) {
    const Slider* s = record(window);
    const Model& m = world.sliders.at(window);
    if (!m.typing || !usable(s, m) || world.pointer.slider == window) return false;
    const std::string text = entryStart(m, s->value);
    if (text.empty() || !entryFits(s, text.size())) return false;
    world.entry = window;
    world.entryText = text;
    world.entryCursor = static_cast<int>(text.size());
    world.entryFrom = 0;
    world.entryTo = static_cast<int>(text.size());
    return true;
}

void entryRemove(int from, int to) {
    world.entryText.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    world.entryCursor = from;
    world.entryFrom = world.entryTo = 0;
}

void entryErase(int direction) {
    if (world.entryFrom < world.entryTo) {
        entryRemove(world.entryFrom, world.entryTo);
    } else if (direction < 0 && world.entryCursor > 0) {
        entryRemove(world.entryCursor - 1, world.entryCursor);
    } else if (direction > 0 && world.entryCursor < static_cast<int>(world.entryText.size())) {
        entryRemove(world.entryCursor, world.entryCursor + 1);
    }
}

void entryMove(int to) {
    world.entryCursor = std::clamp(to, 0, static_cast<int>(world.entryText.size()));
    world.entryFrom = world.entryTo = 0;
}

// Enter in an entry: a text that is one finite number commits it.
void entryCommit(int window) {
    const std::string& t = world.entryText;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(t.c_str(), &end);
    const bool whole = !t.empty() && end == t.c_str() + t.size();
    if (!whole || (errno == ERANGE && std::fabs(v) >= 1.0) || !std::isfinite(v)) return;
    if (errno == ERANGE) v = 0.0;
    Slider* s = record(window);
    Model& m = world.sliders.at(window);
    const float held = s->value;
    const float value =
        static_cast<float>(std::clamp(v, static_cast<double>(m.min), static_cast<double>(m.max)));
    const double place = landing(m.steps, placeOf(m, clampValue(m, value)));
    const float landed = m.steps == 0 ? clampValue(m, value) : valueAt(m, place);
    trace("  commit %.17g: %.9g", v, static_cast<double>(landed));
    world.committed = clampValue(m, value);
    wantChange(window, held, landed);
    // The done notice comes once the entry has closed; a key held from
    // before it opened, or the pointer's press, goes on editing.
    world.entry = 0;
    if (landed != held) want(window, true, landed, editingOf(window));
}

void entryCharacter(int window, unsigned char k) {
    if (k == '\r' || k == '\n') {
        entryCommit(window);
    } else if (k == 27) {
        world.entry = 0;
    } else if (k == 8) {
        entryErase(-1);
    } else if (k == 127) {
        entryErase(+1);
    } else if ((k >= '0' && k <= '9') || k == '+' || k == '-' || k == 'e' || k == 'E' || k == '.') {
        const int kept =
            static_cast<int>(world.entryText.size()) - (world.entryTo - world.entryFrom);
        if (kept + 1 <= 63 && entryFits(record(window), static_cast<std::size_t>(kept) + 1)) {
            if (world.entryFrom < world.entryTo) entryRemove(world.entryFrom, world.entryTo);
            world.entryText.insert(static_cast<std::size_t>(world.entryCursor), 1,
                                   static_cast<char>(k));
            world.entryCursor++;
        }
    }
}

void entrySpecial(int k) {
    if (k == GLUT_KEY_LEFT) entryMove(world.entryCursor - 1);
    if (k == GLUT_KEY_RIGHT) entryMove(world.entryCursor + 1);
    if (k == GLUT_KEY_HOME) entryMove(0);
    if (k == GLUT_KEY_END) entryMove(static_cast<int>(world.entryText.size()));
    if (k == GLUT_KEY_DELETE) entryErase(+1);
}

void setTyping(Bytes& in) {
    const int id = pickId(in);
    const bool enabled = in.u8() & 1;
    trace("wexoSetSliderTyping(%d, %d)", id, enabled);
    const int before = fake::state().current;
    const int result = wexoSetSliderTyping(id, enabled);
    checkNoReports("wexoSetSliderTyping");
    checkKept(before, "wexoSetSliderTyping");
    CHECK(result == (isSlider(id) ? 0 : -1), "wexoSetSliderTyping(%d) gave %d", id, result);
    if (!isSlider(id)) return;
    world.sliders.at(id).typing = enabled;
    if (!enabled && world.entry == id) world.entry = 0;
}

// The increment a key or a notch moves by, 0 for pixels.
float incrementOf(const Model& m, int k) {
    return k == GLUT_KEY_PAGE_UP || k == GLUT_KEY_PAGE_DOWN ? m.page : m.step;
}

// With steps, the whole positions of an increment, halves up, at least one.
long long incrementPositions(const Model& m, float amount) {
    const double span = m.logarithmic ? std::log(static_cast<double>(m.max) / m.min)
                                      : static_cast<double>(m.max) - m.min;
    const double units = m.logarithmic ? std::log(static_cast<double>(amount)) : amount;
    const double n = std::floor(units / (span / (m.steps - 1)) + 0.5);
    return static_cast<long long>(std::clamp(n, 1.0, static_cast<double>(m.steps - 1)));
}

// An increment's move, continuous: from the value, within the range.
float incremented(const Model& m, float v, float amount, int direction) {
    const double moved = m.logarithmic ? v * std::pow(static_cast<double>(amount), direction)
                                       : v + direction * static_cast<double>(amount);
    const float kept = static_cast<float>(
        std::clamp(moved, static_cast<double>(m.min), static_cast<double>(m.max)));
    return kept == 0.0f ? 0.0f : kept;
}

int directionOf(int k) {
    return k == GLUT_KEY_LEFT || k == GLUT_KEY_DOWN || k == GLUT_KEY_PAGE_DOWN ? -1 : +1;
}

// A key or a notch by an increment: the value it wants, and on a stepped
// slider the place. False where the key moves by pixels or to an end.
bool incrementMove(const Slider* s, const Model& m, int k, float* value, double* place) {
    if (k == GLUT_KEY_HOME || k == GLUT_KEY_END) return false;
    const float amount = incrementOf(m, k);
    if (amount == 0.0f) return false;
    if (m.steps != 0) {
        *place = positionPlace(m.steps, nearestPosition(m.steps, s->place) +
                                            directionOf(k) * incrementPositions(m, amount));
        *value = valueAt(m, *place);
    } else {
        *value = incremented(m, s->value, amount, directionOf(k));
        *place = placeOf(m, *value);
    }
    return true;
}

// The slider lands where an increment takes it: the value as for the
// program's own with no steps, else the position.
void checkIncrement(const Slider* s, Model& m, float value, double place, const char* what) {
    if (m.steps == 0) {
        checkProgramValue(s, m, value, what);
    } else {
        checkLanded(s, place, what);
    }
}

// A wheel notch or sideways scroll with the wheel on: one page, an edit of its
// own, and no button event.
void wheelButton(int window, int button, int state, int modifiers, int x, int y, int closedEntry) {
    Slider* s = record(window);
    Model& m = world.sliders.at(window);
    const float held = s->value;
    const std::size_t timersBefore = fake::pendingTimers();
    int direction = 0;
    if (button == 3 || button == 4) {
        direction = button == 3 ? +1 : -1;
    } else if (!m.vertical) {
        direction = button == 6 ? +1 : -1;
    }
    const bool notch = state == GLUT_DOWN && direction != 0 && usable(s, m);
    if (!notch) {
        const auto before = valuesNow();
        // It moves nothing, but the pointer is there: the light may change.
        const bool relit =
            world.dragging != window &&
            m.lit != (usable(s, m) && sideOf(s, along(s, x, y)) == 0 && over(s, x, upOf(s, y)));
        fake::deliverMouseWith(window, modifiers, button, state, x, y);
        checkNoReports("a wheel event that does nothing");
        checkValuesKept(before, "a wheel event that does nothing");
        CHECK(fake::pendingTimers() == timersBefore, "a wheel event armed a timer");
        checkCurrent(afterHandler(window, true), "a wheel event that does nothing");
        std::set<int> touched;
        if (relit) touched.insert(window);
        if (closedEntry != 0) touched.insert(closedEntry);
        checkTouched(touched, "a wheel event that does nothing");
        return;
    }
    float value = 0.0f;
    double place = 0.0;
    // A page by the slider's own increment, if it has one.
    const bool increment =
        incrementMove(s, m, direction > 0 ? GLUT_KEY_PAGE_UP : GLUT_KEY_PAGE_DOWN, &value, &place);
    if (!increment) {
        place = landing(m.steps, pagePlace(s, m.steps, direction));
        value = valueAt(m, place);
    }
    wantChange(window, held, value);
    const bool changed = value != held;
    if (changed) want(window, true, value, editingOf(window));
    fake::deliverMouseWith(window, modifiers, button, state, x, y);
    checkReports("a wheel notch");
    CHECK(fake::pendingTimers() == timersBefore, "a wheel notch armed a timer");
    if (increment) {
        checkIncrement(s, m, value, place, "a wheel notch's increment");
    } else {
        checkLanded(s, place, "a wheel notch");
    }
    checkCurrent(afterHandler(window, true), "a wheel notch");
    checkUserTouched(window, "a wheel notch");
    restartDrag(window);
}

void press(int window, int button, int state, int modifiers, int x, int y) {
    Slider* s = record(window);
    const bool handled = fake::window(window).mouse != nullptr;
    trace("mouse to %d button %d state %d mods %d at %d,%d%s", window, button, state, modifiers, x,
          y, s ? "" : " (no slider)");
    const std::size_t timersBefore = fake::pendingTimers();
    if (!handled || s == nullptr) {
        fake::deliverMouseWith(window, modifiers, button, state, x, y);
        checkNoReports("a mouse event without a slider");
        checkCurrent(afterHandler(window, handled), "a mouse event without a slider");
        CHECK(fake::pendingTimers() == timersBefore, "armed a timer without a slider");
        return;
    }
    Model& m = world.sliders.at(window);
    pointerSeen(window, s, x, y);
    const bool asNotch = notchEvent(m.wheel, button, state);
    // Any press closes an entry unchanged; on its own slider, nothing more.
    int closed = 0;  // the slider whose entry it closed, redrawn with its knob
    if (state == GLUT_DOWN && world.entry != 0) {
        const bool own = world.entry == window;
        closed = world.entry;
        world.entry = 0;
        if (own) {
            const auto before = valuesNow();
            fake::deliverMouseWith(window, modifiers, button, state, x, y);
            checkNoReports("a press that closes its slider's entry");
            checkValuesKept(before, "a press that closes its slider's entry");
            CHECK(fake::pendingTimers() == timersBefore, "a press on an entry armed a timer");
            return;
        }
    }
    if (asNotch) {
        wheelButton(window, button, state, modifiers, x, y, closed);
        return;
    }
    const float held = s->value;
    const double placeBefore = s->place;
    const int knob = s->knob;
    const int p = along(s, x, y);
    const int side = sideOf(s, p);
    const bool canMove = usable(s, m);
    trace("  knob %d length %d value %.9g", s->knob, s->length, static_cast<double>(s->value));
    // Any press or release ends a drag, a repeat and the pointer's edit,
    // wherever it is; a key held goes on.
    const int edited = world.pointer.slider;
    wantEnd(world.pointer, edited != 0 && world.key.slider == edited ? 1 : 0);
    world.pointer = Edit{};
    world.dragging = 0;
    world.repeating = 0;
    world.dragUnknown = false;
    world.anchorX = saturate(0LL + m.windowX + x);
    world.anchorY = saturate(bottomOf(m) - saturate(static_cast<long long>(s->rect.height) - y));
    m.lit = canMove && side == 0 && over(s, x, upOf(s, y));
    // Ctrl and a press on the knob open an entry, reporting nothing.
    if (state == GLUT_DOWN && canMove && side == 0 && (modifiers & GLUT_ACTIVE_CTRL) != 0 &&
        opensEntry(window)) {
        fake::deliverMouseWith(window, modifiers, button, state, x, y);
        checkReports("a press that opens an entry");
        CHECK(s->value == held && s->place == placeBefore, "opening an entry moved slider %d",
              window);
        CHECK(fake::pendingTimers() == timersBefore, "opening an entry armed a timer");
        return;
    }
    const bool presses = state == GLUT_DOWN && canMove;
    double place = placeBefore;
    if (presses) {
        world.pointer = Edit{window, held};
        // On the knob nothing moves; beside it, a page.
        if (side != 0) place = landing(m.steps, pagePlace(s, m.steps, side));
        wantChange(window, held, side == 0 ? held : valueAt(m, place));
    }

    fake::deliverMouseWith(window, modifiers, button, state, x, y);

    checkReports(presses ? "a press" : "a release or a press that moves nothing");
    checkUserTouched(window, "a mouse event");
    if (!presses) {
        checkCurrent(afterHandler(window, true), "a release or a press that moves nothing");
        CHECK(s->knob == knob && s->value == held && s->place == placeBefore,
              "a release or a press on a slider that cannot move moved slider %d", window);
        CHECK(fake::pendingTimers() == timersBefore, "a release armed a timer");
        return;
    }
    checkCurrent(afterHandler(window, true), "a press");
    if (side == 0) {
        // A press on the knob never changes the value.
        CHECK(s->knob == knob && s->value == held && s->place == placeBefore,
              "a press on the knob moved slider %d from %.17g to %.17g", window, placeBefore,
              s->place);
        CHECK(fake::pendingTimers() == timersBefore, "a press on the knob armed a timer");
        world.dragging = window;
        world.fine = (modifiers & GLUT_ACTIVE_SHIFT) != 0;
        restartDrag(window);
        const int high = s->length - kDragHighMargin - 1;
        world.fineAnchor = toParent(m, std::clamp(p, kDragLow, high));
        return;
    }
    checkLanded(s, place, "a press beside the knob");
    if (m.steps == 0)
        CHECK(s->knob == pagedFrom(s, knob, side), "press at %d, knob %d -> %d, want %d", p, knob,
              s->knob, pagedFrom(s, knob, side));
    world.repeating = window;
    world.direction = side;
    CHECK(fake::pendingTimers() == timersBefore + 1, "a press beside armed %zu timers",
          fake::pendingTimers() - timersBefore);
    const fake::Timer& t = fake::state().timers.back();
    CHECK(t.handler == wexo::_wexoSliderTimer && t.due == fake::state().now + kFirstRepeat,
          "first repeat at +%lu", t.due - fake::state().now);
    world.chain = t.value;
    world.pending = t.order;
}

// Where a drag takes the slider: the knob by the pointer's motion since the
// anchor, the pointer counting as at the nearer end of the accepted range
// when beyond it; the value from its own place by the knob's travel since the
// drag began, the ends of the travel exact.
void motion(int window, int x, int y) {
    const bool handled = fake::window(window).motion != nullptr;
    trace("motion to %d at %d,%d, drag on %d", window, x, y, world.dragging);
    if (!handled || world.dragging == 0) {
        const auto before = valuesNow();
        fake::deliverMotion(window, x, y);
        checkNoReports("a motion with no drag");
        checkCurrent(afterHandler(window, handled), "a motion with no drag");
        checkValuesKept(before, "a motion with no drag");
        return;
    }
    Slider* s = record(world.dragging);
    const Model& m = world.sliders.at(world.dragging);
    const float held = s->value;
    if (!hasTravel(s)) {
        // The window shrank under the drag: a slider with no travel ignores it.
        const double placeBefore = s->place;
        world.dragUnknown = true;
        fake::deliverMotion(window, x, y);
        checkNoReports("a drag over no travel");
        CHECK(s->value == held && s->place == placeBefore,
              "a drag moved slider %d of length %d from %.9g to %.9g", world.dragging, s->length,
              static_cast<double>(held), static_cast<double>(s->value));
        return;
    }
    const int p = along(s, x, y);
    int& anchor = s->vertical ? world.anchorY : world.anchorX;
    const int high = s->length - kDragHighMargin - 1;
    const int place = std::clamp(p, kDragLow, high);
    // Where the pointer was last counted, in the slider's pixels now: a
    // layout may have moved the slider under it since.
    const int from = fromParent(m, anchor);
    // The pointer where it was: it moves no knob, so no value.
    const bool still = p == place && from == p && world.dragKnob > kLow &&
                       world.dragKnob < s->length - kHighMargin;
    if (!world.fine) {
        // An anchor beyond the ends (the window shrank, or the press was
        // outside) counts as the nearest end.
        world.dragKnob =
            clampKnob(s, world.dragKnob - (static_cast<long long>(std::clamp(
                                               from, kDragLow, s->length - kDragHighMargin)) -
                                           place));
    } else {
        world.dragKnob = clampKnob(
            s, world.fromKnob +
                   (static_cast<long long>(place) - fromParent(m, world.fineAnchor)) / 10);
    }
    anchor = toParent(m, place);
    const int k = world.dragKnob;
    double to = 0.0;
    if (k <= kLow) {
        to = 0.0;
    } else if (k >= s->length - kHighMargin) {
        to = 1.0;
    } else if (world.fromOnKnob) {
        to = knobPlace(s, k);
    } else {
        to = world.fromPlace + static_cast<double>(k - world.fromKnob) / travelOf(s);
    }
    to = landing(m.steps, to);
    // Back where it began, inside the travel, the value it began with.
    const bool back = k == world.fromKnob && k > kLow && k < s->length - kHighMargin;
    const float value = back ? world.fromValue : valueAt(m, to);
    const bool exact = !world.dragUnknown;
    if (exact) wantChange(world.dragging, held, value);

    fake::deliverMotion(window, x, y);

    checkUserTouched(window, "a drag motion");
    if (!exact) {
        wants.clear();
        reports.clear();
        if (s->value != held) world.sliders.at(world.dragging).programValue = false;
        return;
    }
    checkReports("a drag motion");
    CHECK(!still || s->value == held,
          "a motion where the pointer already was moved slider %d from %.9g to %.9g",
          world.dragging, static_cast<double>(held), static_cast<double>(s->value));
    // GLUT made the window under the pointer current; the drag's slider then
    // takes its redraw, and its parent the report and the current window.
    checkCurrent(afterHandler(window, true), "a drag motion");
    if (!back) checkLanded(s, to, "a drag");
    if (back) world.sliders.at(world.dragging).programValue = world.fromProgramValue;
    if (back)
        CHECK(s->place == landing(m.steps, world.fromPlace) && s->value == world.fromValue,
              "a drag back to knob %d left %.9g at %.17g, it began at %.9g at %.17g", k,
              static_cast<double>(s->value), s->place, static_cast<double>(world.fromValue),
              world.fromPlace);
}

// A layout that carries the slider being dragged under a pointer that stays:
// its own placement anew, or its parent's reshape; then the pointer where it
// was, which moves no value, and a few pixels on from there.
void carriedDrag(Bytes& in) {
    const std::uint8_t how = in.u8();
    const int x = in.coord(), y = in.coord(), w = in.coord(), h = in.coord();
    const int on = static_cast<std::int8_t>(in.u8());
    const int id = world.dragging;
    if (id == 0 || !isSlider(id) || fake::closing(id)) return;
    const int parent = world.sliders.at(id).parent;
    const bool top =
        std::find(world.parents.begin(), world.parents.end(), parent) != world.parents.end();
    trace("a layout carries the drag of %d", id);
    if ((how & 1) != 0 || !top) {
        placeSliderAt(id, x, y, w, h);
    } else {
        resizeParent(parent, std::max(1, w & 0xffff), std::max(1, h & 0xffff));
    }
    for (const int d : {0, on}) {
        checkEveryStep();
        if (world.dragging != id || !isSlider(id)) return;
        reports.clear();
        wants.clear();
        forwarded.clear();
        fake::clearCalls();
        // The pointer in the window's pixels now, top-down, `d` along the axis.
        const Model& m = world.sliders.at(id);
        const long long at = m.vertical ? world.anchorY : world.anchorX;
        if (m.vertical) {
            motion(id, 5, saturate(at - m.windowY - d));
        } else {
            motion(id, saturate(at - m.windowX + d), 5);
        }
    }
}

void passive(int window, int x, int y) {
    Slider* s = record(window);
    const bool handled = fake::window(window).passive != nullptr;
    const int knob = s != nullptr ? s->knob : 0;
    trace("hover over %d at %d,%d", window, x, y);
    const auto before = valuesNow();
    fake::deliverPassive(window, x, y);
    checkNoReports("a hover");
    checkCurrent(afterHandler(window, handled), "a hover");
    checkValuesKept(before, "a hover");
    if (!handled || s == nullptr) return;
    CHECK(s->knob == knob, "a hover moved the knob");
    Model& m = world.sliders.at(window);
    m.lit = usable(s, m) && sideOf(s, along(s, x, y)) == 0 && over(s, x, upOf(s, y));
    pointerSeen(window, s, x, y);
    checkUserTouched(window, "a hover");
}

void entry(int window, int state) {
    Slider* s = record(window);
    const bool handled = fake::window(window).entry != nullptr;
    trace("entry %d to %d", state, window);
    const auto before = valuesNow();
    if (handled && s != nullptr && state == GLUT_LEFT) {
        // Its keys' releases are forwarded from now on.
        for (auto* taken : {&world.taken, &world.takenCharacters}) {
            for (auto it = taken->begin(); it != taken->end();)
                it = it->second == window ? taken->erase(it) : std::next(it);
        }
        world.sliders.at(window).lit = false;
        if (world.pointerWindow == window) world.pointerWindow = 0;
        if (world.entry == window) world.entry = 0;
        // Leaving takes the keyboard, and a held key's release, elsewhere.
        if (world.key.slider == window) {
            wantEnd(world.key, world.pointer.slider == window ? 1 : 0);
            endKeyEdit();
        }
    }
    fake::deliverEntry(window, state);
    checkReports("an entry");
    checkValuesKept(before, "an entry");
    checkCurrent(afterHandler(window, handled), "an entry");
    checkTouched({window}, "an entry");
}

bool movesSlider(int k) {
    return k == GLUT_KEY_LEFT || k == GLUT_KEY_RIGHT || k == GLUT_KEY_UP || k == GLUT_KEY_DOWN ||
           k == GLUT_KEY_PAGE_UP || k == GLUT_KEY_PAGE_DOWN || k == GLUT_KEY_HOME ||
           k == GLUT_KEY_END;
}

// Where a key takes the slider.
double keyPlace(const Slider* s, int steps, int k) {
    switch (k) {
        case GLUT_KEY_LEFT:
        case GLUT_KEY_DOWN:
            return stepPlace(s, steps, -1);
        case GLUT_KEY_RIGHT:
        case GLUT_KEY_UP:
            return stepPlace(s, steps, +1);
        case GLUT_KEY_PAGE_DOWN:
            return pagePlace(s, steps, -1);
        case GLUT_KEY_PAGE_UP:
            return pagePlace(s, steps, +1);
        case GLUT_KEY_HOME:
            return 0.0;
        default:
            return 1.0;
    }
}

// A key a slider does not use goes to its parent's forwarding, if any, in the
// parent's pixels with the parent current.
void checkForwarded(int window, bool ascii, int key, int x, int y, const char* what,
                    bool release = false) {
    const int parent = fake::window(window).parent;
    auto it = world.forwards.find(parent);
    const Forwarding none{};
    const Forwarding& f0 = it == world.forwards.end() ? none : it->second;
    const int chosen =
        release ? (ascii ? f0.keyboardUp : f0.specialUp) : (ascii ? f0.keyboard : f0.special);
    const int handler = chosen == 0 ? 0 : release ? chosen + 2 : chosen;
    CHECK(forwarded.size() == (handler != 0 ? 1u : 0u), "%s: %zu keys forwarded, want %d", what,
          forwarded.size(), handler != 0);
    if (handler == 0) return;
    const Forwarded& f = forwarded.front();
    const fake::Window& w = fake::window(window);
    const int px = saturate(static_cast<long long>(x) + w.x);
    const int py = saturate(static_cast<long long>(y) + w.y);
    CHECK(f.ascii == ascii && f.handler == handler && f.key == key,
          "%s: key %d went to handler %d (%s), want key %d to %d", what, f.key, f.handler,
          f.ascii ? "ASCII" : "special", key, handler);
    CHECK(f.x == px && f.y == py, "%s: forwarded at %d,%d, want %d,%d", what, f.x, f.y, px, py);
    CHECK(f.current == parent, "%s: forwarded with %d current, want %d", what, f.current, parent);
}

// The release held back goes to its parent's handler of that kind now, if
// it still has one, before whatever the step forwards.
void heldSent(const char* what) {
    const HeldRelease h = world.held;
    if (h.parent == 0) return;
    world.held = HeldRelease{};
    const auto it = world.forwards.find(h.parent);
    const int chosen =
        it == world.forwards.end() ? 0 : (h.ascii ? it->second.keyboardUp : it->second.specialUp);
    if (chosen == 0 || !fake::exists(h.parent)) return;
    CHECK(!forwarded.empty(), "%s: the release held back was not sent", what);
    const Forwarded& f = forwarded.front();
    CHECK(f.ascii == h.ascii && f.handler == chosen + 2 && f.key == h.key && f.x == h.x &&
              f.y == h.y && f.current == h.parent,
          "%s: sent key %d to %d at %d,%d with %d current, want the held release of %d", what,
          f.key, f.handler, f.x, f.y, f.current, h.key);
    forwarded.erase(forwarded.begin());
}

// A press over a slider that the slider does not use: with its parent
// ignoring repeats, the press of the key whose release is held is an
// auto-repeat that reaches nobody; else the held release, then the press.
// False for the repeat.
bool forwardedPress(int window, bool ascii, int key, const char* what) {
    const int parent = fake::window(window).parent;
    if (world.held.parent != 0 && world.held.parent == parent && world.held.ascii == ascii &&
        world.held.key == key) {
        world.held = HeldRelease{};
        CHECK(forwarded.empty(), "%s: an auto-repeat's press was forwarded", what);
        return false;
    }
    heldSent(what);
    return true;
}

// A release the toolkit forwards: the held release first; then, with the
// parent ignoring repeats and taking releases, held back with a timer, else
// forwarded.
// True when held back.
bool forwardedRelease(int window, bool ascii, int key, int x, int y, std::size_t timersBefore,
                      const char* what) {
    heldSent(what);
    const int parent = fake::window(window).parent;
    if (world.ignoring.count(parent) == 0 || !forwardsReleases(parent, ascii)) {
        checkForwarded(window, ascii, key, x, y, what, true);
        return false;
    }
    CHECK(forwarded.empty(), "%s: a release was forwarded with repeats ignored", what);
    CHECK(fake::pendingTimers() == timersBefore + 1, "%s: a held release armed %zu timers", what,
          fake::pendingTimers() - timersBefore);
    const fake::Timer& t = fake::state().timers.back();
    const fake::Window& w = fake::window(window);
    world.held =
        HeldRelease{parent, ascii, key, saturate(0LL + x + w.x), saturate(0LL + y + w.y), t.order};
    world.heldTimers.insert(t.order);
    return true;
}

// Where the user's key went, and whether it was down already: X then sends
// an auto-repeat, a release at once followed by the press.
void entry(int window, int state);

// A key event elsewhere than the last: the pointer left that slider's window
// in between, which X tells it.
void keyAt(int window) {
    const int last = world.keyWindow;
    if (last != window && isSlider(last) && fake::window(last).entry != nullptr) {
        reports.clear();
        wants.clear();
        forwarded.clear();
        fake::clearCalls();
        entry(last, GLUT_LEFT);
        checkEveryStep();
        reports.clear();
        wants.clear();
        forwarded.clear();
        fake::clearCalls();
    }
    world.keyWindow = window;
    world.keyParent = fake::exists(window) ? fake::window(window).parent : 0;
}

bool keyDown(int window, bool ascii, int key) {
    keyAt(window);
    return !world.down.insert({ascii, key}).second;
}

void keyUpAt(int window, bool ascii, int key) {
    keyAt(window);
    world.down.erase({ascii, key});
}

// Whether a release over the window can reach the program at all: over one
// of its own windows with the harness's handlers, or over a slider's window
// whose parent forwards releases. Elsewhere the program chose not to hear it.
bool programHears(int window, bool ascii) {
    if (!fake::exists(window)) return false;
    const fake::Window& w = fake::window(window);
    if (w.parent == 0) return ascii ? w.keyboardUp == ownKeyboardUp : w.specialUp == ownSpecialUp;
    const bool handled = ascii ? w.keyboardUp != nullptr : w.specialUp != nullptr;
    return handled && forwardsReleases(w.parent, ascii);
}

void unheardRelease(int window, bool ascii, int key) {
    if (!programHears(window, ascii)) world.programHeld.erase({ascii, key});
}

void userKey(int window, int k, int x, int y, int modifiers = 0) {
    Slider* s = record(window);
    const bool handled = fake::window(window).special != nullptr;
    const auto before = valuesNow();
    if (!handled || s == nullptr) {
        trace("key %d to %d, unheard", k, window);
        fake::deliverSpecial(window, k, x, y, modifiers);
        checkNoReports("an unheard key");
        checkValuesKept(before, "an unheard key");
        CHECK(forwarded.empty(), "an unheard key was forwarded");
        return;
    }
    if (world.entry == window) {
        // Every key is the entry's, with its release.
        trace("key %d mods %d into the entry on %d", k, modifiers, window);
        world.taken[k] = window;
        entrySpecial(k);
        fake::deliverSpecial(window, k, x, y, modifiers);
        checkNoReports("a key into an entry");
        checkValuesKept(before, "a key into an entry");
        heldSent("a key into an entry");
        CHECK(forwarded.empty(), "a key into an entry was forwarded");
        return;
    }
    Model& m = world.sliders.at(window);
    const float held = s->value;
    const double placeBefore = s->place;
    trace("key %d mods %d to %d, knob %d", k, modifiers, window, s->knob);
    if (!m.keys || !movesSlider(k) || m.disabled || modifiers != 0) {
        fake::deliverSpecial(window, k, x, y, modifiers);
        checkNoReports("a key the slider does not use");
        checkValuesKept(before, "a key the slider does not use");
        CHECK(s->place == placeBefore, "key %d moved the place untold", k);
        if (forwardedPress(window, false, k, "a special key"))
            checkForwarded(window, false, k, x, y, "a special key");
        checkUserTouched(window, "a forwarded key");
        return;
    }
    world.taken[k] = window;
    if (!usable(s, m)) {
        fake::deliverSpecial(window, k, x, y);
        checkNoReports("a key on a slider that cannot move");
        checkValuesKept(before, "a key on a slider that cannot move");
        heldSent("a key on a slider that cannot move");
        CHECK(forwarded.empty(), "a used key was forwarded");
        checkCurrent(afterHandler(window, true), "a key on a slider that cannot move");
        return;
    }
    // The key held goes on with its edit; any other key ends the edit open
    // and starts its own.
    if (world.key.slider == window && world.heldKey == k) {
        world.releases.clear();
    } else {
        if (world.key.slider != 0)
            wantEnd(world.key, world.pointer.slider == world.key.slider ? 1 : 0);
        endKeyEdit();
        world.key = Edit{window, held};
        world.heldKey = k;
    }
    float value = 0.0f;
    double place = 0.0;
    const bool increment = incrementMove(s, m, k, &value, &place);
    if (!increment) {
        place = landing(m.steps, keyPlace(s, m.steps, k));
        value = valueAt(m, place);
    }
    wantChange(window, held, value);

    fake::deliverSpecial(window, k, x, y);

    checkReports("a key");
    checkUserTouched(window, "a key");
    heldSent("a key");
    CHECK(forwarded.empty(), "a used key was forwarded");
    checkCurrent(afterHandler(window, true), "a key");
    if (increment) {
        checkIncrement(s, m, value, place, "a key's increment");
    } else {
        checkLanded(s, place, "a key");
    }
    restartDrag(window);
}

void keyUp(int window, int k, int x, int y) {
    const Slider* s = record(window);
    const bool handled = fake::window(window).specialUp != nullptr;
    trace("key %d up on %d", k, window);
    const std::size_t timersBefore = fake::pendingTimers();
    const auto before = valuesNow();
    // A release is the slider's only over the window whose slider took the
    // press; any release the toolkit hears ends the key's record.
    const auto taken = world.taken.find(k);
    const bool own =
        handled && s != nullptr && taken != world.taken.end() && taken->second == window;
    if (handled && s != nullptr && taken != world.taken.end()) world.taken.erase(taken);
    // A window on its way out has no slider to take a release: it goes on.
    const bool going = handled && s == nullptr && world.ending.count(window) != 0;
    fake::deliverSpecialUp(window, k, x, y);
    checkNoReports("a key's release");
    checkValuesKept(before, "a key's release");
    if ((handled && s != nullptr && !own) || going) {
        const bool heldBack =
            forwardedRelease(window, false, k, x, y, timersBefore, "a key's release");
        checkUserTouched(window, "a forwarded release");
        unheardRelease(window, false, k);
        if (heldBack) return;
    } else {
        if (!own) unheardRelease(window, false, k);
        checkCurrent(afterHandler(window, handled), "a key's release");
        checkTouched({}, "a key's release");
        CHECK(forwarded.empty(), "a key's release was forwarded");
    }
    // The release of the key held ends its edit a moment later, unless the
    // key is pressed again.
    const bool ends = own && world.key.slider == window && world.heldKey == k;
    CHECK(fake::pendingTimers() == timersBefore + (ends ? 1 : 0),
          "a key's release armed %zu timers", fake::pendingTimers() - timersBefore);
    if (!ends) return;
    const fake::Timer& t = fake::state().timers.back();
    CHECK(t.handler != wexo::_wexoSliderTimer && t.due == fake::state().now + kKeyRelease,
          "a key's release waits %lu ms", t.due - fake::state().now);
    world.releases.insert(t.order);
    world.releaseTimers.insert(t.order);
}

// A character's release: forwarded unless a slider took its press.
void asciiKeyUp(int window, unsigned char k, int x, int y) {
    const Slider* s = record(window);
    const bool handled = fake::window(window).keyboardUp != nullptr;
    trace("ASCII key %d up on %d", k, window);
    const std::size_t timersBefore = fake::pendingTimers();
    const auto before = valuesNow();
    const auto taken = world.takenCharacters.find(k);
    const bool own =
        handled && s != nullptr && taken != world.takenCharacters.end() && taken->second == window;
    if (handled && s != nullptr && taken != world.takenCharacters.end())
        world.takenCharacters.erase(taken);
    const bool going = handled && s == nullptr && world.ending.count(window) != 0;
    fake::deliverKeyboardUp(window, k, x, y);
    checkNoReports("an ASCII key's release");
    checkValuesKept(before, "an ASCII key's release");
    if ((!handled || s == nullptr || own) && !going) {
        CHECK(forwarded.empty(), "an unheard ASCII release was forwarded");
        if (!own) unheardRelease(window, true, k);
        return;
    }
    forwardedRelease(window, true, k, x, y, timersBefore, "an ASCII key's release");
    checkUserTouched(window, "an ASCII key's release");
    unheardRelease(window, true, k);
}

// A character into the open entry: an edit, a commit, or nothing; never
// forwarded, nor its release.
void typedKey(int window, unsigned char k, int x, int y) {
    world.takenCharacters[k] = window;
    Slider* s = record(window);
    Model& m = world.sliders.at(window);
    const float held = s->value;
    entryCharacter(window, k);
    const bool committed = world.entry == 0 && (k == '\r' || k == '\n');
    const auto before = valuesNow();
    fake::deliverKeyboard(window, k, x, y);
    checkReports("a key into an entry");
    heldSent("a key into an entry");
    CHECK(forwarded.empty(), "a key into an entry was forwarded");
    if (!committed) {
        checkValuesKept(before, "a key into an entry");
        checkCurrent(afterHandler(window, true), "a key into an entry");
        return;
    }
    checkProgramValue(s, m, world.committed, "a committed entry");
    checkCurrent(afterHandler(window, true), "a committed entry");
    CHECK(m.steps != 0 || s->value == world.committed || held == s->value,
          "committed %.9g, want %.9g", static_cast<double>(s->value),
          static_cast<double>(world.committed));
    restartDrag(window);
}

void asciiKey(int window, unsigned char k, int x, int y) {
    const Slider* s = record(window);
    const bool handled = fake::window(window).keyboard != nullptr;
    trace("ASCII key %d to %d", k, window);
    if (handled && s != nullptr && world.entry == window) {
        typedKey(window, k, x, y);
        return;
    }
    if (handled && s != nullptr && (k == '\r' || k == '\n') && opensEntry(window)) {
        world.takenCharacters[k] = window;
        const auto before = valuesNow();
        fake::deliverKeyboard(window, k, x, y);
        checkNoReports("Enter opening an entry");
        checkValuesKept(before, "Enter opening an entry");
        heldSent("Enter opening an entry");
        CHECK(forwarded.empty(), "Enter opening an entry was forwarded");
        return;
    }
    const auto before = valuesNow();
    fake::deliverKeyboard(window, k, x, y);
    checkNoReports("an ASCII key");
    checkValuesKept(before, "an ASCII key");
    if (!handled || s == nullptr) {
        CHECK(forwarded.empty(), "an unheard ASCII key was forwarded");
        return;
    }
    if (forwardedPress(window, true, k, "an ASCII key"))
        checkForwarded(window, true, k, x, y, "an ASCII key");
    checkUserTouched(window, "an ASCII key");
}

// A key's release timer: the last release of the key held, with no press of
// it since, ends the key edit.
void keyReleaseFiring(const fake::Timer& next, unsigned long end) {
    CHECK(world.releaseTimers.count(next.order) != 0, "a timer nobody armed for");
    const bool ends = world.releases.count(next.order) != 0 && world.key.slider != 0;
    const int slider = world.key.slider;
    const auto before = valuesNow();
    const int current = fake::state().current;
    bool told = false;
    if (ends) {
        // An entry opened meanwhile on the slider stays open.
        told = wantEnd(world.key, world.pointer.slider == slider || world.entry == slider ? 1 : 0);
        endKeyEdit();
    }
    world.releaseTimers.erase(next.order);
    trace("  key release firing: %s", ends ? "ends the key edit" : "does nothing");
    fake::fireNext(end);
    checkReports("a key's release");
    checkValuesKept(before, "a key's release");
    checkCurrent(ends ? afterTimer(current, told ? world.sliders.at(slider).parent : 0) : current,
                 "a key's release");
    checkTouched({}, "a key's release");
}

// A held release's timer: the release held back for it, if still held,
// reaches its parent; the window current when it fired stays so.
void heldReleaseFiring(const fake::Timer& next, unsigned long end) {
    const bool sends = world.held.parent != 0 && world.held.order == next.order;
    const int parent = world.held.parent;
    world.heldTimers.erase(next.order);
    const auto before = valuesNow();
    const int current = fake::state().current;
    trace("  held release firing: %s", sends ? "sends it" : "does nothing");
    forwarded.clear();
    fake::fireNext(end);
    if (sends) heldSent("a held release's timer");
    CHECK(forwarded.empty(), "a held release's timer forwarded %zu keys", forwarded.size());
    checkNoReports("a held release's timer");
    checkValuesKept(before, "a held release's timer");
    const bool delivers = fake::exists(parent) && world.forwards.count(parent) != 0;
    checkCurrent(!sends ? current : afterTimer(current, delivers ? parent : 0),
                 "a held release's timer");
}

bool closesHost(int window) {
    if (!fake::exists(window)) return false;
    if (fake::window(window).close == wexo::_wexoHostClosed) return true;
    for (const auto& [id, w] : fake::state().windows)
        if (w.parent == window && closesHost(id)) return true;
    return false;
}

// The end of a turn: the windows named in it go, and with them the sliders in
// them; the toolkit reports nothing. A host's closing sends a held release.
void turnEnds() {
    trace("  the turn ends: %zu windows named", fake::state().closing.size());
    const int current = fake::state().current;
    bool hostCloses = false;
    for (const int id : fake::state().closing) hostCloses = hostCloses || closesHost(id);
    forwarded.clear();
    fake::endTurn();
    if (hostCloses) heldSent("a host's window closing");
    CHECK(forwarded.empty(), "the end of a turn forwarded %zu keys", forwarded.size());
    forgetClosed();
    checkNoReports("the end of a turn");
    if (fake::exists(current)) checkCurrent(current, "the end of a turn");
    checkEveryStep();
}

// The toolkit names the windows of the sliders it was asked to destroy, each
// in a later turn than the call, and nothing else.
void destroyFiring(unsigned long end) {
    const auto before = valuesNow();
    const int current = fake::state().current;
    trace("  the toolkit's destroy firing");
    fake::fireNext(end);
    checkNoReports("the toolkit's destroy firing");
    checkValuesKept(before, "the toolkit's destroy firing");
    for (const fake::Call& call : fake::state().calls) {
        if (call.name != "glutDestroyWindow") continue;
        const int id = static_cast<int>(call.args[0]);
        CHECK(world.ending.count(id) != 0,
              "the toolkit destroyed window %d, not one it was asked to", id);
    }
    checkCurrent(afterTimer(current), "the toolkit's destroy firing");
    checkTouched({}, "the toolkit's destroy firing");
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
        // A later firing is a later turn: the windows named in this one go first.
        if (next->due > fake::state().now && !fake::state().closing.empty()) {
            turnEnds();
            continue;
        }
        if (next->handler == wexo::_wexoDestroyTimer) {
            destroyFiring(end);
            checkEveryStep();
            continue;
        }
        if (world.heldTimers.count(next->order) != 0) {
            heldReleaseFiring(*next, end);
            checkEveryStep();
            continue;
        }
        if (next->handler != wexo::_wexoSliderTimer) {
            keyReleaseFiring(*next, end);
            checkEveryStep();
            continue;
        }
        // The firing armed last for the latest press, whatever its value says.
        const bool live = world.repeating != 0 && next->order == world.pending;
        const unsigned long due = next->due;
        const int current = fake::state().current;
        const std::size_t timersBefore = fake::pendingTimers();
        Slider* s = live ? record(world.repeating) : nullptr;
        const float held = s ? s->value : 0.0f;
        // Nothing to page at either end, nor with no travel.
        const bool pages = live && hasTravel(s) && s->place > 0.0 && s->place < 1.0;
        const int knob = s ? s->knob : 0;
        const auto before = valuesNow();
        trace("  firing at %lu for chain %d: %s", due, next->value,
              pages ? "pages" : "does nothing");
        double place = 0.0;
        if (pages) {
            const Model& m = world.sliders.at(world.repeating);
            place = landing(m.steps, pagePlace(s, m.steps, world.direction));
            wantChange(world.repeating, held, valueAt(m, place));
        }

        fake::fireNext(end);

        if (!pages) {
            checkNoReports("a firing with nothing to page");
            checkCurrent(current, "a firing with nothing to page");
            CHECK(fake::pendingTimers() == timersBefore - 1, "a spent firing re-armed");
            checkValuesKept(before, "a spent firing");
            checkTouched({}, "a spent firing");
        } else {
            const Model& m = world.sliders.at(world.repeating);
            checkReports("a repeat step");
            checkCurrent(afterTimer(current, m.parent), "a repeat step");
            checkLanded(s, place, "a repeat step");
            if (m.steps == 0)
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
    if (fake::nextTimer() == nullptr || fake::nextTimer()->due > end) {
        if (!fake::state().closing.empty()) turnEnds();
        fake::advance(end - fake::state().now);
    }
}

// ---- the program's text --------------------------------------------------------

// Set while the toolkit may ask for a text: when it is set, and in a redraw.
bool textAllowed = false;
int textCalls = 0;
int destroyedInText = 0;

// Mode 1 writes a word and returns its length; 2 writes one and returns the
// model's `claimed`; 3 fills the whole buffer with any bytes; 4 destroys the
// slider.
int textCallback(int slider, float value, char* buffer, int size, void*) {
    CHECK(textAllowed,
          "the text of %d asked for outside a redraw, wexoSetSliderText or wexoRefreshSlider",
          slider);
    CHECK(size >= 64, "a text buffer of %d", size);
    ++textCalls;
    Model& m = world.sliders.at(slider);
    static const char* const kWords[] = {
        "saw",      "sine", "12 \xc2\xb5s", "\xe2\x82\xac 5",
        "\xff\xc3", "",     "a\tb",         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"};
    // Any value in the range picks a word, however large.
    const auto pick = static_cast<std::size_t>(
        std::fmod(std::fabs(static_cast<double>(value)), static_cast<double>(std::size(kWords))));
    const std::string& word = kWords[pick];
    int result = 0;
    switch (m.textMode) {
        case 1:
        case 2:
            std::snprintf(buffer, static_cast<std::size_t>(size), "%s", word.c_str());
            result = m.textMode == 1 ? static_cast<int>(word.size()) : m.claimed;
            break;
        case 3:
            for (int i = 0; i < size; i++)
                buffer[i] = static_cast<char>(0x20 + (i * 37 + static_cast<int>(pick)) % 224);
            result = size - 1 + (m.claimed & 1);
            break;
        default:
            destroyedInText = slider;
            // Its edits end as with any destruction.
            endEverything(slider, true);
            wexoDestroySlider(slider);
            return 1;
    }
    // What must be drawn: up to the first zero, only for a length in range.
    m.words = result < 0 || result >= size
                  ? std::string()
                  : std::string(buffer, strnlen(buffer, static_cast<std::size_t>(result)));
    return result;
}

// A UTF-8 character at `i`: its code point and length, or length 0 where it
// is malformed.
int decodeAt(const std::string& t, std::size_t i, unsigned* code) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(t[k]); };
    const unsigned c = b(i);
    int n = c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (n == 0 || c >= 0xF8 || i + static_cast<std::size_t>(n) > t.size()) return 0;
    unsigned cp = c & (0x7F >> n);
    for (int k = 1; k < n; k++) {
        if ((b(i + static_cast<std::size_t>(k)) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + static_cast<std::size_t>(k)) & 0x3F);
    }
    const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    *code = cp;
    return n;
}

// The glyphs of a text: printable ASCII, Latin-1 from U+00A0, else '?' for a
// character or for each byte of a malformed sequence.
std::vector<int> glyphsOf(const std::string& t) {
    std::vector<int> out;
    for (std::size_t i = 0; i < t.size();) {
        const auto c = static_cast<unsigned char>(t[i]);
        unsigned code = 0;
        const int n = c < 0x80 ? 0 : decodeAt(t, i, &code);
        if (c >= 0x20 && c <= 0x7E) {
            out.push_back(c);
            i++;
        } else if (n > 0) {
            out.push_back(code >= 0xA0 && code <= 0xFF ? static_cast<int>(code) : '?');
            i += static_cast<std::size_t>(n);
        } else {
            out.push_back('?');
            i++;
        }
    }
    return out;
}

// Where text `extent` long starts along `length` with the knob at `knob`:
// centred beside the knob's box where it fits there with 3 px each side.
int besideKnob(int length, int knob, int extent) {
    const int before = knob - 20;
    const int after = length - (knob + 23);
    const int room = std::max(before, after);
    const int start = before > after ? 0 : knob + 23;
    return extent <= room - 6 ? start + (room - extent) / 2 : (length - extent) / 2;
}

// Whether a redraw must ask for the slider's text.
bool textStale(const Slider* s, const Model& m) {
    return m.textMode != 0 && (!m.asked || m.askedValue != s->value ||
                               m.askedWidth != s->rect.width || m.askedHeight != s->rect.height);
}

void noteAsked(const Slider* s, Model& m) {
    m.asked = true;
    m.askedValue = s->value;
    m.askedWidth = s->rect.width;
    m.askedHeight = s->rect.height;
}

// A slider the toolkit destroyed: its window waits for freeglut, as after
// wexoDestroySlider.
void endedByToolkit(int id) {
    world.sliders.erase(id);
    world.dead.push_back(id);
    world.ending.insert(id);
    if (world.pointerWindow == id) world.pointerWindow = 0;
    if (world.entry == id) world.entry = 0;
}

// wexoRefreshSlider: the text callback, if any, asked once at once, the
// slider redrawn, nothing else touched.
void refreshText(int id) {
    trace("wexoRefreshSlider(%d)", id);
    const int before = fake::state().current;
    const bool live = isSlider(id);
    const std::map<int, float> values = valuesNow();
    textCalls = 0;
    destroyedInText = 0;
    textAllowed = true;
    const int result = wexoRefreshSlider(id);
    textAllowed = false;
    checkReports("wexoRefreshSlider");
    CHECK(result == (live ? 0 : -1), "wexoRefreshSlider(%d) gave %d", id, result);
    if (!live) {
        checkKept(before, "wexoRefreshSlider");
        checkTouched({}, "a refresh of no slider");
        return;
    }
    Model& m = world.sliders.at(id);
    CHECK(textCalls == (m.textMode != 0 ? 1 : 0), "wexoRefreshSlider asked %d times", textCalls);
    if (destroyedInText != 0) {
        CHECK(record(id) == nullptr, "slider %d outlived its text callback", id);
        endedByToolkit(id);
        return;
    }
    checkKept(before, "wexoRefreshSlider");
    checkTouched({id}, "wexoRefreshSlider");
    checkValuesKept(values, "wexoRefreshSlider");
    if (m.textMode != 0) noteAsked(record(id), m);
    checkSlider(id, m);
    fake::clearCalls();
    display(id);
}

void setText(Bytes& in) {
    static constexpr int kClaims[] = {-1, 0, 64, 65, 1 << 30, 3, 63, INT_MIN};
    const int id = pickId(in);
    const int mode = in.u8() % 6;
    const int claimed = kClaims[in.u8() % std::size(kClaims)];
    // Mode 5 keeps the text callback and asks it again.
    if (mode == 5) {
        refreshText(id);
        return;
    }
    trace("wexoSetSliderText(%d, mode %d, claims %d)", id, mode, claimed);
    const int before = fake::state().current;
    const bool live = isSlider(id);
    if (live) {
        Model& m = world.sliders.at(id);
        m.textMode = mode;
        m.claimed = claimed;
        m.asked = false;
    }
    textCalls = 0;
    destroyedInText = 0;
    textAllowed = true;
    const int result = wexoSetSliderText(id, mode == 0 ? nullptr : textCallback, nullptr);
    textAllowed = false;
    checkReports("wexoSetSliderText");
    CHECK(result == (live ? 0 : -1), "wexoSetSliderText(%d) gave %d", id, result);
    if (!live) {
        checkKept(before, "wexoSetSliderText");
        checkTouched({}, "a text for no slider");
        return;
    }
    Model& m = world.sliders.at(id);
    CHECK(textCalls == (m.textMode != 0 ? 1 : 0), "wexoSetSliderText asked %d times", textCalls);
    if (destroyedInText != 0) {
        CHECK(record(id) == nullptr, "slider %d outlived its text callback", id);
        endedByToolkit(id);
        return;
    }
    checkKept(before, "wexoSetSliderText");
    if (m.textMode != 0) noteAsked(record(id), m);
    checkSlider(id, m);
    fake::clearCalls();
    display(id);
}

// A slider's frame: the trough's face in its colour (a grey when disabled),
// and the value in its format centred over a shadow where it fits, else none.
void checkFrame(int id, std::size_t from) {
    const Slider* s = record(id);
    const Model& m = world.sliders.at(id);
    const auto& calls = fake::state().calls;
    std::vector<const fake::Call*> text;
    const fake::Call* face = nullptr;
    bool trough = false;
    for (std::size_t i = from; i < calls.size(); i++) {
        const fake::Call& c = calls[i];
        if (c.name == "glRasterPos2i" || c.name == "glutBitmapCharacter") text.push_back(&c);
        if (c.name == "glColor3f" && !trough) face = &c;
        if (c.name == "glRectf") trough = true;
    }
    CHECK(trough && face != nullptr, "slider %d drew no trough", id);
    if (m.disabled) {
        CHECK(face->args[0] == face->args[1] && face->args[1] == face->args[2],
              "disabled slider %d's trough in %g %g %g", id, face->args[0], face->args[1],
              face->args[2]);
    } else {
        CHECK(face->args[0] == static_cast<double>(m.colour[0]) &&
                  face->args[1] == static_cast<double>(m.colour[1]) &&
                  face->args[2] == static_cast<double>(m.colour[2]),
              "slider %d's trough in %g %g %g, want %g %g %g", id, face->args[0], face->args[1],
              face->args[2], static_cast<double>(m.colour[0]), static_cast<double>(m.colour[1]),
              static_cast<double>(m.colour[2]));
    }
    if (world.entry == id) {
        // The entry in place of the knob and the text: each unselected glyph
        // over its shadow, each selected one black on white.
        std::size_t glyphs = 0;
        for (const fake::Call* c : text) {
            if (c->name != "glutBitmapCharacter") continue;
            ++glyphs;
            CHECK(world.entryText.find(static_cast<char>(c->args[1])) != std::string::npos,
                  "slider %d's entry drew %g", id, c->args[1]);
        }
        const std::size_t n = world.entryText.size();
        const auto selected = static_cast<std::size_t>(world.entryTo - world.entryFrom);
        CHECK(glyphs == 2 * n - selected, "slider %d's entry drew %zu glyphs for \"%s\"", id,
              glyphs, world.entryText.c_str());
        return;
    }
    std::string shown;
    if (m.textMode != 0) {
        shown = m.words;
    } else if (!m.format.empty()) {
        char printed[512];
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat-nonliteral"
        const int length =
            std::snprintf(printed, sizeof printed, m.format.c_str(), static_cast<double>(s->value));
#pragma clang diagnostic pop
        CHECK(length > 0 && length < static_cast<int>(sizeof printed), "\"%s\" printed %d bytes",
              m.format.c_str(), length);
        shown.assign(printed, static_cast<std::size_t>(length));
    }
    const std::vector<int> glyphs = glyphsOf(shown);
    const int n = static_cast<int>(glyphs.size());
    const int w = s->rect.width;
    const int h = s->rect.height;
    const bool fits = n > 0 && 8LL * n <= static_cast<long long>(w) - 6 && h >= 20;
    trace("  text \"%s\" in %dx%d: %s", printable(shown).c_str(), w, h,
          fits ? "drawn" : "left out");
    if (!fits) {
        CHECK(text.empty(), "slider %d (%dx%d) drew \"%s\" (%d glyphs), which it may not", id, w, h,
              printable(shown).c_str(), n);
        return;
    }
    CHECK(text.size() == 2u * (static_cast<std::size_t>(n) + 1),
          "slider %d drew %zu text calls for \"%s\"", id, text.size(), printable(shown).c_str());
    const int x = m.vertical ? (w - 8 * n) / 2 : besideKnob(s->length, s->knob, 8 * n);
    const int y = (m.vertical ? besideKnob(s->length, s->knob, 14) : (h - 14) / 2) + 3;
    for (int pass = 0; pass < 2; pass++) {
        const fake::Call& at = *text[static_cast<std::size_t>(pass) * (n + 1)];
        const int wantX = pass == 0 ? x + 1 : x;
        const int wantY = pass == 0 ? y - 1 : y;
        CHECK(at.name == "glRasterPos2i" && at.args[0] == wantX && at.args[1] == wantY,
              "slider %d: %s %s at %g,%g, want %d,%d", id, pass == 0 ? "shadow" : "text",
              at.name.c_str(), at.args[0], at.args[1], wantX, wantY);
        // Black then white, or two greys, the shadow the darker.
        const double shade = at.args[2];
        CHECK(at.args[3] == shade && at.args[4] == shade, "slider %d's %s is not grey", id,
              pass == 0 ? "shadow" : "text");
        if (!m.disabled)
            CHECK(shade == (pass == 0 ? 0.0 : 1.0), "slider %d's %s in %g", id,
                  pass == 0 ? "shadow" : "text", shade);
        if (pass == 1)
            CHECK(text[0]->args[2] < shade, "slider %d's shadow is not darker than its text", id);
        for (int i = 0; i < n; i++) {
            const fake::Call& c = *text[static_cast<std::size_t>(pass) * (n + 1) + 1 + i];
            CHECK(c.name == "glutBitmapCharacter" && c.args[0] == 13 &&
                      c.args[1] == glyphs[static_cast<std::size_t>(i)],
                  "slider %d: %s glyph %d is %s %g, want %d of \"%s\"", id,
                  pass == 0 ? "shadow" : "text", i, c.name.c_str(),
                  c.args.size() > 1 ? c.args[1] : -1.0, glyphs[static_cast<std::size_t>(i)],
                  printable(shown).c_str());
        }
    }
}

void display(int window) {
    trace("display %d", window);
    const auto before = valuesNow();
    const std::size_t from = fake::state().calls.size();
    const bool asks = isSlider(window) && textStale(record(window), world.sliders.at(window));
    textCalls = 0;
    destroyedInText = 0;
    textAllowed = true;
    const int current = fake::state().current;
    fake::deliverDisplay(window);
    textAllowed = false;
    CHECK(textCalls == (asks ? 1 : 0), "a redraw of %d asked for its text %d times", window,
          textCalls);
    if (destroyedInText != 0) {
        checkReports("a redraw whose text callback destroyed the slider");
        CHECK(record(window) == nullptr, "slider %d outlived its text callback", window);
        for (std::size_t i = from; i < fake::state().calls.size(); i++) {
            const std::string& name = fake::state().calls[i].name;
            CHECK(name != "glutBitmapCharacter" && name != "glutSwapBuffers",
                  "a slider destroyed by its text callback was drawn: %s", name.c_str());
        }
        endedByToolkit(window);
        return;
    }
    if (asks) noteAsked(record(window), world.sliders.at(window));
    checkNoReports("a redraw");
    // freeglut gives the redraw's caller its current window back.
    checkCurrent(fake::exists(current) ? current : window, "a redraw");
    checkValuesKept(before, "a redraw");
    checkTouched({window}, "a redraw");
    if (isSlider(window)) checkFrame(window, from);
}

// Pointer coordinates for a delivery: absolute, or along a slider near its
// knob or its ends, with the boundaries of the hit and drag ranges often.
void pointerFor(Bytes& in, int window, int* x, int* y) {
    // Either side of the knob's box, 20 px before it and 22 after.
    static constexpr int kKnobOffsets[] = {-22, -21, -20, -1, 0, 1, 21, 22, 23};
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
        *y = saturate(static_cast<long long>(s->rect.height) - p);
    } else {
        *x = saturate(p);
        *y = across;
    }
}

// ---- panels -----------------------------------------------------------------

constexpr std::size_t kMaxPanels = 4;
constexpr std::size_t kMaxPanelSliders = 10;
constexpr int kFirstPanelSlider = 1 << 30;

// Heights follow the panel's height alone: the content's bottom edge, and
// with it whether the scroll slider shows, needs no width.
int contentHeight(int panel) {
    const int height = fake::window(panel).height;
    int bottom = 0;
    for (const int id : world.panels.at(panel).sliders) {
        const PanelSliderModel& m = world.inPanels.at(id);
        bottom = std::max(bottom, saturate(0LL + resolvePosition(m.y, m.height, height) +
                                           resolveSize(m.height, m.y, height)));
    }
    return bottom;
}

bool barShows(int panel) {
    return world.panels.at(panel).scrollbar && contentHeight(panel) > fake::window(panel).height;
}

// The width the sliders are laid out in: 16 less while the scroll slider shows.
int layoutWidth(int panel) {
    const int width = fake::window(panel).width;
    return barShows(panel) ? std::max(1, width - 16) : width;
}

wexo::Rect panelRect(const PanelSliderModel& m) {
    const fake::Window& w = fake::window(m.panel);
    const int width = layoutWidth(m.panel);
    return wexo::Rect{resolvePosition(m.x, m.width, width),
                      resolvePosition(m.y, m.height, w.height), resolveSize(m.width, m.x, width),
                      resolveSize(m.height, m.y, w.height)};
}

int contentWidth(int panel) {
    int right = 0;
    for (const int id : world.panels.at(panel).sliders) {
        const wexo::Rect r = panelRect(world.inPanels.at(id));
        right = std::max(right, saturate(0LL + r.x + r.width));
    }
    return right;
}

// The scroll within 0 .. the content less the panel, as every change of
// either leaves it.
void settleScroll(int panel) {
    PanelModel& p = world.panels.at(panel);
    p.scrollX = std::clamp(p.scrollX, 0, std::max(0, contentWidth(panel) - layoutWidth(panel)));
    p.scrollY =
        std::clamp(p.scrollY, 0, std::max(0, contentHeight(panel) - fake::window(panel).height));
}

void settleScrolls() {
    for (const auto& entry : world.panels) settleScroll(entry.first);
}

bool contains(const wexo::Rect& r, int x, int y) {
    return x >= r.x && y >= r.y && x < 0LL + r.x + r.width && y < 0LL + r.y + r.height;
}

// Whether (x, y) of the panel's window is on its scroll slider.
bool onBar(int panel, int x, int y) {
    const fake::Window& w = fake::window(panel);
    return barShows(panel) && x >= w.width - std::min(16, w.width) && x < w.width && y >= 0 &&
           y < w.height;
}

// The slider the pointer at (x, y) of the window is over: the latest made
// whose rectangle holds it in the content as scrolled; 0 for none, or the
// scroll slider.
int topmost(int panel, int x, int y) {
    if (onBar(panel, x, y)) return 0;
    const PanelModel& p = world.panels.at(panel);
    const int cx = saturate(0LL + x + p.scrollX);
    const int cy = saturate(0LL + y + p.scrollY);
    const std::vector<int>& sliders = p.sliders;
    for (auto it = sliders.rbegin(); it != sliders.rend(); ++it) {
        if (contains(panelRect(world.inPanels.at(*it)), cx, cy)) return *it;
    }
    return 0;
}

// Whether a wheel or sideways button pressed over `under` (0: nothing, or the
// scroll slider) scrolls the panel, and by how much.
bool wheelScrolls(int panel, int under, int button, int* dx, int* dy) {
    if (button < 3 || button > 6) return false;
    if (under != 0 && record(under)->wheel != 0 && record(under)->disabled == 0) return false;
    *dx = 0;
    *dy = 0;
    if (button <= 4) {
        if (contentHeight(panel) <= fake::window(panel).height) return false;
        *dy = button == 4 ? 40 : -40;
    } else {
        if (contentWidth(panel) <= layoutWidth(panel)) return false;
        *dx = button == 6 ? 40 : -40;
    }
    return true;
}

// A panel slider's change: one due, told with the program's window current.
void panelClient(int slider, float value, void*) {
    CHECK(inPanel(slider), "a report from %d, which is no panel slider", slider);
    const int parent = world.panels.at(world.inPanels.at(slider).panel).parent;
    CHECK(slider == world.panelExpect, "a report from panel slider %d, want one from %d", slider,
          world.panelExpect);
    CHECK(fake::state().current == parent, "panel slider %d reported with %d current, want %d",
          slider, fake::state().current, parent);
    const Slider* s = record(slider);
    CHECK(s != nullptr && s->value == value && value >= s->min && value <= s->max,
          "panel slider %d reported %.9g", slider, static_cast<double>(value));
}

// Any of the panel's sliders may end an edit, even while another is pressed.
void panelDone(int slider, float value, void*) {
    CHECK(inPanel(slider), "a done notice from %d, which is no panel slider", slider);
    const int parent = world.panels.at(world.inPanels.at(slider).panel).parent;
    CHECK(fake::state().current == parent, "panel slider %d done with %d current, want %d", slider,
          fake::state().current, parent);
    // One being destroyed is no slider by its notice.
    CHECK(record(slider) == nullptr || record(slider)->value == value,
          "panel slider %d done with %.9g", slider, static_cast<double>(value));
}

void forgetPanelSlider(int id) {
    PanelModel& p = world.panels.at(world.inPanels.at(id).panel);
    p.sliders.erase(std::remove(p.sliders.begin(), p.sliders.end(), id), p.sliders.end());
    world.inPanels.erase(id);
    world.panelDead.push_back(id);
}

// `ending`: destroyed through the toolkit, its window waiting for a later turn.
void forgetPanel(int panel, bool ending) {
    if (!isPanel(panel)) return;
    while (!world.panels.at(panel).sliders.empty())
        forgetPanelSlider(world.panels.at(panel).sliders.back());
    world.panels.erase(panel);
    world.dead.push_back(panel);
    if (ending) world.ending.insert(panel);
}

// Every panel and panel slider the model knows has its record, where its
// placement puts it, and nothing else has one.
void checkPanels() {
    std::size_t hosts = 0;
    for (const wexo::Host* h = wexo::hostList; h != nullptr; h = h->next) {
        if (!h->panel) continue;
        ++hosts;
        CHECK(isPanel(h->window), "a panel record for %d, which is no panel", h->window);
        CHECK(fake::exists(h->window), "panel %d's window is gone, its record kept", h->window);
        const fake::Window& w = fake::window(h->window);
        CHECK(w.parent == world.panels.at(h->window).parent && w.parent == h->parent,
              "panel %d in %d", h->window, w.parent);
        CHECK(w.display == wexo::_wexoHostDisplay && w.mouse == wexo::_wexoHostMouse &&
                  w.close == wexo::_wexoHostClosed && w.passive == wexo::_wexoHostPassive,
              "panel %d lacks a handler", h->window);
        const auto forwarding = world.forwards.find(h->parent);
        const Forwarding f = forwarding == world.forwards.end() ? Forwarding{} : forwarding->second;
        CHECK((f.special == 0 || w.special != nullptr) &&
                  (f.keyboard == 0 || w.keyboard != nullptr) &&
                  (f.specialUp == 0 || w.specialUp != nullptr) &&
                  (f.keyboardUp == 0 || w.keyboardUp != nullptr),
              "panel %d does not forward its parent's keys", h->window);
    }
    CHECK(hosts == world.panels.size(), "%zu panel records for %zu panels", hosts,
          world.panels.size());
    settleScrolls();
    for (const wexo::Host* h = wexo::hostList; h != nullptr; h = h->next) {
        if (!h->panel) continue;
        const PanelModel& p = world.panels.at(h->window);
        int x = -1, y = -1, w = -1, ht = -1;
        CHECK(wexoPanelScroll(h->window, &x, &y) == 0 && x == p.scrollX && y == p.scrollY,
              "panel %d scrolled to %d,%d, want %d,%d", h->window, x, y, p.scrollX, p.scrollY);
        CHECK(wexoPanelContent(h->window, &w, &ht) == 0 && w == contentWidth(h->window) &&
                  ht == contentHeight(h->window),
              "panel %d's content %dx%d, want %dx%d", h->window, w, ht, contentWidth(h->window),
              contentHeight(h->window));
        CHECK((wexo::_wexoShownBar(h) != nullptr) == barShows(h->window),
              "panel %d's scroll slider shown %d", h->window, wexo::_wexoShownBar(h) != nullptr);
    }
    std::size_t records = 0;
    for (const Slider* s = wexo::sliderList; s != nullptr; s = s->next) {
        if (!s->host->panel) continue;
        ++records;
        CHECK(inPanel(s->id), "a record for %d, which is no panel slider", s->id);
        const PanelSliderModel& m = world.inPanels.at(s->id);
        CHECK(s->host->window == m.panel, "panel slider %d in %d, want %d", s->id, s->host->window,
              m.panel);
        const wexo::Rect r = panelRect(m);
        CHECK(s->rect.x == r.x && s->rect.y == r.y && s->rect.width == r.width &&
                  s->rect.height == r.height,
              "panel slider %d at %d,%d %dx%d, its placement puts it at %d,%d %dx%d", s->id,
              s->rect.x, s->rect.y, s->rect.width, s->rect.height, r.x, r.y, r.width, r.height);
        CHECK(s->length == (m.vertical ? r.height : r.width), "panel slider %d length %d", s->id,
              s->length);
        CHECK(s->value >= s->min && s->value <= s->max, "panel slider %d holds %.9g", s->id,
              static_cast<double>(s->value));
        CHECK(!hasTravel(s) || (s->knob >= kLow && s->knob <= s->length - kHighMargin),
              "panel slider %d's knob at %d", s->id, s->knob);
        CHECK(!s->highlighted || hasTravel(s), "panel slider %d lit with no travel", s->id);
        const int given[4] = {m.x, m.y, m.width, m.height};
        checkWhere(s->id, given, r, m.panel);
    }
    CHECK(records == world.inPanels.size(), "%zu records for %zu panel sliders", records,
          world.inPanels.size());
    for (const int id : world.panelDead)
        CHECK(wexoIsSlider(id) == 0, "wexoIsSlider(%d) of a gone panel slider", id);
    for (const auto& [panel, p] : world.panels)
        CHECK(wexoIsSlider(panel) == 0, "wexoIsSlider(%d) is 1 for a panel", panel);
    // The pointer's state names live records only.
    auto live = [](const Slider* s) {
        for (const Slider* r = wexo::sliderList; r != nullptr; r = r->next)
            if (r == s) return true;
        return s == nullptr;
    };
    CHECK(live(wexo::interaction.grabSlider) && live(wexo::interaction.pointerSlider),
          "the pointer's state names a record gone");
}

int pickPanel(Bytes& in) {
    const std::uint8_t k = in.u8();
    std::vector<int> panels;
    for (const auto& entry : world.panels) panels.push_back(entry.first);
    switch (k % 8) {
        case 0:
            if (!world.dead.empty()) return world.dead[(k >> 3) % world.dead.size()];
            break;
        case 1:
            return pickId(in);
        default:
            break;
    }
    return panels.empty() ? 0 : panels[(k >> 3) % panels.size()];
}

// A live panel slider mostly, else a gone one, a panel or another id.
int pickPanelSlider(Bytes& in) {
    const std::uint8_t k = in.u8();
    std::vector<int> ids;
    for (const auto& entry : world.inPanels) ids.push_back(entry.first);
    switch (k % 8) {
        case 0:
            if (!world.panelDead.empty()) return world.panelDead[(k >> 3) % world.panelDead.size()];
            break;
        case 1:
            return pickPanel(in);
        case 2:
            return kFirstPanelSlider + (k >> 3) - 2;
        case 3:
            return pickId(in);
        default:
            break;
    }
    return ids.empty() ? 0 : ids[(k >> 3) % ids.size()];
}

void createPanel(Bytes& in) {
    const std::uint8_t which = in.u8();
    int parent = world.parents[which % world.parents.size()];
    if ((which & 0xc0) == 0x80) parent = pickPanel(in);
    if ((which & 0xc0) == 0xc0) parent = pickId(in);
    const int x = in.coord(), y = in.coord(), width = in.coord(), height = in.coord();
    const bool failing = in.u8() % 16 == 0;
    if (world.panels.size() >= kMaxPanels) return;
    trace("wexoCreatePanel(%d, %d, %d, %d, %d)%s", parent, x, y, width, height,
          failing ? " failing" : "");
    const int expected = fake::state().nextWindow;
    const int before = fake::state().current;
    const auto values = valuesNow();
    if (failing) wexo::allocateRecord = failOnce;
    const int id = wexoCreatePanel(parent, x, y, width, height);
    wexo::allocateRecord = std::calloc;
    checkNoReports("a panel's creation");
    checkValuesKept(values, "a panel's creation");
    const bool top =
        std::find(world.parents.begin(), world.parents.end(), parent) != world.parents.end();
    if (!top || failing) {
        // Placing by the far edges asks a parent gone for its size first.
        if (!fake::exists(parent)) fake::state().warnings.clear();
        CHECK(id == 0, "wexoCreatePanel(%d) gave %d", parent, id);
        CHECK(fake::state().nextWindow == expected, "a refused panel made a window");
        checkKept(before, "a refused panel");
        return;
    }
    CHECK(id == expected, "wexoCreatePanel gave %d, made %d", id, expected);
    checkCurrent(id, "a panel's creation");
    checkTouched({id}, "a panel's creation");
    PanelModel& p = world.panels[id];
    p.parent = parent;
    p.x = x;
    p.y = y;
    p.width = width;
    p.height = height;
    if (x < 0 || y < 0 || width < 0 || height < 0) {
        p.parentWidth = fake::window(parent).width;
        p.parentHeight = fake::window(parent).height;
    }
}

void createPanelSlider(Bytes& in) {
    const int panel = pickPanel(in);
    const bool vertical = in.u8() & 1;
    const int x = in.coord(), y = in.coord(), width = in.coord(), height = in.coord();
    const float value = in.value();
    const bool failing = in.u8() % 16 == 0;
    if (world.inPanels.size() >= kMaxPanelSliders) return;
    // A slider in a live window is the window steps' to make; one on its way
    // out is refused here.
    if (!isPanel(panel) && fake::exists(panel) && world.ending.count(panel) == 0) return;
    trace("%s slider in panel %d at %d,%d size %d,%d%s", vertical ? "vertical" : "horizontal",
          panel, x, y, width, height, failing ? " failing" : "");
    const int before = fake::state().current;
    const std::size_t windows = fake::state().windows.size();
    const auto values = valuesNow();
    if (failing) wexo::allocateRecord = failOnce;
    const int id = vertical ? wexoVerticalSlider(panel, x, y, width, height, value, nullptr)
                            : wexoHorizontalSlider(panel, x, y, width, height, value, nullptr);
    wexo::allocateRecord = std::calloc;
    checkNoReports("a panel slider's creation");
    checkValuesKept(values, "a panel slider's creation");
    if (!isPanel(panel) || failing) {
        // Placing by the far edges asks a window gone for its size first.
        if (!fake::exists(panel) && panel < kFirstPanelSlider) fake::state().warnings.clear();
        CHECK(id == 0, "a slider in %d, which is no panel, gave %d", panel, id);
        CHECK(fake::state().windows.size() == windows, "a refused slider made a window");
        checkKept(before, "a refused panel slider");
        return;
    }
    CHECK(id >= kFirstPanelSlider && world.panelIds.insert(id).second,
          "a panel slider's id %d is a window's or was given before", id);
    CHECK(!fake::exists(id) && fake::state().windows.size() == windows,
          "a panel slider made a window");
    checkKept(before, "a panel slider's creation");
    checkTouched({panel}, "a panel slider's creation");
    world.inPanels[id] = PanelSliderModel{panel, vertical, x, y, width, height};
    world.born[id] = ++world.births;
    world.panels.at(panel).sliders.push_back(id);
    CHECK(record(id) != nullptr && !std::isnan(record(id)->value), "panel slider %d's value", id);
    wexoSetSliderCallback(id, panelClient, nullptr);
    wexoSetSliderDoneCallback(id, panelDone, nullptr);
    fake::clearCalls();
}

// A point of the panel: anywhere, or on or beside one of its sliders' knobs.
void panelPoint(Bytes& in, int panel, int* x, int* y) {
    const std::uint8_t mode = in.u8();
    const PanelModel& p = world.panels.at(panel);
    const std::vector<int>& sliders = p.sliders;
    if (mode % 4 == 0 || sliders.empty()) {
        *x = in.coord();
        *y = in.coord();
        return;
    }
    // On the scroll slider: its knob, or beside it.
    if (mode % 16 == 3 && barShows(panel)) {
        const fake::Window& w = fake::window(panel);
        *x = w.width - 1 - in.u8() % 16;
        *y = in.u8() % 2 ? kHighMargin + in.u8() % 8 : in.coord();
        return;
    }
    const int id = sliders[(mode >> 2) % sliders.size()];
    const Slider* s = record(id);
    const int across = static_cast<int>(in.u8() % 26) - 1;
    const long long along = s->knob + static_cast<std::int8_t>(in.u8()) / (mode % 4 == 1 ? 1 : 8);
    // The window's pixels, the content as scrolled.
    const long long left = 0LL + s->rect.x - p.scrollX;
    const long long top = 0LL + s->rect.y - p.scrollY;
    if (s->vertical) {
        *x = saturate(left + across);
        *y = saturate(top + s->rect.height - along);
    } else {
        *x = saturate(left + along);
        *y = saturate(top + across);
    }
}

// A panel placed anew is laid out against its parent's size, learnt if it
// never was; the placement it has lays out nothing.
int placePanel(int panel, int x, int y, int w, int h) {
    PanelModel& p = world.panels.at(panel);
    const bool same = p.x == x && p.y == y && p.width == w && p.height == h;
    if (!same && (p.parentWidth < 0 || p.parentHeight < 0))
        learnParentSize(panel, p.parent, &p.parentWidth, &p.parentHeight);
    const std::size_t from = fake::state().calls.size();
    const int result = wexoPlacePanel(panel, x, y, w, h);
    for (std::size_t c = from; same && c < fake::state().calls.size(); c++)
        CHECK(!touches(fake::state().calls[c].name), "wexoPlacePanel(%d) as it is called %s", panel,
              fake::state().calls[c].name.c_str());
    p.x = x;
    p.y = y;
    p.width = w;
    p.height = h;
    return result;
}

// Panels are modelled lightly: the record of the key's press is the toolkit's,
// kept in the model only for a slider window.
void syncTaken(bool ascii, int key) {
    const int window =
        ascii ? wexo::interaction.takenCharacters[key] : wexo::interaction.takenSpecials[key];
    auto& taken = ascii ? world.takenCharacters : world.taken;
    if (window != 0 && isSlider(window)) {
        taken[key] = window;
    } else {
        taken.erase(key);
    }
}

// The user's key, over a window: a press of a key held already is an
// auto-repeat, its release at once followed by the press.
void pressSpecial(int window, int k, int x, int y, int modifiers = 0) {
    if (keyDown(window, false, k)) {
        keyUp(window, k, x, y);
        checkEveryStep();
        reports.clear();
        forwarded.clear();
        fake::clearCalls();
    }
    userKey(window, k, x, y, modifiers);
}

void pressCharacter(int window, unsigned char k, int x, int y) {
    if (keyDown(window, true, k)) {
        asciiKeyUp(window, k, x, y);
        checkEveryStep();
        reports.clear();
        forwarded.clear();
        fake::clearCalls();
    }
    asciiKey(window, k, x, y);
}

void releaseSpecial(int window, int k, int x, int y) {
    keyUpAt(window, false, k);
    keyUp(window, k, x, y);
}

void releaseCharacter(int window, unsigned char k, int x, int y) {
    keyUpAt(window, true, k);
    asciiKeyUp(window, k, x, y);
}

// The program's key repeat settings, and an auto-repeat as freeglut delivers
// it: none where the window ignores repeats or they are off.
void repeatStep(Bytes& in, const int* keys, std::size_t count) {
    const std::uint8_t b = in.u8();
    switch (b % 4) {
        case 0: {
            const int parent = world.parents[in.u8() % world.parents.size()];
            const bool on = (b & 0x10) != 0;
            trace("glutIgnoreKeyRepeat(%d) on %d", on, parent);
            glutSetWindow(parent);
            glutIgnoreKeyRepeat(on ? 1 : 0);
            if (on) {
                world.ignoring.insert(parent);
            } else {
                world.ignoring.erase(parent);
            }
            return;
        }
        case 1:
            trace("glutSetKeyRepeat(%s)", (b & 0x10) != 0 ? "off" : "on");
            glutSetKeyRepeat((b & 0x10) != 0 ? GLUT_KEY_REPEAT_OFF : GLUT_KEY_REPEAT_ON);
            return;
        default:
            break;
    }
    const int window = pickWindow(in);
    const bool ascii = (b & 0x20) != 0;
    const int k = ascii ? in.u8() : keys[in.u8() % count];
    int x, y;
    pointerFor(in, window, &x, &y);
    if (fake::state().keyRepeat == GLUT_KEY_REPEAT_OFF || fake::window(window).ignoreKeyRepeat) {
        trace("key %d's repeat over %d, dropped by freeglut", k, window);
        return;
    }
    trace("key %d's repeat over %d", k, window);
    keyDown(window, ascii, k);
    if (ascii) {
        asciiKeyUp(window, static_cast<unsigned char>(k), x, y);
    } else {
        keyUp(window, k, x, y);
    }
    checkEveryStep();
    if (!fake::exists(window)) return;
    reports.clear();
    forwarded.clear();
    fake::clearCalls();
    if (ascii) {
        asciiKey(window, static_cast<unsigned char>(k), x, y);
    } else {
        userKey(window, k, x, y);
    }
}

// At the end the user lets go of every key still down, where the last key
// went, or over its parent if that window went; then, the toolkit's releases
// sent, no key the program heard pressed is held for it.
void everyKeyLetGo() {
    const std::set<std::pair<bool, int>> down = world.down;
    for (const auto& [ascii, key] : down) {
        int window = world.keyWindow;
        if (!fake::exists(window)) window = world.keyParent;
        if (!fake::exists(window)) return;
        reports.clear();
        wants.clear();
        forwarded.clear();
        fake::clearCalls();
        trace("the user lets go of key %d over %d", key, window);
        if (isPanel(window)) {
            world.down.erase({ascii, key});
            if (ascii) {
                fake::deliverKeyboardUp(window, static_cast<unsigned char>(key), 1, 1);
            } else {
                fake::deliverSpecialUp(window, key, 1, 1);
            }
            unheardRelease(window, ascii, key);
        } else if (ascii) {
            releaseCharacter(window, static_cast<unsigned char>(key), 1, 1);
        } else {
            releaseSpecial(window, key, 1, 1);
        }
        checkEveryStep();
    }
    reports.clear();
    wants.clear();
    forwarded.clear();
    fake::clearCalls();
    advance(100);
    for (const auto& [k, window] : world.programHeld) {
        CHECK(!fake::exists(window), "the program heard key %d%s pressed over %d and never let go",
              k.second, k.first ? " (ASCII)" : "", window);
    }
}

// Something the program does to a panel in the middle of a gesture.
void panelInterrupt(Bytes& in, int panel, int grab, bool held) {
    const std::uint8_t what = in.u8();
    world.panelExpect = 0;
    const std::vector<int>& sliders = world.panels.at(panel).sliders;
    const int some = sliders.empty() ? 0 : sliders[(what >> 3) % sliders.size()];
    switch (what % 8) {
        case 0:
            trace("  wexoDestroyPanel(%d)", panel);
            CHECK(wexoDestroyPanel(panel) == 0, "wexoDestroyPanel(%d) refused", panel);
            forgetPanel(panel, true);
            break;
        case 1:
            // Named twice in a turn, or inside a window named, it would be
            // the program's own double free.
            if (closingOrWithin(panel)) break;
            trace("  glutDestroyWindow(%d)", panel);
            glutDestroyWindow(panel);
            // The turn ends with it: freeglut closes it, and its sliders go.
            turnEnds();
            break;
        case 2:
        case 3: {
            const int id = what % 8 == 2 ? grab : some;
            if (!inPanel(id)) break;
            trace("  wexoDestroySlider(%d)", id);
            CHECK(wexoDestroySlider(id) == 0, "wexoDestroySlider(%d) refused", id);
            forgetPanelSlider(id);
            break;
        }
        case 4:
            if (some != 0) wexoSetSliderEnabled(some, what & 0x80 ? 1 : 0);
            break;
        case 5:
            if (what & 0x80) {
                // A scroll amid a drag or a press changes no value.
                const int x = in.coord(), y = in.coord();
                const auto values = valuesNow();
                trace("  wexoScrollPanel(%d, %d, %d)", panel, x, y);
                CHECK(wexoScrollPanel(panel, x, y) == 0, "wexoScrollPanel(%d) refused", panel);
                world.panels.at(panel).scrollX = x;
                world.panels.at(panel).scrollY = y;
                settleScroll(panel);
                checkValuesKept(values, "a scroll amid a gesture");
            } else if (some != 0) {
                wexoSetSliderValue(some, in.value());
            }
            break;
        case 6: {
            const int x = in.coord(), y = in.coord(), w = in.coord(), h = in.coord();
            if (what & 0x80) {
                placePanel(panel, x, y, w, h);
            } else if (some != 0) {
                wexoPlaceSlider(some, x, y, w, h);
                world.inPanels.at(some) =
                    PanelSliderModel{panel, world.inPanels.at(some).vertical, x, y, w, h};
            }
            break;
        }
        default:
            if (some != 0) {
                trace("  keys, wheel and steps of %d", some);
                wexoSetSliderKeys(some, what & 0x40 ? 1 : 0);
                // A wheel button held as a button is let go as one.
                if (!held) wexoSetSliderWheel(some, what & 0x80 ? 1 : 0);
                wexoSetSliderSteps(some, (what >> 3) % 4 == 0 ? 0 : (what >> 3) % 7 + 2);
            }
            break;
    }
}

// A user's gesture over a panel: presses, drags, hover, keys and time, with
// the program's own calls between, ending with every button let go and the
// pointer gone. Only while the slider windows are idle, so that nothing of
// theirs is due meanwhile.
void panelGesture(Bytes& in) {
    const int panel = pickPanel(in);
    const int events = 1 + in.u8() % 12;
    if (!isPanel(panel) || world.dragging != 0 || world.repeating != 0 ||
        world.pointer.slider != 0 || world.key.slider != 0)
        return;
    trace("gesture over panel %d", panel);
    // The pointer comes from the slider window it was over, if any.
    const int parent = world.panels.at(panel).parent;
    // Held releases are followed over slider windows only.
    if (world.held.parent != 0 || world.ignoring.count(parent) != 0) return;
    if (world.pointerWindow != 0 && isSlider(world.pointerWindow))
        entry(world.pointerWindow, GLUT_LEFT);
    // And from where the last key went.
    keyAt(panel);
    const unsigned long firstTimer = fake::state().armed;
    const auto before = valuesNow();
    unsigned held = 0;
    int grab = 0;
    auto pressed = [&](int button) {
        return button >= 0 && button < 32 && (held & (1U << button)) != 0;
    };
    for (int k = 0; k < events && isPanel(panel); k++) {
        const std::uint8_t kind = in.u8();
        int x = 0, y = 0;
        panelPoint(in, panel, &x, &y);
        const int button = static_cast<int>(kind >> 4) % 7;
        switch (kind % 8) {
            case 0:
            case 1:
                if (pressed(button)) {
                    world.panelExpect = grab;
                    trace("  release %d at %d,%d", button, x, y);
                    if (inPanel(grab)) notchEvent(record(grab)->wheel != 0, button, GLUT_UP);
                    fake::deliverMouse(panel, button, GLUT_UP, x, y);
                    held &= ~(1U << button);
                } else {
                    int dx = 0, dy = 0;
                    const int under = held != 0 ? grab : topmost(panel, x, y);
                    if (wheelScrolls(panel, under, button, &dx, &dy)) {
                        // A notch that scrolls is a press on nothing, and its
                        // release nothing either: no report, no value moved.
                        world.panelExpect = 0;
                        const auto values = valuesNow();
                        trace("  notch %d at %d,%d scrolls", button, x, y);
                        fake::deliverMouse(panel, button, GLUT_DOWN, x, y);
                        fake::deliverMouse(panel, button, GLUT_UP, x, y);
                        PanelModel& p = world.panels.at(panel);
                        p.scrollX = saturate(0LL + p.scrollX + dx);
                        p.scrollY = saturate(0LL + p.scrollY + dy);
                        settleScroll(panel);
                        checkValuesKept(values, "a notch that scrolls");
                        break;
                    }
                    if (held == 0) grab = topmost(panel, x, y);
                    // A press that reaches a slider closes any entry.
                    if (grab != 0) world.entry = 0;
                    world.panelExpect = grab;
                    trace("  press %d at %d,%d: slider %d", button, x, y, grab);
                    if (inPanel(grab)) notchEvent(record(grab)->wheel != 0, button, GLUT_DOWN);
                    fake::deliverMouseWith(panel, kind & 0x80 ? GLUT_ACTIVE_SHIFT : 0, button,
                                           GLUT_DOWN, x, y);
                    held |= 1U << button;
                }
                break;
            case 2:
            case 3:
                world.panelExpect = held != 0 ? grab : 0;
                trace("  %s to %d,%d", held != 0 ? "drag" : "hover", x, y);
                if (held != 0) {
                    fake::deliverMotion(panel, x, y);
                } else {
                    fake::deliverPassive(panel, x, y);
                }
                break;
            case 4: {
                static constexpr int kPanelKeys[] = {GLUT_KEY_LEFT, GLUT_KEY_RIGHT,
                                                     GLUT_KEY_PAGE_UP, GLUT_KEY_HOME, GLUT_KEY_F1};
                const int key = kPanelKeys[(kind >> 3) % std::size(kPanelKeys)];
                world.panelExpect = topmost(panel, x, y);
                trace("  key %d at %d,%d", key, x, y);
                forwarded.clear();
                // A key held already repeats: its release comes first.
                if (keyDown(panel, false, key)) {
                    fake::deliverSpecialUp(panel, key, x, y);
                    unheardRelease(panel, false, key);
                }
                fake::deliverSpecial(panel, key, x, y);
                if (isPanel(panel) && (kind & 0x40)) {
                    fake::deliverSpecialUp(panel, key, x, y);
                    unheardRelease(panel, false, key);
                    world.down.erase({false, key});
                }
                syncTaken(false, key);
                for (const Forwarded& f : forwarded) {
                    CHECK(f.current == parent, "a panel's key forwarded with %d current",
                          f.current);
                    // A disabled slider uses no key; a release goes on
                    // unless the slider took the press, which the unit
                    // tests follow.
                    CHECK(world.panelExpect == 0 || key == GLUT_KEY_F1 ||
                              !record(world.panelExpect)->keys ||
                              record(world.panelExpect)->disabled || f.handler > 2,
                          "panel slider %d's key forwarded", world.panelExpect);
                }
                break;
            }
            case 5: {
                world.panelExpect = 0;
                forwarded.clear();
                if (keyDown(panel, true, 'q')) {
                    fake::deliverKeyboardUp(panel, 'q', x, y);
                    unheardRelease(panel, true, 'q');
                }
                fake::deliverKeyboard(panel, 'q', x, y);
                syncTaken(true, 'q');
                const fake::Window& w = fake::window(panel);
                for (const Forwarded& f : forwarded)
                    CHECK(f.ascii && f.x == saturate(0LL + x + w.x) &&
                              f.y == saturate(0LL + y + w.y) && f.current == parent,
                          "a panel's ASCII key forwarded at %d,%d", f.x, f.y);
                break;
            }
            case 6: {
                // Time, when every timer pending is the gesture's own.
                const unsigned long ms = in.ms();
                bool own = fake::state().closing.empty();
                for (const fake::Timer& t : fake::state().timers) own &= t.order >= firstTimer;
                if (!own) break;
                world.panelExpect = grab;
                trace("  advance %lu", ms);
                fake::advance(ms);
                break;
            }
            default:
                panelInterrupt(in, panel, grab, held != 0);
                if (!inPanel(grab)) grab = 0;
                break;
        }
        world.panelExpect = 0;
        if (isPanel(panel)) settleScroll(panel);
    }
    if (isPanel(panel)) {
        for (int b = 0; b < 7; b++) {
            if (!pressed(b)) continue;
            world.panelExpect = grab;
            if (inPanel(grab)) notchEvent(record(grab)->wheel != 0, b, GLUT_UP);
            fake::deliverMouse(panel, b, GLUT_UP, 0, 0);
        }
        world.panelExpect = 0;
        fake::deliverEntry(panel, GLUT_LEFT);
        const std::size_t from = fake::state().calls.size();
        fake::deliverDisplay(panel);
        std::size_t swaps = 0;
        for (std::size_t c = from; c < fake::state().calls.size(); c++)
            swaps += fake::state().calls[c].name == "glutSwapBuffers" ? 1 : 0;
        CHECK(swaps == 1, "a panel's frame swapped %zu times", swaps);
    }
    // What the gesture left pending does nothing when it fires; a key's
    // release is armed for an edit over.
    for (const fake::Timer& t : fake::state().timers)
        if (t.order >= firstTimer && t.handler != wexo::_wexoSliderTimer &&
            t.handler != wexo::_wexoDestroyTimer)
            world.releaseTimers.insert(t.order);
    // The pointer is no longer over any slider window.
    world.pointerWindow = 0;
    checkNoReports("a gesture over a panel");
    checkValuesKept(before, "a gesture over a panel");
    CHECK(wexo::interaction.dragSlider == nullptr && wexo::interaction.repeatDirection == 0 &&
              wexo::interaction.pointerEdit.slider == nullptr &&
              wexo::interaction.keyEdit.slider == nullptr,
          "a gesture over a panel left an interaction: drag %p, repeat %d, edits %p %p",
          static_cast<void*>(wexo::interaction.dragSlider), wexo::interaction.repeatDirection,
          static_cast<void*>(wexo::interaction.pointerEdit.slider),
          static_cast<void*>(wexo::interaction.keyEdit.slider));
    glutSetWindow(world.main);
}

// What the program asks of a panel or of a slider in one, with any id.
void panelCall(Bytes& in) {
    const std::uint8_t what = in.u8();
    const int id = what % 2 ? pickPanelSlider(in) : pickPanel(in);
    const float v = in.value();
    const int n = in.coord();
    // The slider windows are the window steps' to judge.
    if (isSlider(id)) return;
    trace("panel call %d on %d", what % 20, id);
    const int before = fake::state().current;
    int current = before;
    const auto values = valuesNow();
    const bool slider = inPanel(id);
    const bool panel = isPanel(id);
    int result = 0;
    int want = 0;
    switch (what % 20) {
        case 16: {
            static constexpr int kFar[] = {INT_MAX, INT_MIN, -INT_MAX, 0};
            const int x = what & 0x40 ? kFar[n & 3] : n;
            const int y = what & 0x80 ? kFar[(n >> 2) & 3] : in.coord();
            result = wexoScrollPanel(id, x, y);
            want = panel ? 0 : -1;
            if (panel) {
                world.panels.at(id).scrollX = x;
                world.panels.at(id).scrollY = y;
                settleScroll(id);
            }
            break;
        }
        case 17: {
            int x = 7, y = 7;
            result = wexoPanelScroll(id, &x, &y);
            want = panel ? 0 : -1;
            CHECK(panel || (x == 7 && y == 7), "wexoPanelScroll(%d) wrote for no panel", id);
            break;
        }
        case 18: {
            int w = 7, h = 7;
            result = wexoPanelContent(id, n & 1 ? nullptr : &w, &h);
            want = panel && !(n & 1) ? 0 : -1;
            CHECK(want == 0 || (w == 7 && h == 7), "wexoPanelContent(%d) wrote for -1", id);
            break;
        }
        case 19:
            result = wexoSetPanelScrollbar(id, n & 1);
            want = panel ? 0 : -1;
            if (panel) {
                world.panels.at(id).scrollbar = (n & 1) != 0;
                settleScroll(id);
            }
            break;
        case 0:
            result = wexoSetPanelColour(id, v, v, 0.5f);
            want = panel && !std::isnan(v) ? 0 : -1;
            break;
        case 2: {
            const int x = in.coord(), y = in.coord(), w = in.coord(), h = in.coord();
            result = panel ? placePanel(id, x, y, w, h) : wexoPlacePanel(id, x, y, w, h);
            want = panel ? 0 : -1;
            break;
        }
        case 4:
            // The panel's window current, its parent takes its place.
            if (panel && before == id) current = world.panels.at(id).parent;
            result = wexoDestroyPanel(id);
            want = panel ? 0 : -1;
            if (panel) forgetPanel(id, true);
            break;
        case 6:
            // Forwarding from other windows is the window steps' to judge.
            if (!panel) return;
            result = wexoForwardKeys(id, kKeyboards[1], kSpecials[1]);
            want = -1;
            break;
        case 1:
            result = wexoSetSliderValue(id, v);
            want = slider && !std::isnan(v) ? 0 : -1;
            if (want == 0)
                CHECK(record(id)->value ==
                              std::clamp(v == 0.0f ? 0.0f : v, record(id)->min, record(id)->max) ||
                          record(id)->steps != 0,
                      "panel slider %d set to %.9g holds %.9g", id, static_cast<double>(v),
                      static_cast<double>(record(id)->value));
            break;
        case 3:
            result = wexoSetSliderSteps(id, n);
            want = slider && (n == 0 || (n >= 2 && n <= 1000000)) ? 0 : -1;
            break;
        case 5:
            result = wexoDestroySlider(id);
            want = slider ? 0 : -1;
            if (slider) forgetPanelSlider(id);
            break;
        case 7: {
            const int x = in.coord(), y = in.coord(), w = in.coord(), h = in.coord();
            result = wexoPlaceSlider(id, x, y, w, h);
            want = slider ? 0 : -1;
            if (slider)
                world.inPanels.at(id) = PanelSliderModel{
                    world.inPanels.at(id).panel, world.inPanels.at(id).vertical, x, y, w, h};
            break;
        }
        case 9:
            result = wexoSetSliderRange(id, v, v + static_cast<float>(n));
            want = slider && std::isfinite(v) && std::isfinite(v + static_cast<float>(n)) &&
                           v < v + static_cast<float>(n) && (!record(id)->logarithmic || v > 0.0f)
                       ? 0
                       : -1;
            break;
        case 11:
            result = wexoSetSliderFormat(id, n % 2 ? "%.1f dB" : "%n");
            want = slider && n % 2 ? 0 : -1;
            break;
        case 13:
            result = wexoIsSlider(id);
            want = slider ? 1 : 0;
            break;
        case 15:
            result = wexoSliderEditing(id);
            want = slider ? 0 : -1;
            break;
        default:
            result = wexoSetSliderEnabled(id, n & 1);
            want = slider ? 0 : -1;
            break;
    }
    CHECK(result == want, "panel call %d on %d gave %d, want %d", what % 20, id, result, want);
    checkNoReports("a panel call");
    checkValuesKept(values, "a panel call");
    checkKept(current, "a panel call");
}

void panelStep(Bytes& in) {
    switch (in.u8() % 8) {
        case 0:
            createPanel(in);
            break;
        case 1:
        case 2:
            createPanelSlider(in);
            break;
        case 3:
        case 4:
        case 5:
            panelGesture(in);
            break;
        default:
            panelCall(in);
            break;
    }
}

// ---- keyboard focus -----------------------------------------------------------

// The parent window whose focus a slider is under; 0 for no slider.
int focusParentOf(int id) {
    if (isSlider(id)) return world.sliders.at(id).parent;
    if (inPanel(id)) return world.panels.at(world.inPanels.at(id).panel).parent;
    return 0;
}

// Enabled, with its keys or typing on; panel sliders are read from their
// records, as the lighter panel model keeps none of it.
bool focusable(int id) {
    if (isSlider(id)) {
        const Model& m = world.sliders.at(id);
        return !m.disabled && (m.keys || m.typing);
    }
    const Slider* s = inPanel(id) ? record(id) : nullptr;
    return s != nullptr && !s->disabled && (s->keys != 0 || s->typing != 0);
}

// The focus moves: an entry open on another slider of the parent closes.
void focusTo(int parent, int id) {
    world.focus[parent] = id;
    if (world.entry != 0 && world.entry != id && focusParentOf(world.entry) == parent)
        world.entry = 0;
}

// A slider destroyed, disabled or made keyless has lost it.
void settleFocus() {
    for (auto& [parent, id] : world.focus) {
        if (id != 0 && (focusParentOf(id) != parent || !focusable(id))) id = 0;
    }
}

void checkFocus(const char* what) {
    settleFocus();
    for (const auto& [parent, id] : world.focus) {
        const int got = wexoFocusedSlider(parent);
        CHECK(got == id, "%s: slider %d focused in %d, want %d", what, got, parent, id);
    }
}

// Where Tab takes the focus: the next focusable slider in creation order, or
// the previous one, wrapping; -1 where none is focusable.
int tabbed(int parent, bool back) {
    std::vector<std::pair<unsigned long, int>> order;
    for (const auto& [id, when] : world.born) {
        if (focusParentOf(id) == parent && focusable(id)) order.push_back({when, id});
    }
    if (order.empty()) return -1;
    std::sort(order.begin(), order.end());
    const int n = static_cast<int>(order.size());
    int at = -1;
    for (int i = 0; i < n; i++) {
        if (order[static_cast<std::size_t>(i)].second == world.focus[parent]) at = i;
    }
    const int next = at < 0 ? (back ? n - 1 : 0) : (at + (back ? n - 1 : 1)) % n;
    return order[static_cast<std::size_t>(next)].second;
}

// The windows of the parent's sliders and panels, live.
std::vector<int> focusHosts(int parent) {
    std::vector<int> hosts;
    for (const auto& [id, m] : world.sliders) {
        if (m.parent == parent) hosts.push_back(id);
    }
    for (const auto& [panel, pm] : world.panels) {
        if (pm.parent == parent) hosts.push_back(panel);
    }
    return hosts;
}

// One of the program's own handlers, on its window: GLUT's modifiers known,
// the window current; the toolkit leaves it current.
template <class Call>
int programHandler(int parent, int modifiers, Call call, const char* what) {
    glutSetWindow(parent);
    fake::State& st = fake::state();
    st.inInputHandler = true;
    st.modifiers = modifiers;
    const int result = call();
    st.inInputHandler = false;
    st.modifiers = 0;
    checkCurrent(parent, what);
    return result;
}

// A key tapped over a host of the parent, or passed through the program's
// handlers; neither it nor its release forwarded.
void focusTap(int parent, int over, unsigned char key, int modifiers, int x, int y, int want) {
    if (over == 0) {
        const int pressed = programHandler(
            parent, modifiers, [&] { return wexoHandleKey(parent, key, x, y); }, "wexoHandleKey");
        CHECK(pressed == want, "wexoHandleKey(%d, %d) gave %d, want %d", parent, key, pressed,
              want);
        const int released = programHandler(
            parent, modifiers, [&] { return wexoHandleKeyUp(parent, key, x, y); },
            "wexoHandleKeyUp");
        CHECK(released == want, "wexoHandleKeyUp(%d, %d) gave %d, want %d", parent, key, released,
              want);
    } else {
        fake::deliverKeyboard(over, key, x, y, modifiers);
        fake::deliverKeyboardUp(over, key, x, y, modifiers);
    }
    CHECK(forwarded.empty(), "key %d with the focus's was forwarded", key);
}

// Every focus function refuses what is no window of the program's, warning
// at most of the one id asked about.
void focusRefusals(int id) {
    const bool window = id > 0 && id < wexo::kFirstPanelSlider && fake::exists(id) && !isPanel(id);
    if (window) return;
    const int current = fake::state().current;
    const auto values = valuesNow();
    trace("focus calls on %d, no window", id);
    const int results[] = {wexoSetFocus(id, 1),
                           wexoHandlePress(id),
                           wexoHandleKey(id, '\t', 0, 0),
                           wexoHandleSpecial(id, GLUT_KEY_LEFT, 0, 0),
                           wexoHandleKeyUp(id, '\t', 0, 0),
                           wexoHandleSpecialUp(id, GLUT_KEY_LEFT, 0, 0)};
    for (const int result : results) CHECK(result == -1, "a focus call on %d gave %d", id, result);
    CHECK(wexoFocusedSlider(id) == 0, "slider %d focused in %d", wexoFocusedSlider(id), id);
    const bool asked = id > 0 && id < wexo::kFirstPanelSlider && !isPanel(id) && id != current;
    CHECK(fake::state().warnings.size() <= (asked ? std::size(results) : 0u),
          "focus calls on %d gave %zu warnings", id, fake::state().warnings.size());
    fake::state().warnings.clear();
    checkNoReports("a refused focus call");
    checkValuesKept(values, "a refused focus call");
    checkKept(current, "a refused focus call");
}

// The user lets go, over one of the parent's slider windows, of a character
// held since before: as without focus, its release is the program's unless
// a slider took its press there, Tab's too, whose press the program heard
// while the focus was off. False where no character is held.
bool letGoOfCharacter(int over, std::uint8_t which, int x, int y) {
    if (over == 0 || !isSlider(over)) return false;
    std::vector<int> held;
    for (const auto& [ascii, key] : world.down) {
        if (ascii) held.push_back(key);
    }
    if (held.empty()) return false;
    const int k = held[which % held.size()];
    trace("the user lets go of ASCII key %d held since before, over %d", k, over);
    releaseCharacter(over, static_cast<unsigned char>(k), x, y);
    return true;
}

// Focus on for one parent for the length of the step, and off at its end, so
// that every other step's keys go by the pointer as modelled: Tab both ways
// over its slider windows and panels and through the program's handlers,
// wexoFocusSlider, Escape, presses on the program's window, keys the focused
// slider uses and those it does not, characters held since before let go,
// and sliders, panels and windows disabled, made keyless and destroyed
// meanwhile.
void focusStep(Bytes& in) {
    focusRefusals(pickAnyId(in));
    const int parent = world.parents[in.u8() % world.parents.size()];
    trace("wexoSetFocus(%d, 1)", parent);
    CHECK(wexoSetFocus(parent, 1) == 0, "wexoSetFocus(%d, 1) refused", parent);
    world.focus[parent] = 0;
    checkFocus("focus turned on");
    const int actions = 1 + in.u8() % 12;
    for (int a = 0; a < actions && fake::exists(parent); a++) {
        reports.clear();
        wants.clear();
        forwarded.clear();
        fake::clearCalls();
        const std::uint8_t what = in.u8();
        const std::vector<int> hosts = focusHosts(parent);
        const int over =
            hosts.empty() || (what & 0x80) != 0 ? 0 : hosts[(what >> 4) % hosts.size()];
        const int x = static_cast<int>(in.u8() % 64);
        const int y = static_cast<int>(in.u8() % 32);
        const int focused = world.focus[parent];
        switch (what % 12) {
            case 0:
            case 1: {
                const bool back = (what & 0x08) != 0;
                const int next = tabbed(parent, back);
                trace("%s over %d: %d", back ? "Shift+Tab" : "Tab", over, next);
                const auto values = valuesNow();
                focusTap(parent, over, '\t', back ? GLUT_ACTIVE_SHIFT : 0, x, y, next < 0 ? 0 : 1);
                if (next > 0) focusTo(parent, next);
                checkNoReports("Tab");
                checkValuesKept(values, "Tab");
                break;
            }
            case 2: {
                const int id = pickAnyId(in);
                const bool takes = world.focus.count(focusParentOf(id)) != 0 && focusable(id);
                trace("wexoFocusSlider(%d)", id);
                const int current = fake::state().current;
                const int result = wexoFocusSlider(id);
                CHECK(result == (takes ? 0 : -1), "wexoFocusSlider(%d) gave %d", id, result);
                if (takes) focusTo(focusParentOf(id), id);
                checkKept(current, "wexoFocusSlider");
                checkNoReports("wexoFocusSlider");
                break;
            }
            case 3: {
                trace("wexoHandlePress(%d)", parent);
                const int result = programHandler(
                    parent, 0, [&] { return wexoHandlePress(parent); }, "wexoHandlePress");
                CHECK(result == (focused != 0 ? 1 : 0), "wexoHandlePress(%d) gave %d", parent,
                      result);
                focusTo(parent, 0);
                checkNoReports("wexoHandlePress");
                break;
            }
            case 4: {
                // Escape is the entry's while one is open on the focused slider.
                if (focused == 0 || world.entry == focused) break;
                trace("Escape over %d", over);
                focusTap(parent, over, 27, 0, x, y, 1);
                focusTo(parent, 0);
                checkNoReports("Escape");
                break;
            }
            case 5: {
                // A key the focused slider does not use, from wherever it was
                // pressed: forwarded from there, or handed back.
                if (focused == 0 || world.entry != 0 || world.taken.count(GLUT_KEY_F1) != 0) break;
                if (over != 0 && !isSlider(over)) break;
                trace("F1 over %d for %d", over, focused);
                const auto values = valuesNow();
                if (over == 0) {
                    const int got = programHandler(
                        parent, 0, [&] { return wexoHandleSpecial(parent, GLUT_KEY_F1, x, y); },
                        "wexoHandleSpecial");
                    const int up = programHandler(
                        parent, 0, [&] { return wexoHandleSpecialUp(parent, GLUT_KEY_F1, x, y); },
                        "wexoHandleSpecialUp");
                    CHECK(got == 0 && up == 0, "F1 through the program's handlers gave %d, %d", got,
                          up);
                    CHECK(forwarded.empty(), "a key handed back was forwarded");
                } else {
                    fake::deliverSpecial(over, GLUT_KEY_F1, x, y);
                    checkForwarded(over, false, GLUT_KEY_F1, x, y, "a key the focus declined");
                    forwarded.clear();
                    fake::deliverSpecialUp(over, GLUT_KEY_F1, x, y);
                    checkForwarded(over, false, GLUT_KEY_F1, x, y, "its release", true);
                }
                checkNoReports("a key the focus declined");
                checkValuesKept(values, "a key the focus declined");
                break;
            }
            case 6: {
                if ((what & 0x20) != 0 && letGoOfCharacter(over, what >> 6, x, y)) break;
                // The focused slider window's own keys, over it: as without
                // focus, the user holding the key until its release, which
                // comes now where no other key edit waits, or later. A key
                // held already would be an auto-repeat, whose release the
                // focus may give to another slider's edit.
                if (focused == 0 || !isSlider(focused)) break;
                static constexpr int kFocusKeys[] = {GLUT_KEY_LEFT, GLUT_KEY_RIGHT, GLUT_KEY_HOME,
                                                     GLUT_KEY_END, GLUT_KEY_PAGE_UP};
                const bool ascii = (what & 0x08) != 0;
                const int k = ascii ? ((what & 0x10) != 0 ? '\r' : '5')
                                    : kFocusKeys[(what >> 4) % std::size(kFocusKeys)];
                if (world.down.count({ascii, k}) != 0) break;
                if (ascii) {
                    pressCharacter(focused, static_cast<unsigned char>(k), x, y);
                } else {
                    pressSpecial(focused, k, x, y);
                }
                if (!isSlider(focused)) break;
                const int held = world.key.slider;
                if ((what & 0x40) == 0 ||
                    (!ascii && held != 0 && held != focused && world.heldKey == k))
                    break;
                reports.clear();
                wants.clear();
                forwarded.clear();
                fake::clearCalls();
                if (ascii) {
                    releaseCharacter(focused, static_cast<unsigned char>(k), x, y);
                } else {
                    releaseSpecial(focused, k, x, y);
                }
                break;
            }
            case 7:
                setEnabled(in);
                break;
            case 8:
                if (what & 0x10) {
                    setKeys(in);
                } else {
                    setTyping(in);
                }
                break;
            case 9: {
                const int id = focused != 0 && (what & 0x10) != 0 ? focused : pickAnyId(in);
                if (!inPanel(id)) {
                    destroySlider(id);
                    break;
                }
                trace("wexoDestroySlider(%d) in a panel", id);
                CHECK(wexoDestroySlider(id) == 0, "wexoDestroySlider(%d) refused", id);
                forgetPanelSlider(id);
                break;
            }
            case 10: {
                if (what & 0x10) {
                    destroyWindow(in);
                    break;
                }
                const int id = pickAnyId(in);
                const bool panel = isPanel(id);
                trace("wexoDestroyPanel(%d)", id);
                CHECK(wexoDestroyPanel(id) == (panel ? 0 : -1), "wexoDestroyPanel(%d)", id);
                if (panel) forgetPanel(id, true);
                fake::state().warnings.clear();
                break;
            }
            default:
                advance(in.ms());
                break;
        }
        checkFocus("a focus step");
    }
    if (!fake::exists(parent)) forgetClosed();
    const bool live = fake::exists(parent);
    trace("wexoSetFocus(%d, 0)", parent);
    const int off = wexoSetFocus(parent, 0);
    fake::state().warnings.clear();
    CHECK(off == (live ? 0 : -1), "wexoSetFocus(%d, 0) gave %d", parent, off);
    if (off == 0) {
        focusTo(parent, 0);
        CHECK(wexoFocusedSlider(parent) == 0, "focus off, slider %d focused",
              wexoFocusedSlider(parent));
    }
    world.focus.erase(parent);
}

void resetAll() {
    // The registry's records are the harness's to free between inputs.
    wexo::_wexoFreeRecords();
    for (wexo::Forward* f = wexo::forwardList; f != nullptr;) {
        wexo::Forward* next = f->next;
        std::free(f);
        f = next;
    }
    wexo::forwardList = nullptr;
    for (wexo::Focus* f = wexo::focusList; f != nullptr;) {
        wexo::Focus* next = f->next;
        std::free(f);
        f = next;
    }
    wexo::focusList = nullptr;
    wexo::interaction = {};
    wexo::allocateRecord = std::calloc;
    fake::reset();
    sceneTime = 0.5f;
    windowWidth = 0;
    windowHeight = 0;
    repaintsPending = 0;
    reports.clear();
    wants.clear();
    forwarded.clear();
    world = World{};
}

void startApp() {
    static char name[] = "tarsel";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    startTarsel(&argc, argv);
    CHECK(wexo::sliderList != nullptr && wexo::sliderList->next == nullptr,
          "the demo made no slider");
    world.main = wexo::sliderList->host->parent;
    world.demoSlider = wexo::sliderList->id;
    wexo::sliderList->callback = appClient;
    world.parents.push_back(world.main);
    // As the demo places it: reaching to 10 px short of its window's right
    // edge, so placed against the window's size then.
    Model m;
    m.parent = world.main;
    m.callback = 1;
    m.x = 10;
    m.y = 0;
    m.width = -10;
    m.height = 20;
    m.parentWidth = fake::window(world.main).width;
    m.parentHeight = fake::window(world.main).height;
    resolve(m);
    world.sliders[wexo::sliderList->id] = m;
    world.born[wexo::sliderList->id] = ++world.births;
    world.tags[wexo::sliderList->id].window = wexo::sliderList->id;
}

void run(Bytes& in) {
    static constexpr int kKeys[] = {
        GLUT_KEY_LEFT,      GLUT_KEY_RIGHT, GLUT_KEY_UP,  GLUT_KEY_DOWN, GLUT_KEY_PAGE_UP,
        GLUT_KEY_PAGE_DOWN, GLUT_KEY_HOME,  GLUT_KEY_END, GLUT_KEY_F1,   GLUT_KEY_INSERT};
    resetAll();
    // As Mesa's GLX does: panels then draw their later frames over the last
    // one, only where sliders changed.
    fake::state().glxExtensions = "GLX_MESA_copy_sub_buffer";
    startApp();
    checkEveryStep();
    for (stepNumber = 0; stepNumber < kMaxSteps && !in.empty(); stepNumber++) {
        reports.clear();
        wants.clear();
        forwarded.clear();
        fake::clearCalls();
        fake::state().warnings.clear();
        switch (in.u8() % 32) {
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
                // Buttons 0 to 6: 3 and 4 the wheel, 5 and 6 sideways.
                const int window = pickWindow(in);
                const std::uint8_t b = in.u8();
                const int button = b % 8 == 0 ? in.coord() : b % 7;
                const int state = in.u8() % 8 == 0 ? in.coord() : in.u8() & 1;
                const int modifiers = ((b & 0x80) != 0 ? GLUT_ACTIVE_SHIFT : 0) |
                                      ((b & 0x40) != 0 ? GLUT_ACTIVE_CTRL : 0);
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
                    w.mouse = wexo::_wexoHostMouse;
                    w.motion = wexo::_wexoHostMotion;
                    w.passive = wexo::_wexoHostPassive;
                    w.special = wexo::_wexoHostSpecial;
                    w.specialUp = wexo::_wexoHostSpecialUp;
                    w.keyboard = wexo::_wexoHostKeyboard;
                    w.entry = wexo::_wexoHostEntry;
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
                const int window = pickWindow(in);
                const int k = kKeys[in.u8() % std::size(kKeys)];
                int x, y;
                pointerFor(in, window, &x, &y);
                pressSpecial(window, k, x, y);
                break;
            }
            case 21:
                setCallbacks(in);
                break;
            case 22: {
                const std::uint8_t what = in.u8();
                switch (what % 8) {
                    case 0:
                        setSteps(in);
                        break;
                    case 1:
                        setEnabled(in);
                        break;
                    case 2:
                        setWheel(in);
                        break;
                    case 4:
                        setIncrements(in);
                        break;
                    case 5:
                        forwardKeyUps(in);
                        break;
                    case 6: {
                        const int window = pickWindow(in);
                        const unsigned char k = in.u8();
                        int x, y;
                        pointerFor(in, window, &x, &y);
                        releaseCharacter(window, k, x, y);
                        break;
                    }
                    case 7: {
                        // A key with Shift, Ctrl or Alt held: the program's.
                        static constexpr int kModifiers[] = {
                            GLUT_ACTIVE_SHIFT, GLUT_ACTIVE_CTRL, GLUT_ACTIVE_ALT,
                            GLUT_ACTIVE_SHIFT | GLUT_ACTIVE_CTRL | GLUT_ACTIVE_ALT};
                        const int window = pickWindow(in);
                        const int k = kKeys[in.u8() % std::size(kKeys)];
                        const int modifiers = kModifiers[in.u8() % std::size(kModifiers)];
                        int x, y;
                        pointerFor(in, window, &x, &y);
                        pressSpecial(window, k, x, y, modifiers);
                        break;
                    }
                    case 3:
                        // Bit 7: the key repeat settings and a repeat; else
                        // bit 6: focus; a plain 3 reads a value.
                        if ((what & 0x80) != 0) {
                            repeatStep(in, kKeys, std::size(kKeys));
                        } else if ((what & 0x40) != 0) {
                            focusStep(in);
                        } else {
                            readValue(in);
                        }
                        break;
                    default:
                        readValue(in);
                        break;
                }
                break;
            }
            case 23: {
                const int window = pickWindow(in);
                const std::uint8_t b = in.u8();
                entry(window, b % 8 == 0 ? in.coord() : (b & 1 ? GLUT_ENTERED : GLUT_LEFT));
                break;
            }
            case 24: {
                const int window = pickWindow(in);
                const int k = kKeys[in.u8() % std::size(kKeys)];
                int x, y;
                pointerFor(in, window, &x, &y);
                releaseSpecial(window, k, x, y);
                break;
            }
            case 25: {
                const int window = pickWindow(in);
                const unsigned char k = in.u8();
                int x, y;
                pointerFor(in, window, &x, &y);
                pressCharacter(window, k, x, y);
                break;
            }
            case 26:
                forwardKeys(in);
                break;
            case 27:
                readEditing(in);
                break;
            case 28:
                placeSlider(in);
                break;
            case 29: {
                // Before glutInit, once: creation and forwarding refuse.
                if (in.u8() & 1) {
                    create(in, true);
                    break;
                }
                const int parent = pickId(in);
                trace("wexoForwardKeys(%d) before glutInit", parent);
                fake::state().initialised = false;
                const int result = wexoForwardKeys(parent, kKeyboards[1], kSpecials[1]);
                fake::state().initialised = true;
                CHECK(result == -1, "wexoForwardKeys(%d) before glutInit gave %d", parent, result);
                for (const fake::Call& call : fake::state().calls)
                    CHECK(call.name == "glutGet" && call.args[0] == GLUT_INIT_STATE,
                          "%s called before glutInit", call.name.c_str());
                break;
            }
            case 30: {
                // A key tapped: pressed, let go, and the moment after its
                // release, or just short of it.
                const int window = pickWindow(in);
                const int k = kKeys[in.u8() % std::size(kKeys)];
                const unsigned long wait = kKeyRelease - 1 + in.u8() % 3;
                int x, y;
                pointerFor(in, window, &x, &y);
                pressSpecial(window, k, x, y);
                checkEveryStep();
                if (!fake::exists(window)) break;
                reports.clear();
                forwarded.clear();
                fake::clearCalls();
                releaseSpecial(window, k, x, y);
                checkEveryStep();
                advance(wait);
                break;
            }
            default: {
                // The range, the mapping and the look, panels, the
                // program's text and typing.
                const std::uint8_t what = in.u8();
                switch (what % 10) {
                    case 0:
                        setRange(in);
                        break;
                    case 8:
                        setText(in);
                        break;
                    case 9:
                        setTyping(in);
                        break;
                    case 1:
                        setLogarithmic(in);
                        break;
                    case 2:
                        setFormat(in);
                        break;
                    case 3:
                        setColour(in);
                        break;
                    case 4:
                        readIsSlider(in);
                        break;
                    case 7:
                        carriedDrag(in);
                        break;
                    default:
                        panelStep(in);
                        break;
                }
                break;
            }
        }
        checkEveryStep();
    }
    everyKeyLetGo();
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
    std::vector<Want>().swap(wants);
    std::vector<Forwarded>().swap(forwarded);
    return 0;
}
