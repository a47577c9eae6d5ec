// SPDX-License-Identifier: MIT
// Reading back what a program set: every getter after every setter, on a
// slider window and on a panel's slider alike; bad input; the sliders a
// window or a panel lists; asking for a slider's text again.
#include <GL/glut.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support.h"

namespace {

// Everything the getters give, as the program would expect it.
struct Settings {
    float min = 0.0f;
    float max = 1.0f;
    float step = 0.0f;
    float page = 0.0f;
    int logarithmic = 0;
    int steps = 0;
    int enabled = 1;
    int keys = 0;
    int wheel = 0;
    int typing = 0;
    int pageToPointer = 0;
    std::string format;
    float colour[3] = {0.475f, 0.3f, 0.3f};
    int placement[4] = {10, 20, 200, 30};
    int rect[4] = {10, 20, 200, 30};
};

// The host's size, and the rectangle of the placement (5, -10, -15, 30) in it.
struct HostSize {
    int width;
    int height;
};
void farPlacement(Settings& s, HostSize host) {
    const int given[4] = {5, -10, -15, 30};
    const int rect[4] = {5, host.height - 39, host.width - 20, 30};
    std::memcpy(s.placement, given, sizeof given);
    std::memcpy(s.rect, rect, sizeof rect);
}

// A float read back as the very one expected, -0 told from 0.
::testing::AssertionResult same(const char* what, float got, float wanted) {
    if (got == wanted && std::signbit(got) == std::signbit(wanted))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << ": " << got << ", wanted " << wanted;
}

// The slider under test lives in the parent window itself (false) or in a
// panel (true), whose placement (50, 60, -50, -40) follows the parent's size.
class Getters : public ToolkitTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        parent = makeParent(600, 480);
        if (inPanel()) panel = wexoCreatePanel(parent, 50, 60, -50, -40);
        id = wexoHorizontalSlider(holder(), 10, 20, 200, 30, 0.5f, nullptr);
        glutSetWindow(parent);
    }

public:
    bool inPanel() const { return GetParam(); }
    int holder() const { return inPanel() ? panel : parent; }
    // The size the slider's placement resolves against, for the parent's.
    HostSize hostFor(int parentWidth, int parentHeight) const {
        if (!inPanel()) return {parentWidth, parentHeight};
        return {parentWidth - 100, parentHeight - 100};
    }

protected:
    // Every getter against the expectation; a getter that fails counts too.
    void expectSettings(const Settings& want, const std::string& what) const {
        SCOPED_TRACE(what);
        float a = NAN;
        float b = NAN;
        ASSERT_EQ(wexoSliderRange(id, &a, &b), 0);
        EXPECT_TRUE(same("min", a, want.min));
        EXPECT_TRUE(same("max", b, want.max));
        ASSERT_EQ(wexoSliderIncrements(id, &a, &b), 0);
        EXPECT_TRUE(same("step", a, want.step));
        EXPECT_TRUE(same("page", b, want.page));
        struct {
            const char* name;
            int (*get)(int, int*);
            int wanted;
        } const flags[] = {
            {"logarithmic", wexoSliderLogarithmic, want.logarithmic},
            {"steps", wexoSliderSteps, want.steps},
            {"enabled", wexoSliderEnabled, want.enabled},
            {"keys", wexoSliderKeys, want.keys},
            {"wheel", wexoSliderWheel, want.wheel},
            {"typing", wexoSliderTyping, want.typing},
            {"page to pointer", wexoSliderPageToPointer, want.pageToPointer},
            {"parent", wexoSliderParent, holder()},
        };
        for (const auto& flag : flags) {
            int got = INT_MIN;
            EXPECT_EQ(flag.get(id, &got), 0) << flag.name;
            EXPECT_EQ(got, flag.wanted) << flag.name;
        }
        float rgb[3] = {NAN, NAN, NAN};
        ASSERT_EQ(wexoSliderColour(id, &rgb[0], &rgb[1], &rgb[2]), 0);
        for (int i = 0; i < 3; i++) EXPECT_TRUE(same("colour", rgb[i], want.colour[i])) << i;
        char format[64];
        std::memset(format, 'x', sizeof format);
        ASSERT_EQ(wexoSliderFormat(id, format, sizeof format), 0);
        EXPECT_EQ(std::string(format), want.format);
        int box[4] = {INT_MIN, INT_MIN, INT_MIN, INT_MIN};
        ASSERT_EQ(wexoSliderPlacement(id, &box[0], &box[1], &box[2], &box[3]), 0);
        EXPECT_EQ(std::vector<int>(box, box + 4),
                  std::vector<int>(want.placement, want.placement + 4))
            << "placement";
        ASSERT_EQ(wexoSliderRect(id, &box[0], &box[1], &box[2], &box[3]), 0);
        EXPECT_EQ(std::vector<int>(box, box + 4), std::vector<int>(want.rect, want.rect + 4))
            << "rect";
    }

    int parent = 0;
    int panel = 0;
    int id = 0;
};

// Each case starts from a new slider, does what a program does, and says
// what of the defaults it changed; every getter is checked each time, so a
// setter that disturbs another's setting shows too.
struct SetterCase {
    const char* name;
    std::function<void(int id, int parent)> set;
    std::function<void(Settings&, const Getters&)> change;
};

std::vector<SetterCase> setterCases() {
    using G = const Getters&;
    return {
        {"Nothing", [](int, int) {}, [](Settings&, G) {}},
        {"Range", [](int s, int) { wexoSetSliderRange(s, -5.0f, 20.0f); },
         [](Settings& w, G) { w.min = -5.0f, w.max = 20.0f; }},
        {"RangeFromMinusZero", [](int s, int) { wexoSetSliderRange(s, -0.0f, 2.0f); },
         [](Settings& w, G) { w.min = 0.0f, w.max = 2.0f; }},
        {"RangeRefused",
         [](int s, int) {
             wexoSetSliderRange(s, 2.0f, 4.0f);
             wexoSetSliderRange(s, 3.0f, 1.0f);
             wexoSetSliderRange(s, 1.0f, INFINITY);
         },
         [](Settings& w, G) { w.min = 2.0f, w.max = 4.0f; }},
        {"Increments", [](int s, int) { wexoSetSliderIncrements(s, 0.1f, 0.25f); },
         [](Settings& w, G) { w.step = 0.1f, w.page = 0.25f; }},
        {"IncrementsRefusedKeepTheOldOnes",
         [](int s, int) {
             wexoSetSliderIncrements(s, 0.1f, 0.25f);
             wexoSetSliderIncrements(s, 0.2f, -1.0f);
         },
         [](Settings& w, G) { w.step = 0.1f, w.page = 0.25f; }},
        {"IncrementsResetByANewRange",
         [](int s, int) {
             wexoSetSliderIncrements(s, 0.1f, 0.25f);
             wexoSetSliderRange(s, 0.0f, 2.0f);
         },
         [](Settings& w, G) { w.max = 2.0f; }},
        {"IncrementsResetByTheSameRangeAgain",
         [](int s, int) {
             wexoSetSliderIncrements(s, 0.1f, 0.25f);
             wexoSetSliderRange(s, 0.0f, 1.0f);
         },
         [](Settings&, G) {}},
        {"IncrementsKeptThroughARefusedRange",
         [](int s, int) {
             wexoSetSliderIncrements(s, 0.1f, 0.25f);
             wexoSetSliderRange(s, 1.0f, 0.0f);
         },
         [](Settings& w, G) { w.step = 0.1f, w.page = 0.25f; }},
        {"Logarithmic",
         [](int s, int) {
             wexoSetSliderRange(s, 1.0f, 1000.0f);
             wexoSetSliderIncrements(s, 2.0f, 10.0f);
             wexoSetSliderLogarithmic(s, 5);
         },
         [](Settings& w, G) { w.min = 1.0f, w.max = 1000.0f, w.logarithmic = 1; }},
        {"LogarithmicRefusedFromZero",
         [](int s, int) {
             wexoSetSliderIncrements(s, 0.1f, 0.25f);
             wexoSetSliderLogarithmic(s, 1);
         },
         [](Settings& w, G) { w.step = 0.1f, w.page = 0.25f; }},
        {"LogarithmicOffAgain",
         [](int s, int) {
             wexoSetSliderRange(s, 1.0f, 1000.0f);
             wexoSetSliderLogarithmic(s, 1);
             wexoSetSliderIncrements(s, 2.0f, 10.0f);
             wexoSetSliderLogarithmic(s, 0);
         },
         [](Settings& w, G) { w.min = 1.0f, w.max = 1000.0f; }},
        {"StepsResetIncrements",
         [](int s, int) {
             wexoSetSliderIncrements(s, 0.1f, 0.25f);
             wexoSetSliderSteps(s, 11);
         },
         [](Settings& w, G) { w.steps = 11; }},
        {"StepsRefusedKeepTheOldCount",
         [](int s, int) {
             wexoSetSliderSteps(s, 5);
             wexoSetSliderSteps(s, 1);
             wexoSetSliderSteps(s, -3);
             wexoSetSliderSteps(s, 1000001);
         },
         [](Settings& w, G) { w.steps = 5; }},
        {"StepsBackToContinuous",
         [](int s, int) {
             wexoSetSliderSteps(s, 5);
             wexoSetSliderSteps(s, 0);
         },
         [](Settings&, G) {}},
        {"Disabled", [](int s, int) { wexoSetSliderEnabled(s, 0); },
         [](Settings& w, G) { w.enabled = 0; }},
        {"EnabledAgain",
         [](int s, int) {
             wexoSetSliderEnabled(s, 0);
             wexoSetSliderEnabled(s, 7);
         },
         [](Settings&, G) {}},
        {"Keys", [](int s, int) { wexoSetSliderKeys(s, 3); }, [](Settings& w, G) { w.keys = 1; }},
        {"Wheel", [](int s, int) { wexoSetSliderWheel(s, -1); },
         [](Settings& w, G) { w.wheel = 1; }},
        {"Typing", [](int s, int) { wexoSetSliderTyping(s, 2); },
         [](Settings& w, G) { w.typing = 1; }},
        {"PageToPointer", [](int s, int) { wexoSetSliderPageToPointer(s, 9); },
         [](Settings& w, G) { w.pageToPointer = 1; }},
        {"SwitchesOffAgain",
         [](int s, int) {
             for (int (*set)(int, int) : {wexoSetSliderKeys, wexoSetSliderWheel,
                                          wexoSetSliderTyping, wexoSetSliderPageToPointer}) {
                 set(s, 1);
                 set(s, 0);
             }
         },
         [](Settings&, G) {}},
        {"Format", [](int s, int) { wexoSetSliderFormat(s, "gain %+.1f dB"); },
         [](Settings& w, G) { w.format = "gain %+.1f dB"; }},
        {"FormatRefusedKeepsTheOldOne",
         [](int s, int) {
             wexoSetSliderFormat(s, "%.0f\u00b0");
             wexoSetSliderFormat(s, "%d");
         },
         [](Settings& w, G) { w.format = "%.0f\u00b0"; }},
        {"FormatRemoved",
         [](int s, int) {
             wexoSetSliderFormat(s, "%g");
             wexoSetSliderFormat(s, nullptr);
         },
         [](Settings&, G) {}},
        {"Placed", [](int s, int) { wexoPlaceSlider(s, 5, -10, -15, 30); },
         [](Settings& w, const Getters& t) { farPlacement(w, t.hostFor(600, 480)); }},
        {"PlacedThenLaidOut",
         [](int s, int parent) {
             wexoPlaceSlider(s, 5, -10, -15, 30);
             wexoReshapeWindow(parent, 500, 400);
         },
         [](Settings& w, const Getters& t) { farPlacement(w, t.hostFor(500, 400)); }},
        {"LaidOutAsCreated", [](int, int parent) { wexoReshapeWindow(parent, 500, 400); },
         [](Settings&, G) {}},
        {"Colour", [](int s, int) { wexoSetSliderColour(s, 0.1f, 0.2f, 0.3f); },
         [](Settings& w, G) { w.colour[0] = 0.1f, w.colour[1] = 0.2f, w.colour[2] = 0.3f; }},
        {"ColourClampedAndARefusalKeepsIt",
         [](int s, int) {
             wexoSetSliderColour(s, -1.0f, 2.0f, 0.5f);
             wexoSetSliderColour(s, NAN, 0.0f, 0.0f);
         },
         [](Settings& w, G) { w.colour[0] = 0.0f, w.colour[1] = 1.0f, w.colour[2] = 0.5f; }},
        {"ColourKeptByDisabling", [](int s, int) { wexoSetSliderEnabled(s, 0); },
         [](Settings& w, G) { w.enabled = 0; }},
        {"WhatHasNoGetterChangesNoneOfThem",
         [](int s, int) {
             wexoSetSliderValue(s, 0.75f);
             wexoSetSliderCallback(s, noted::changed, nullptr);
             wexoSetSliderDoneCallback(s, noted::done, nullptr);
         },
         [](Settings&, G) {}},
    };
}

class GetterAfter : public Getters {};

TEST_P(GetterAfter, EverySetterIsReadBackAndLeavesTheOthersAlone) {
    for (const SetterCase& c : setterCases()) {
        // A new slider each, in the same place.
        wexoDestroySlider(id);
        fake::endTurn();
        fake::advance(2);
        id = wexoHorizontalSlider(holder(), 10, 20, 200, 30, 0.5f, nullptr);
        wexoReshapeWindow(parent, 600, 480);
        glutSetWindow(parent);
        c.set(id, parent);
        Settings want;
        c.change(want, *this);
        expectSettings(want, c.name);
        EXPECT_EQ(glutGetWindow(), parent) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Hosts, GetterAfter, ::testing::Bool(), [](const auto& param) {
    return param.param ? "InPanel" : "SliderWindow";
});

// ---- bad input -------------------------------------------------------------------

// What a getter may write to: filled with marks that no getter writes.
struct Out {
    int ints[4] = {-77, -77, -77, -77};
    float floats[3] = {-77.0f, -77.0f, -77.0f};
    char text[8] = {'m', 'm', 'm', 'm', 'm', 'm', 'm', 'm'};

    bool untouched() const {
        const Out fresh;
        return std::equal(std::begin(ints), std::end(ints), std::begin(fresh.ints)) &&
               std::equal(std::begin(floats), std::end(floats), std::begin(fresh.floats)) &&
               std::equal(std::begin(text), std::end(text), std::begin(fresh.text));
    }
};

// A getter called with one of its result pointers NULL (`nullAt`, or none
// at -1).
struct GetterCase {
    const char* name;
    int pointers;
    int (*call)(int id, int nullAt, Out& out);
};

template <class T>
T* unless(bool isNull, T* p) {
    return isNull ? nullptr : p;
}

int oneInt(int (*get)(int, int*), int id, int nullAt, Out& o) {
    return get(id, unless(nullAt == 0, &o.ints[0]));
}

int twoFloats(int (*get)(int, float*, float*), int id, int nullAt, Out& o) {
    return get(id, unless(nullAt == 0, &o.floats[0]), unless(nullAt == 1, &o.floats[1]));
}

int box(int (*get)(int, int*, int*, int*, int*), int id, int nullAt, Out& o) {
    return get(id, unless(nullAt == 0, &o.ints[0]), unless(nullAt == 1, &o.ints[1]),
               unless(nullAt == 2, &o.ints[2]), unless(nullAt == 3, &o.ints[3]));
}

const GetterCase kGetters[] = {
    {"Range", 2, [](int s, int n, Out& o) { return twoFloats(wexoSliderRange, s, n, o); }},
    {"Increments", 2,
     [](int s, int n, Out& o) { return twoFloats(wexoSliderIncrements, s, n, o); }},
    {"Logarithmic", 1, [](int s, int n, Out& o) { return oneInt(wexoSliderLogarithmic, s, n, o); }},
    {"Steps", 1, [](int s, int n, Out& o) { return oneInt(wexoSliderSteps, s, n, o); }},
    {"Enabled", 1, [](int s, int n, Out& o) { return oneInt(wexoSliderEnabled, s, n, o); }},
    {"Keys", 1, [](int s, int n, Out& o) { return oneInt(wexoSliderKeys, s, n, o); }},
    {"Wheel", 1, [](int s, int n, Out& o) { return oneInt(wexoSliderWheel, s, n, o); }},
    {"Typing", 1, [](int s, int n, Out& o) { return oneInt(wexoSliderTyping, s, n, o); }},
    {"PageToPointer", 1,
     [](int s, int n, Out& o) { return oneInt(wexoSliderPageToPointer, s, n, o); }},
    {"Parent", 1, [](int s, int n, Out& o) { return oneInt(wexoSliderParent, s, n, o); }},
    {"Format", 1,
     [](int s, int n, Out& o) {
         return wexoSliderFormat(s, unless(n == 0, o.text), sizeof o.text);
     }},
    {"Placement", 4, [](int s, int n, Out& o) { return box(wexoSliderPlacement, s, n, o); }},
    {"Rect", 4, [](int s, int n, Out& o) { return box(wexoSliderRect, s, n, o); }},
    {"Colour", 3,
     [](int s, int n, Out& o) {
         return wexoSliderColour(s, unless(n == 0, &o.floats[0]), unless(n == 1, &o.floats[1]),
                                 unless(n == 2, &o.floats[2]));
     }},
};

TEST_F(ToolkitTest, GettersRefuseWhatIsNoSliderAndNullResultsWritingNothing) {
    const int parent = makeParent(600, 480);
    const int panel = wexoCreatePanel(parent, 0, 0, 300, 200);
    const int window = wexoHorizontalSlider(parent, 0, 250, 200, 30, 0.5f, nullptr);
    const int inPanel = wexoHorizontalSlider(panel, 0, 0, 200, 30, 0.5f, nullptr);
    const int goneWindow = wexoHorizontalSlider(parent, 0, 300, 200, 30, 0.5f, nullptr);
    const int gonePanelSlider = wexoHorizontalSlider(panel, 0, 40, 200, 30, 0.5f, nullptr);
    wexoDestroySlider(goneWindow);
    wexoDestroySlider(gonePanelSlider);
    wexoSetSliderFormat(window, "%g");
    wexoSetSliderFormat(inPanel, "%g");
    glutSetWindow(parent);
    const struct {
        const char* name;
        int id;
    } noSliders[] = {{"panel", panel},
                     {"window", parent},
                     {"destroyed slider window", goneWindow},
                     {"destroyed panel slider", gonePanelSlider},
                     {"zero", 0},
                     {"negative", -1},
                     {"unused panel slider id", wexo::kFirstPanelSlider + 1000}};
    for (const GetterCase& g : kGetters) {
        for (const auto& bad : noSliders) {
            Out out;
            EXPECT_EQ(g.call(bad.id, -1, out), -1) << g.name << " of a " << bad.name;
            EXPECT_TRUE(out.untouched()) << g.name << " of a " << bad.name;
        }
        for (const int s : {window, inPanel}) {
            for (int nullAt = 0; nullAt < g.pointers; nullAt++) {
                Out out;
                EXPECT_EQ(g.call(s, nullAt, out), -1) << g.name << ", NULL at " << nullAt;
                EXPECT_TRUE(out.untouched()) << g.name << ", NULL at " << nullAt;
            }
            // The same call with every pointer given does write.
            Out out;
            EXPECT_EQ(g.call(s, -1, out), 0) << g.name;
            EXPECT_FALSE(out.untouched()) << g.name;
        }
    }
    EXPECT_EQ(glutGetWindow(), parent);
}

struct FormatCase {
    const char* name;
    bool nullBuffer;
    int size;
    int result;
    const char* written;  // the buffer after the call, marks included
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FormatBuffer : public ToolkitTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatBuffer, HoldsAtMostSizeLessOneBytesAndANul) {
    const FormatCase& c = GetParam();
    const int parent = makeParent(600, 480);
    const int s = wexoHorizontalSlider(parent, 0, 0, 200, 30, 0.5f, nullptr);
    ASSERT_EQ(wexoSetSliderFormat(s, "gain %+.1f dB"), 0);
    char buffer[24];
    std::memset(buffer, '#', sizeof buffer - 1);
    buffer[sizeof buffer - 1] = '\0';
    EXPECT_EQ(wexoSliderFormat(s, c.nullBuffer ? nullptr : buffer, c.size), c.result);
    // Past the NUL written, the marks show what was left alone.
    std::string seen;
    for (char ch : buffer) seen += ch == '\0' ? '|' : ch;
    EXPECT_EQ(seen, c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FormatBuffer,
    ::testing::Values(FormatCase{"ZeroWritesNothing", false, 0, 0, "#######################|"},
                      FormatCase{"ZeroNeedsNoBuffer", true, 0, 0, "#######################|"},
                      FormatCase{"OneWritesTheNulAlone", false, 1, 0, "|######################|"},
                      FormatCase{"ShortCutsTheFormat", false, 5, 0, "gain|##################|"},
                      FormatCase{"ExactFitsIt", false, 14, 0, "gain %+.1f dB|#########|"},
                      FormatCase{"LargerStopsAtItsEnd", false, 24, 0, "gain %+.1f dB|#########|"},
                      FormatCase{"NegativeIsRefused", false, -1, -1, "#######################|"},
                      FormatCase{"NullWithRoomIsRefused", true, 5, -1, "#######################|"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ToolkitTest, NoFormatReadsBackEmpty) {
    const int parent = makeParent(600, 480);
    const int s = wexoHorizontalSlider(parent, 0, 0, 200, 30, 0.5f, nullptr);
    char buffer[4] = {'#', '#', '#', '#'};
    ASSERT_EQ(wexoSliderFormat(s, buffer, sizeof buffer), 0);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], '#');
}

// ---- the sliders of a window or a panel ---------------------------------------------

class Listing : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        parent = makeParent(600, 480);
        other = makeParent(300, 300);
        // Interleaved, so that an order by kind or by list would show.
        windows.push_back(wexoHorizontalSlider(parent, 0, 300, 200, 30, 0.5f, nullptr));
        panel = wexoCreatePanel(parent, 0, 0, 300, 200);
        inPanel.push_back(wexoHorizontalSlider(panel, 0, 0, 200, 30, 0.5f, nullptr));
        windows.push_back(wexoVerticalSlider(parent, 400, 0, 30, 200, 0.5f, nullptr));
        wexoHorizontalSlider(other, 0, 0, 200, 30, 0.5f, nullptr);
        inPanel.push_back(wexoVerticalSlider(panel, 250, 0, 30, 150, 0.5f, nullptr));
        windows.push_back(wexoHorizontalSlider(parent, 0, 400, 200, 30, 0.5f, nullptr));
        inPanel.push_back(wexoHorizontalSlider(panel, 0, 100, 200, 30, 0.5f, nullptr));
        glutSetWindow(other);
    }

    // The ids written with room for `count`, the rest of the array marked.
    static std::vector<int> listed(int id, int count, int* total) {
        std::vector<int> ids(8, -77);
        *total = wexoSliders(id, ids.data(), count);
        return ids;
    }

    int parent = 0;
    int other = 0;
    int panel = 0;
    std::vector<int> windows;
    std::vector<int> inPanel;
};

TEST_F(Listing, AWindowListsItsSliderWindowsAndAPanelItsSlidersOldestFirst) {
    const struct {
        const char* name;
        int count;
        std::size_t written;
    } rooms[] = {{"room for all", 8, 3},
                 {"exact room", 3, 3},
                 {"room for two", 2, 2},
                 {"room for one", 1, 1},
                 {"no room", 0, 0}};
    for (const auto& room : rooms) {
        for (const auto& [id, want] : {std::pair{parent, windows}, std::pair{panel, inPanel}}) {
            int total = -1;
            const std::vector<int> ids = listed(id, room.count, &total);
            EXPECT_EQ(total, 3) << room.name;
            std::vector<int> expected(want.begin(), want.begin() + long(room.written));
            expected.resize(8, -77);
            EXPECT_EQ(ids, expected) << room.name << (id == panel ? " of the panel" : "");
        }
    }
    EXPECT_EQ(wexoSliders(parent, nullptr, 0), 3);
    // The window current before stays current, also where GLUT was asked.
    EXPECT_EQ(glutGetWindow(), other);
}

TEST_F(Listing, DestroyedSlidersLeaveTheListAndEmptyHoldersListNone) {
    wexoDestroySlider(windows[1]);
    wexoDestroySlider(inPanel[0]);
    int total = -1;
    std::vector<int> want = {windows[0], windows[2]};
    want.resize(8, -77);
    EXPECT_EQ(listed(parent, 8, &total), want);
    EXPECT_EQ(total, 2);
    want = {inPanel[1], inPanel[2]};
    want.resize(8, -77);
    EXPECT_EQ(listed(panel, 8, &total), want);
    EXPECT_EQ(total, 2);
    // A window with none, and a slider window, which holds no slider window.
    const int empty = makeParent(100, 100);
    for (const int holder : {empty, windows[0]}) {
        EXPECT_EQ(listed(holder, 8, &total), std::vector<int>(8, -77));
        EXPECT_EQ(total, 0);
    }
}

TEST_F(Listing, WhatIsNeitherAWindowNorAPanelIsRefusedWritingNothing) {
    const int goneWindow = windows[2];
    wexoDestroySlider(goneWindow);
    const int gonePanel = wexoCreatePanel(parent, 0, 220, 100, 50);
    wexoHorizontalSlider(gonePanel, 0, 0, 60, 20, 0.5f, nullptr);
    wexoDestroyPanel(gonePanel);
    glutSetWindow(other);
    const struct {
        const char* name;
        int id;
        int count;
        bool nullIds;
    } cases[] = {{"a panel's slider", inPanel[0], 8, false},
                 {"a destroyed panel", gonePanel, 8, false},
                 {"a destroyed slider window", goneWindow, 8, false},
                 {"zero", 0, 8, false},
                 {"a negative id", -4, 8, false},
                 {"an id GLUT never gave", 999, 8, false},
                 {"a negative count", parent, -1, false},
                 {"NULL ids with room", panel, 2, true}};
    for (const auto& c : cases) {
        std::vector<int> ids(8, -77);
        EXPECT_EQ(wexoSliders(c.id, c.nullIds ? nullptr : ids.data(), c.count), -1) << c.name;
        EXPECT_EQ(ids, std::vector<int>(8, -77)) << c.name;
        EXPECT_EQ(glutGetWindow(), other) << c.name;
    }
}

TEST_F(ToolkitTest, IsPanelHoldsForALivePanelAlone) {
    const int parent = makeParent(600, 480);
    const int panel = wexoCreatePanel(parent, 0, 0, 300, 200);
    const int inPanel = wexoHorizontalSlider(panel, 0, 0, 200, 30, 0.5f, nullptr);
    const int window = wexoHorizontalSlider(parent, 0, 300, 200, 30, 0.5f, nullptr);
    const int gone = wexoCreatePanel(parent, 0, 220, 100, 50);
    wexoDestroyPanel(gone);
    const struct {
        const char* name;
        int id;
        int is;
    } cases[] = {{"panel", panel, 1},          {"parent window", parent, 0},
                 {"slider window", window, 0}, {"panel's slider", inPanel, 0},
                 {"destroyed panel", gone, 0}, {"zero", 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(wexoIsPanel(c.id), c.is) << c.name;
}

// ---- asking for the text again -------------------------------------------------------

// The program's own state the text shows, and what each call wrote.
std::string unit = "ms";
int asked = 0;
int unitText(int, float value, char* buffer, int size, void*) {
    ++asked;
    return std::snprintf(buffer, static_cast<std::size_t>(size), "%.0f %s", value * 100.0f,
                         unit.c_str());
}

int destroyingText(int slider, float, char* buffer, int size, void*) {
    ++asked;
    if (asked > 1) wexoDestroySlider(slider);
    return std::snprintf(buffer, static_cast<std::size_t>(size), "x");
}

class Refreshing : public Getters {
protected:
    void SetUp() override {
        Getters::SetUp();
        unit = "ms";
        asked = 0;
        other = makeParent(200, 200);
    }

    // The host's window: the slider's own or its panel.
    int host() const { return inPanel() ? panel : id; }

    // The characters the host's next frame draws in white.
    std::string drawnText() const {
        fake::clearCalls();
        fake::deliverDisplay(host());
        std::string out;
        bool white = false;
        for (const fake::Call& c : fake::state().calls) {
            if (c.name == "glRasterPos2i") white = c.args[2] == 1.0;
            if (c.name == "glutBitmapCharacter" && white) out += char(c.args[1]);
        }
        return out;
    }

    int other = 0;
};

TEST_P(Refreshing, AsksTheTextAgainAndDrawsItKeepingTheCurrentWindow) {
    ASSERT_EQ(wexoSetSliderText(id, unitText, nullptr), 0);
    EXPECT_EQ(drawnText(), "50 ms");
    unit = "s";
    // Nothing of the slider changed: without a refresh the old words stay.
    EXPECT_EQ(drawnText(), "50 ms");
    const int before = asked;
    glutSetWindow(other);
    fake::clearRedisplays();
    EXPECT_EQ(wexoRefreshSlider(id), 0);
    EXPECT_EQ(asked, before + 1) << "asked at once, once";
    EXPECT_EQ(glutGetWindow(), other);
    EXPECT_GT(fake::window(host()).redisplays, 0);
    EXPECT_EQ(drawnText(), "50 s");
    EXPECT_EQ(asked, before + 1) << "not asked again by the frame";
}

TEST_P(Refreshing, WithNoTextCallbackItRedrawsAlone) {
    glutSetWindow(other);
    fake::clearRedisplays();
    EXPECT_EQ(wexoRefreshSlider(id), 0);
    EXPECT_EQ(glutGetWindow(), other);
    EXPECT_GT(fake::window(host()).redisplays, 0);
}

TEST_P(Refreshing, ATextCallbackMayDestroyItsSlider) {
    ASSERT_EQ(wexoSetSliderText(id, destroyingText, nullptr), 0);
    glutSetWindow(other);
    EXPECT_EQ(wexoRefreshSlider(id), 0);
    EXPECT_EQ(wexoIsSlider(id), 0);
    EXPECT_EQ(glutGetWindow(), other);
    EXPECT_EQ(wexoRefreshSlider(id), -1);
}

TEST_P(Refreshing, RefusesWhatIsNoSlider) {
    glutSetWindow(other);
    fake::clearCalls();
    for (const int bad : {panel, parent, 0, wexo::kFirstPanelSlider + 1000}) {
        EXPECT_EQ(wexoRefreshSlider(bad), -1) << bad;
    }
    EXPECT_TRUE(fake::calls("glutPostRedisplay").empty());
    EXPECT_EQ(glutGetWindow(), other);
}

INSTANTIATE_TEST_SUITE_P(Hosts, Refreshing, ::testing::Bool(), [](const auto& param) {
    return param.param ? "InPanel" : "SliderWindow";
});

}  // namespace
