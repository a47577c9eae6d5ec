// SPDX-License-Identifier: MIT
// Panels: sliders as rectangles of one window; where the pointer's events
// go, their layout, their ids, the current window, drawing and destroying.
#include <GL/glut.h>

#include <cmath>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support.h"

namespace {

using noted::changed;
using noted::done;
using noted::values;

constexpr int kPanelX = 10;
constexpr int kPanelY = 20;

class Panel : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        parent = makeParent(600, 400);
        panel = wexoCreatePanel(parent, kPanelX, kPanelY, 400, 300);
        glutSetWindow(parent);
    }

    // A horizontal slider in the panel, with both callbacks noted.
    int make(int x, int y, int width, int height, float value = 0.5f) {
        const int s = wexoHorizontalSlider(panel, x, y, width, height, value, nullptr);
        wexoSetSliderCallback(s, changed, nullptr);
        wexoSetSliderDoneCallback(s, done, nullptr);
        return s;
    }

    // The panel's pixel of a point along slider s, at `across` into it.
    static int px(int s, int p) { return record(s)->rect.x + p; }
    static int py(int s, int across = 10) { return record(s)->rect.y + across; }
    static int knob(int s) { return record(s)->knob; }

    void press(int x, int y, int button = GLUT_LEFT_BUTTON) const {
        fake::deliverMouse(panel, button, GLUT_DOWN, x, y);
    }
    void release(int x, int y, int button = GLUT_LEFT_BUTTON) const {
        fake::deliverMouse(panel, button, GLUT_UP, x, y);
    }

    // The ids noted under `name`, in order.
    static std::vector<int> idsOf(const char* name) {
        std::vector<int> out;
        for (const fake::Call& c : fake::calls(name)) out.push_back(int(c.args[0]));
        return out;
    }

    int parent = 0;
    int panel = 0;
};

// ---- the panel and its sliders ----------------------------------------------

TEST_F(Panel, IsAChildWindowPlacedAsASliderAndLeftCurrent) {
    ASSERT_NE(panel, 0);
    EXPECT_EQ(fake::window(panel).parent, parent);
    EXPECT_EQ(fake::window(panel).x, kPanelX);
    EXPECT_EQ(fake::window(panel).width, 400);
    glutSetWindow(parent);
    // From the parent's far edges, as a slider is placed.
    const int other = wexoCreatePanel(parent, -1, 10, 100, -10);
    EXPECT_EQ(fake::state().current, other);
    EXPECT_EQ(fake::window(other).x, 500);
    EXPECT_EQ(fake::window(other).height, 380);
    // Laid out with the parent.
    glutSetWindow(parent);
    fake::window(parent).width = 800;
    wexoReshape(800, 400);
    EXPECT_EQ(fake::window(other).x, 700);
    EXPECT_EQ(fake::state().current, parent);
}

TEST_F(Panel, IsRefusedInAPanelASliderOrNoWindow) {
    const int slider = wexoHorizontalSlider(parent, 0, 350, 200, 20, 0.5f, nullptr);
    const int inPanel = make(0, 0, 100, 20);
    glutSetWindow(parent);
    const std::size_t windows = fake::state().windows.size();
    for (int bad : {panel, slider, inPanel, 999, 0, -5}) {
        EXPECT_EQ(wexoCreatePanel(bad, 0, 0, -1, -1), 0) << bad;
    }
    EXPECT_EQ(fake::state().windows.size(), windows);
    EXPECT_EQ(fake::state().current, parent);
}

TEST_F(Panel, SliderIdsAreNoWindowsUniqueAndNeverGivenTwice) {
    const std::size_t windows = fake::state().windows.size();
    std::set<int> seen;
    for (int round = 0; round < 3; round++) {
        const int a = make(0, 0, 200, 20);
        const int b = make(0, 30, 200, 20);
        EXPECT_EQ(fake::state().current, parent) << "creation leaves the current window";
        for (int id : {a, b}) {
            EXPECT_TRUE(seen.insert(id).second) << id << " given twice";
            EXPECT_FALSE(fake::exists(id));
            EXPECT_EQ(wexoIsSlider(id), 1);
        }
        EXPECT_EQ(wexoDestroySlider(a), 0);
        EXPECT_EQ(wexoDestroySlider(b), 0);
        // Stale: every function refuses it.
        EXPECT_EQ(wexoIsSlider(a), 0);
        EXPECT_EQ(wexoSetSliderValue(a, 0.1f), -1);
        EXPECT_EQ(wexoDestroySlider(a), -1);
    }
    // Windows too come and go between them; a later panel's sliders are new as well.
    const int other = wexoCreatePanel(parent, 0, 0, 50, 50);
    const int c = wexoVerticalSlider(other, 0, 0, 20, 50, 0.5f, nullptr);
    EXPECT_TRUE(seen.insert(c).second);
    EXPECT_EQ(fake::state().windows.size(), windows + 1);
    EXPECT_TRUE(fake::state().warnings.empty());
}

TEST_F(Panel, PanelIdsAndSliderIdsAreNotTakenForOneAnother) {
    const int s = make(0, 0, 200, 20);
    const int window = wexoHorizontalSlider(parent, 0, 350, 200, 20, 0.5f, nullptr);
    glutSetWindow(parent);
    fake::clearCalls();
    // A panel where a slider is expected.
    EXPECT_EQ(wexoIsSlider(panel), 0);
    EXPECT_EQ(wexoSliderValue(panel), -1.0f);
    EXPECT_EQ(wexoSetSliderValue(panel, 0.5f), -1);
    EXPECT_EQ(wexoSetSliderKeys(panel, 1), -1);
    EXPECT_EQ(wexoPlaceSlider(panel, 0, 0, 10, 10), -1);
    EXPECT_EQ(wexoDestroySlider(panel), -1);
    EXPECT_EQ(wexoForwardKeys(panel, nullptr, nullptr), -1);
    // A slider, of either kind, where a panel is expected.
    for (int id : {s, window}) {
        EXPECT_EQ(wexoPlacePanel(id, 0, 0, 10, 10), -1);
        EXPECT_EQ(wexoSetPanelColour(id, 1, 1, 1), -1);
        EXPECT_EQ(wexoDestroyPanel(id), -1);
    }
    // A slider in a panel slider: no window is asked for.
    EXPECT_EQ(wexoHorizontalSlider(s, -1, -1, -1, -1, 0.5f, nullptr), 0);
    EXPECT_TRUE(fake::calls("glutCreateSubWindow").empty());
    EXPECT_TRUE(fake::calls("glutSetWindow").empty());
    EXPECT_TRUE(fake::state().warnings.empty());
    EXPECT_EQ(fake::state().current, parent);
    EXPECT_EQ(wexoSliderValue(s), 0.5f);
}

TEST_F(Panel, ColourIsClampedAndNaNRefused) {
    EXPECT_EQ(wexoSetPanelColour(panel, 2.0f, -1.0f, 0.25f), 0);
    const wexo::Host* host = wexo::_wexoPanelOf(panel);
    EXPECT_EQ(host->colour[0], 1.0f);
    EXPECT_EQ(host->colour[1], 0.0f);
    EXPECT_EQ(host->colour[2], 0.25f);
    EXPECT_EQ(wexoSetPanelColour(panel, NAN, 0.5f, 0.5f), -1);
    EXPECT_EQ(host->colour[0], 1.0f);
    EXPECT_EQ(fake::state().current, parent);
}

// ---- layout ------------------------------------------------------------------

struct LayoutCase {
    const char* name;
    int x, y, width, height;  // in a 400x300 panel
    int rx, ry, rwidth, rheight;
    int grownX, grownWidth;  // in the panel made 480 wide
};

class PanelLayout : public Panel, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PanelLayout, ResolvesAgainstThePanelAsAWindowAgainstItsParent) {
    const LayoutCase& c = GetParam();
    const int s = make(c.x, c.y, c.width, c.height);
    const wexo::Rect& r = record(s)->rect;
    EXPECT_EQ(r.x, c.rx);
    EXPECT_EQ(r.y, c.ry);
    EXPECT_EQ(r.width, c.rwidth);
    EXPECT_EQ(r.height, c.rheight);
    EXPECT_EQ(record(s)->length, c.rwidth);
    // Against the panel's new size whenever it is laid out.
    fake::window(parent).width = 500;
    glutSetWindow(parent);
    wexoPlacePanel(panel, kPanelX, kPanelY, -10, 300);
    EXPECT_EQ(fake::window(panel).width, 480);
    const wexo::Rect& grown = record(s)->rect;
    EXPECT_EQ(grown.x, c.grownX);
    EXPECT_EQ(grown.width, c.grownWidth);
    EXPECT_TRUE(fake::state().errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PanelLayout,
    ::testing::Values(LayoutCase{"AsGiven", 10, 20, 200, 20, 10, 20, 200, 20, 10, 200},
                      LayoutCase{"FromTheFarEdges", -1, -1, 100, 20, 300, 280, 100, 20, 380, 100},
                      LayoutCase{"ToTheFarEdges", 10, 5, -10, -275, 10, 5, 380, 20, 10, 460},
                      // Nothing left keeps a pixel, as a window does.
                      LayoutCase{"NothingLeft", 390, 0, -20, 20, 390, 0, 1, 20, 390, 70},
                      LayoutCase{"Huge", 100000, 0, 100000, 20, 32767, 0, 32767, 20, 32767, 32767},
                      LayoutCase{"HugelyNegative", -100000, 0, 50, 20, -32768, 0, 50, 20, -32768,
                                 50}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Panel, ASliderPlacedAnewKeepsItsValueAndIsDrawnAnew) {
    const int s = make(0, 0, 200, 20, 0.25f);
    fake::clearRedisplays();
    EXPECT_EQ(wexoPlaceSlider(s, 10, 30, -10, 40), 0);
    EXPECT_EQ(record(s)->rect.width, 380);
    EXPECT_EQ(record(s)->rect.height, 40);
    EXPECT_EQ(wexoSliderValue(s), 0.25f);
    EXPECT_EQ(fake::window(panel).redisplays, 1);
    EXPECT_EQ(fake::state().current, parent);
}

// ---- the pointer ---------------------------------------------------------------

TEST_F(Panel, APressGoesToTheTopmostSliderUnderIt) {
    const int below = make(0, 0, 300, 40);
    const int above = make(100, 10, 200, 20);
    fake::clearCalls();
    // Where they overlap, the later one; beside it, the earlier.
    press(150, 15);
    release(150, 15);
    press(50, 30);
    release(50, 30);
    EXPECT_EQ(idsOf("changed"), (std::vector<int>{above, below}));
}

TEST_F(Panel, APressBesideEverySliderIsNothing) {
    const int s = make(0, 0, 300, 20);
    fake::clearCalls();
    press(350, 200);
    release(350, 200);
    EXPECT_TRUE(fake::calls("changed").empty());
    EXPECT_EQ(wexoSliderEditing(s), 0);
    EXPECT_EQ(fake::pendingTimers(), 0u);
    // Dragged from there over a slider, the release is nobody's either.
    press(350, 200);
    fake::deliverMotion(panel, px(s, knob(s)), py(s));
    release(px(s, knob(s)), py(s));
    EXPECT_TRUE(fake::calls("changed").empty());
    EXPECT_TRUE(fake::calls("done").empty());
}

TEST_F(Panel, TheSlidersPressedKeepsThePointerToTheRelease) {
    const int a = make(0, 0, 300, 20);
    const int b = make(0, 40, 300, 20);
    fake::clearCalls();
    press(px(a, knob(a)), py(a));
    // Over the neighbour and outside the panel: still a's drag.
    fake::deliverMotion(panel, px(a, knob(a)) + 40, py(b));
    fake::deliverMotion(panel, px(a, knob(a)) + 60, -300);
    // Another button pressed and let go meanwhile is a's too.
    press(px(b, 5), py(b), GLUT_RIGHT_BUTTON);
    release(px(b, 5), py(b), GLUT_RIGHT_BUTTON);
    release(px(b, 5), py(b));
    const std::vector<int> ids = idsOf("changed");
    ASSERT_FALSE(ids.empty());
    for (int id : ids) EXPECT_EQ(id, a);
    EXPECT_EQ(wexoSliderValue(b), 0.5f);
    EXPECT_EQ(record(b)->highlighted, 0);
    // With every button up, the next press is b's.
    press(px(b, 5), py(b));
    EXPECT_EQ(idsOf("changed").back(), b);
}

TEST_F(Panel, AGrabOnASliderDestroyedMidDragGoesToNobody) {
    const int a = make(0, 0, 300, 20);
    const int b = make(0, 40, 300, 20);
    press(px(a, knob(a)), py(a));
    wexoDestroySlider(a);
    fake::clearCalls();
    fake::deliverMotion(panel, px(b, 10), py(b));
    release(px(b, 10), py(b));
    EXPECT_TRUE(fake::calls("changed").empty());
    EXPECT_EQ(wexoSliderEditing(b), 0);
    EXPECT_EQ(wexoSliderValue(b), 0.5f);
}

TEST_F(Panel, TheLightFollowsThePointerFromRectangleToRectangle) {
    const int a = make(0, 0, 300, 20);
    const int b = make(0, 40, 300, 20);
    fake::clearRedisplays();
    fake::deliverPassive(panel, px(a, knob(a)), py(a));
    EXPECT_EQ(record(a)->highlighted, 1);
    EXPECT_EQ(fake::window(panel).redisplays, 1);
    // Within the knob, no change and no frame.
    fake::deliverPassive(panel, px(a, knob(a)) + 3, py(a));
    EXPECT_EQ(fake::window(panel).redisplays, 1);
    // Straight onto b's knob: a is left.
    fake::deliverPassive(panel, px(b, knob(b)), py(b));
    EXPECT_EQ(record(a)->highlighted, 0);
    EXPECT_EQ(record(b)->highlighted, 1);
    // Beside both, then out of the panel.
    fake::deliverPassive(panel, 350, 200);
    EXPECT_EQ(record(b)->highlighted, 0);
    fake::deliverPassive(panel, px(a, knob(a)), py(a));
    fake::deliverEntry(panel, GLUT_LEFT);
    EXPECT_EQ(record(a)->highlighted, 0);
    EXPECT_EQ(wexo::interaction.pointerSlider, nullptr);
}

TEST_F(Panel, LeavingTheSliderHeldDimsItAsLeavingItsWindow) {
    const int a = make(0, 0, 300, 20);
    press(px(a, knob(a)), py(a));
    ASSERT_EQ(record(a)->highlighted, 1);
    fake::deliverMotion(panel, px(a, knob(a)), py(a) + 30);
    EXPECT_EQ(record(a)->highlighted, 0);
    EXPECT_EQ(wexo::interaction.dragSlider, record(a));
}

TEST_F(Panel, KeysGoToTheSliderUnderThePointerAndBesideThemToTheParent) {
    static std::vector<std::string> heard;
    heard.clear();
    wexoForwardKeys(
        parent,
        [](unsigned char key, int x, int y) {
            std::ostringstream line;
            line << "key " << int(key) << " " << x << "," << y;
            heard.push_back(line.str());
        },
        [](int key, int x, int y) {
            std::ostringstream line;
            line << "special " << key << " " << x << "," << y;
            heard.push_back(line.str());
        });
    const int a = make(0, 0, 300, 20);
    const int b = make(0, 40, 300, 20);
    wexoSetSliderKeys(b, 1);
    fake::clearCalls();
    fake::deliverSpecial(panel, GLUT_KEY_RIGHT, px(b, 5), py(b));
    fake::deliverSpecialUp(panel, GLUT_KEY_RIGHT, px(b, 5), py(b));
    fake::advance(40);
    // a has no keys: forwarded, as is any key beside the sliders and every
    // ASCII key, in the parent's pixels.
    fake::deliverSpecial(panel, GLUT_KEY_RIGHT, px(a, 5), py(a));
    fake::deliverSpecial(panel, GLUT_KEY_LEFT, 350, 200);
    fake::deliverKeyboard(panel, 'r', px(b, 5), py(b));
    EXPECT_EQ(idsOf("changed"), std::vector<int>{b});
    EXPECT_EQ(idsOf("done"), std::vector<int>{b});
    EXPECT_EQ(
        heard,
        (std::vector<std::string>{// GLUT_KEY_RIGHT, then GLUT_KEY_LEFT
                                  "special 102 15,30", "special 100 360,220", "key 114 15,70"}));
    EXPECT_EQ(fake::state().current, parent);
}

TEST_F(Panel, TheWheelPagesTheSliderUnderThePointer) {
    const int a = make(0, 0, 300, 20);
    const int b = make(0, 40, 300, 20);
    wexoSetSliderWheel(a, 1);
    wexoSetSliderWheel(b, 1);
    fake::clearCalls();
    press(px(b, 10), py(b), 3);
    release(px(b, 10), py(b), 3);
    EXPECT_EQ(idsOf("changed"), std::vector<int>{b});
    EXPECT_EQ(idsOf("done"), std::vector<int>{b});
    EXPECT_EQ(wexoSliderValue(a), 0.5f);
}

TEST_F(Panel, ARepeatPagesItsSliderWherePointerAndOthersGo) {
    const int a = make(0, 0, 300, 20);
    make(0, 40, 300, 20);
    press(px(a, knob(a) + 100), py(a));
    fake::deliverMotion(panel, 350, 200);
    fake::advance(600);
    EXPECT_GT(idsOf("changed").size(), 2u);
    for (int id : idsOf("changed")) EXPECT_EQ(id, a);
    release(350, 200);
    EXPECT_EQ(idsOf("done"), std::vector<int>{a});
    EXPECT_EQ(wexoSliderEditing(a), 0);
}

// ---- drawing -------------------------------------------------------------------

// The frame's calls of the kinds that place and clear.
std::vector<std::string> frameOutline(int panel) {
    fake::clearCalls();
    fake::deliverDisplay(panel);
    std::vector<std::string> out;
    for (const fake::Call& c : fake::state().calls) {
        if (c.name != "glScissor" && c.name != "glClear" && c.name != "glClearColor" &&
            c.name != "glutSwapBuffers")
            continue;
        // Colours in hundredths.
        const double scale = c.name == "glClearColor" ? 100 : 1;
        std::ostringstream line;
        line << c.name;
        for (double a : c.args) line << " " << std::lround(a * scale);
        out.push_back(line.str());
    }
    return out;
}

TEST_F(Panel, DrawsItsColourThenEachSliderInCreationOrderInItsBox) {
    wexoSetPanelColour(panel, 0.25f, 0.5f, 1.0f);
    make(0, 0, 300, 40);
    make(100, 10, 200, 20);
    // Wholly outside: not drawn at all.
    make(500, 0, 100, 20);
    glutSetWindow(parent);
    EXPECT_EQ(frameOutline(panel),
              (std::vector<std::string>{
                  "glClearColor 25 50 100 0", "glClear 16384", "glClearColor 0 0 0 0",
                  // bottom-up: 300 - 0 - 40, then 300 - 10 - 20; overlapping, each
                  // is kept to its box
                  "glScissor 0 260 300 40", "glScissor 100 270 200 20", "glutSwapBuffers"}));
    EXPECT_EQ(fake::calls("glutSwapBuffers").at(0).window, panel);
    // freeglut gives the redraw's caller its current window back.
    EXPECT_EQ(fake::state().current, parent);
}

TEST_F(Panel, OneFramePerChangeAndNoneWhenIdle) {
    const int s = make(0, 0, 300, 20);
    fake::clearRedisplays();
    fake::clearCalls();
    wexoSetSliderValue(s, 0.75f);
    EXPECT_EQ(fake::window(panel).redisplays, 1);
    press(px(s, knob(s)), py(s));
    fake::deliverMotion(panel, px(s, knob(s)) + 10, py(s));
    release(px(s, knob(s)), py(s));
    EXPECT_EQ(fake::window(panel).redisplays, 3) << "the press, the drag and nothing more";
    // Off the knob: its light goes, in one frame.
    fake::deliverPassive(panel, 350, 200);
    EXPECT_EQ(fake::window(panel).redisplays, 4);
    // Idle: nothing armed, nothing asked for, however long.
    fake::clearRedisplays();
    fake::advance(10000);
    fake::deliverPassive(panel, 351, 200);
    fake::deliverPassive(panel, px(s, 3), py(s));
    EXPECT_EQ(fake::window(panel).redisplays, 0);
    EXPECT_EQ(fake::pendingTimers(), 0u);
    EXPECT_TRUE(fake::calls("glutTimerFunc").empty());
}

TEST_F(Panel, OfOnePixelWithSlidersOutsideDrawsAndBehaves) {
    wexoPlacePanel(panel, 0, 0, 1, 1);
    const int s = make(0, 0, 300, 20);
    make(5, 5, -10, -10);
    fake::deliverDisplay(panel);
    press(0, 0);
    fake::deliverMotion(panel, 200, 0);
    release(200, 0);
    fake::deliverPassive(panel, 0, 0);
    fake::deliverDisplay(panel);
    EXPECT_EQ(wexoIsSlider(s), 1);
    EXPECT_TRUE(fake::state().errors.empty());
}

// ---- the current window ------------------------------------------------------------

struct CurrentCase {
    const char* name;
    std::function<int(int panel, int slider)> call;
    int result;
};

void PrintTo(const CurrentCase& c, std::ostream* os) { *os << c.name; }

class CurrentWindow : public Panel, public ::testing::WithParamInterface<CurrentCase> {};

TEST_P(CurrentWindow, IsLeftAsItWas) {
    const int s = make(0, 0, 300, 20);
    for (int current : {parent, panel}) {
        glutSetWindow(current);
        EXPECT_EQ(GetParam().call(panel, s), GetParam().result);
        EXPECT_EQ(fake::state().current, current) << "called with " << current << " current";
    }
    EXPECT_TRUE(fake::state().warnings.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CurrentWindow,
    ::testing::Values(
        CurrentCase{"Create",
                    [](int p, int) {
                        return wexoHorizontalSlider(p, 0, 0, 10, 10, 0.5f, nullptr) > 0 ? 0 : -1;
                    },
                    0},
        CurrentCase{"Value", [](int, int s) { return wexoSetSliderValue(s, 0.1f); }, 0},
        CurrentCase{"Steps", [](int, int s) { return wexoSetSliderSteps(s, 5); }, 0},
        CurrentCase{"Range", [](int, int s) { return wexoSetSliderRange(s, 1, 9); }, 0},
        CurrentCase{"Format", [](int, int s) { return wexoSetSliderFormat(s, "%.1f"); }, 0},
        CurrentCase{"Colour", [](int, int s) { return wexoSetSliderColour(s, 1, 0, 0); }, 0},
        CurrentCase{"Keys", [](int, int s) { return wexoSetSliderKeys(s, 1); }, 0},
        CurrentCase{"Enabled", [](int, int s) { return wexoSetSliderEnabled(s, 0); }, 0},
        CurrentCase{"Place", [](int, int s) { return wexoPlaceSlider(s, 5, 5, -5, 20); }, 0},
        CurrentCase{"PlacePanel", [](int p, int) { return wexoPlacePanel(p, 0, 0, -1, -1); }, 0},
        CurrentCase{"PanelColour", [](int p, int) { return wexoSetPanelColour(p, 1, 1, 0); }, 0},
        CurrentCase{"Refresh", [](int, int s) { return wexoRefreshSlider(s); }, 0},
        CurrentCase{"PanelSliders", [](int p, int) { return wexoSliders(p, nullptr, 0); }, 1},
        // Asks GLUT whether the parent is a window.
        CurrentCase{"WindowSliders", [](int, int) { return wexoSliders(1, nullptr, 0); }, 0},
        CurrentCase{"Reshape",
                    [](int, int) {
                        wexoReshapeWindow(1, 640, 480);
                        return 0;
                    },
                    0},
        CurrentCase{"Destroy",
                    [](int p, int) {
                        return wexoDestroySlider(
                            wexoHorizontalSlider(p, 0, 0, 10, 10, 0.5f, nullptr));
                    },
                    0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Panel, ReportsRunWithTheProgramsWindowCurrent) {
    const int s = make(0, 0, 300, 20);
    press(px(s, knob(s) + 50), py(s));
    release(px(s, knob(s)), py(s));
    ASSERT_EQ(fake::calls("changed").size(), 1u);
    ASSERT_EQ(fake::calls("done").size(), 1u);
    EXPECT_EQ(fake::calls("changed")[0].window, parent);
    EXPECT_EQ(fake::calls("done")[0].window, parent);
}

// ---- destroying ------------------------------------------------------------------

TEST_F(Panel, DestroyingASliderEndsItsEditAndRedrawsThePanel) {
    const int s = make(0, 0, 300, 20);
    press(px(s, knob(s) + 50), py(s));
    fake::clearRedisplays();
    fake::clearCalls();
    EXPECT_EQ(wexoDestroySlider(s), 0);
    EXPECT_EQ(values("done").size(), 1u);
    EXPECT_EQ(fake::window(panel).redisplays, 1);
    EXPECT_TRUE(fake::exists(panel));
    EXPECT_TRUE(fake::calls("glutDestroyWindow").empty());
    // Its pending repeat finds nothing.
    fake::advance(1000);
    EXPECT_TRUE(fake::calls("changed").empty());
}

TEST_F(Panel, DestroyingThePanelEndsEveryEditAndForgetsEverySlider) {
    const int a = make(0, 0, 300, 20);
    const int b = make(0, 40, 300, 20);
    wexoSetSliderKeys(b, 1);
    fake::deliverSpecial(panel, GLUT_KEY_RIGHT, px(b, 5), py(b));
    press(px(a, knob(a) + 50), py(a));
    fake::clearCalls();
    glutSetWindow(parent);
    EXPECT_EQ(wexoDestroyPanel(panel), 0);
    std::vector<int> ended = idsOf("done");
    std::sort(ended.begin(), ended.end());
    EXPECT_EQ(ended, (std::vector<int>{a, b}));
    EXPECT_EQ(wexoIsSlider(a), 0);
    EXPECT_EQ(wexoIsSlider(b), 0);
    EXPECT_EQ(wexo::hostList, nullptr);
    EXPECT_EQ(wexo::sliderList, nullptr);
    EXPECT_EQ(fake::state().current, parent);
    EXPECT_EQ(wexoDestroyPanel(panel), -1);
    // Its window goes in a later turn, and every record with it.
    EXPECT_TRUE(fake::calls("glutDestroyWindow").empty());
    fake::advance(1000);
    EXPECT_FALSE(fake::exists(panel));
    EXPECT_TRUE(fake::calls("changed").empty());
    EXPECT_EQ(wexo::endingList, nullptr);
    EXPECT_EQ(wexo::goneList, nullptr);
}

TEST_F(Panel, DestroyedByGlutItForgetsItsSliders) {
    for (bool withParent : {false, true}) {
        if (withParent) panel = wexoCreatePanel(parent, 0, 0, 100, 100);
        const int s = make(0, 0, 300, 20);
        glutDestroyWindow(withParent ? parent : panel);
        // freeglut closes the window at the end of the turn.
        fake::endTurn();
        EXPECT_EQ(wexoIsSlider(s), 0) << withParent;
        EXPECT_EQ(wexoDestroyPanel(panel), -1) << withParent;
        EXPECT_EQ(wexo::hostList, nullptr) << withParent;
    }
}

// The client's answers, from inside a report or done notice.
int victim = 0;
void destroyPanelOnReport(int, float, void*) { wexoDestroyPanel(victim); }
void destroySliderOnReport(int slider, float, void*) { wexoDestroySlider(slider); }

struct FromCallbackCase {
    const char* name;
    bool panel;  // the panel, else the slider itself
    bool done;   // from the done notice, else the report
};

void PrintTo(const FromCallbackCase& c, std::ostream* os) { *os << c.name; }

class FromCallback : public Panel, public ::testing::WithParamInterface<FromCallbackCase> {};

TEST_P(FromCallback, DestroyingIsSafe) {
    const FromCallbackCase& c = GetParam();
    const int s = make(0, 0, 300, 20);
    const int other = make(0, 40, 300, 20);
    victim = panel;
    WexoSliderCallback answer = c.panel ? destroyPanelOnReport : destroySliderOnReport;
    if (c.done) {
        wexoSetSliderDoneCallback(s, answer, nullptr);
    } else {
        wexoSetSliderCallback(s, answer, nullptr);
    }
    wexoSetSliderKeys(s, 1);
    // A page with its repeat, and a key if the slider is still there.
    const int x = px(s, knob(s) + 60);
    const int y = py(s);
    press(x, y);
    fake::advance(600);
    // A window destroyed hears nothing more.
    if (fake::exists(panel)) release(5, y);
    if (wexoIsSlider(s)) {
        fake::deliverSpecial(panel, GLUT_KEY_RIGHT, 5, y);
        fake::advance(100);
    }
    EXPECT_EQ(wexoIsSlider(s), 0);
    EXPECT_EQ(wexoIsSlider(other), c.panel ? 0 : 1);
    fake::advance(1000);
    if (c.panel) {
        // Forgotten at once, its window gone in a later turn.
        EXPECT_EQ(wexoDestroyPanel(panel), -1);
        EXPECT_FALSE(fake::exists(panel));
    } else {
        // The panel goes on with the other slider.
        fake::deliverDisplay(panel);
        fake::deliverPassive(panel, px(other, knob(other)), py(other));
        EXPECT_EQ(record(other)->highlighted, 1);
    }
    EXPECT_TRUE(fake::state().warnings.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, FromCallback,
                         ::testing::Values(FromCallbackCase{"SliderFromReport", false, false},
                                           FromCallbackCase{"SliderFromDone", false, true},
                                           FromCallbackCase{"PanelFromReport", true, false},
                                           FromCallbackCase{"PanelFromDone", true, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Panel, CreatedAndDestroyedInCyclesLeavesNothingBehind) {
    for (int round = 0; round < 2000; round++) {
        const int s = make(round % 300, 0, 100, 20);
        if (round % 3 == 0) press(px(s, 5), py(s));
        wexoDestroySlider(s);
        if (round % 500 == 0) {
            wexoDestroyPanel(panel);
            glutSetWindow(parent);
            panel = wexoCreatePanel(parent, 0, 0, 400, 300);
        }
    }
    EXPECT_EQ(wexo::sliderList, nullptr);
    ASSERT_NE(wexo::hostList, nullptr);
    EXPECT_EQ(wexo::hostList->next, nullptr);
    // The records destroyed are freed in the next turn, the panels' with their windows.
    fake::advance(10);
    EXPECT_EQ(wexo::goneList, nullptr);
    EXPECT_EQ(wexo::endingList, nullptr);
}

}  // namespace
