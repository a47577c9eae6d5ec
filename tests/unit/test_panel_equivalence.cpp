// SPDX-License-Identifier: MIT
// A slider in a panel is a slider window of the same size: the same input
// and calls give the same reports, done notices, values, forwarded keys and
// drawing, moved to where the slider lies.
#include <GL/glut.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support.h"

namespace {

// The slider lies at (30, 40) of a 600x400 parent window, or of a 600x400
// panel at (5, 7) of a larger parent, between two neighbours there.
constexpr int kX = 30;
constexpr int kY = 40;
constexpr int kPanelX = 5;
constexpr int kPanelY = 7;
constexpr int kAcross = 10;  // where events cross the slider

struct World {
    bool panel = false;
    bool vertical = false;
    int parent = 0;
    int host = 0;  // the window its events go to
    int slider = 0;
    int next = 0;   // a panel's neighbour created after it
    int width = 0;  // the slider's size
    int height = 0;
    // From the slider's pixels to its host's, and to its parent's.
    int hostX = 0, hostY = 0;
    int parentX = 0, parentY = 0;
};

World world;
std::vector<std::string> forwarded;

void keyboardForwarded(unsigned char key, int x, int y) {
    std::ostringstream line;
    line << "keyboard " << int(key) << " at " << x - world.parentX << "," << y - world.parentY;
    forwarded.push_back(line.str());
}
void specialForwarded(int key, int x, int y) {
    std::ostringstream line;
    line << "special " << key << " at " << x - world.parentX << "," << y - world.parentY;
    forwarded.push_back(line.str());
}
void keyboardUpForwarded(unsigned char key, int x, int y) {
    std::ostringstream line;
    line << "keyboard up " << int(key) << " at " << x - world.parentX << "," << y - world.parentY;
    forwarded.push_back(line.str());
}
void specialUpForwarded(int key, int x, int y) {
    std::ostringstream line;
    line << "special up " << key << " at " << x - world.parentX << "," << y - world.parentY;
    forwarded.push_back(line.str());
}
const char* const kWaves[] = {"sine", "square", "saw", "noise"};
int waveText(int, float value, char* buffer, int size, void*) {
    return std::snprintf(buffer, static_cast<std::size_t>(size), "%s \u00b0",
                         kWaves[static_cast<int>(std::lround(value * 3.0f))]);
}
void destroyOnDone(int slider, float value, void*) {
    fake::note("done", {double(slider), value});
    wexoDestroySlider(slider);
}

// A step in the slider's own pixels along its axis (bottom-up for a vertical
// one), at kAcross across it.
using Step = std::function<void()>;

int wx(int p) { return world.hostX + (world.vertical ? kAcross : p); }
wexo::Slider* record(int id) { return wexo::_wexoSliderOf(id); }
int wy(int p) {
    return world.hostY + (world.vertical ? record(world.slider)->rect.height - p : kAcross);
}
int knob() { return record(world.slider)->knob; }

Step press(const std::function<int()>& p, int button = GLUT_LEFT_BUTTON, int modifiers = 0) {
    return
        [=] { fake::deliverMouseWith(world.host, modifiers, button, GLUT_DOWN, wx(p()), wy(p())); };
}
Step release(const std::function<int()>& p, int button = GLUT_LEFT_BUTTON) {
    return [=] { fake::deliverMouse(world.host, button, GLUT_UP, wx(p()), wy(p())); };
}
// X tells the window of a press when the pointer leaves it and comes back,
// and a panel sees it from the motion alone.
bool outside = false;
Step motion(const std::function<int()>& p) {
    return [=] {
        const int x = wx(p());
        const int y = wy(p());
        const wexo::Slider* s = record(world.slider);
        const bool out = x < world.hostX || y < world.hostY || x >= world.hostX + s->rect.width ||
                         y >= world.hostY + s->rect.height;
        if (!world.panel && out != outside)
            fake::deliverEntry(world.host, out ? GLUT_LEFT : GLUT_ENTERED);
        outside = out;
        fake::deliverMotion(world.host, x, y);
    };
}
Step hover(const std::function<int()>& p) {
    return [=] { fake::deliverPassive(world.host, wx(p()), wy(p())); };
}
Step special(int key, int modifiers = 0) {
    return [=] { fake::deliverSpecial(world.host, key, wx(5), wy(5), modifiers); };
}
Step specialUp(int key) {
    return [=] { fake::deliverSpecialUp(world.host, key, wx(5), wy(5)); };
}
Step keyboard(unsigned char key) {
    return [=] { fake::deliverKeyboard(world.host, key, wx(5), wy(5)); };
}
Step keyboardUp(unsigned char key) {
    return [=] { fake::deliverKeyboardUp(world.host, key, wx(5), wy(5)); };
}
Step wait(unsigned long ms) {
    return [=] { fake::advance(ms); };
}
Step leave() {
    return [] { fake::deliverEntry(world.host, GLUT_LEFT); };
}
Step call(const std::function<void(int)>& f) {
    return [=] { f(world.slider); };
}
std::function<int()> onKnob(int by = 0) {
    return [=] { return knob() + by; };
}
std::function<int()> at(int p) {
    return [=] { return p; };
}

// The calls of the slider's drawing in a frame of its host, with the frame's
// own setup left out, moved back by (dx, dy) from where the host's projection
// puts the slider. Its clear, a window's glClear or a panel's fill of its
// rectangle, reads as the byte it stores.
std::vector<std::string> drawingOf(const std::vector<fake::Call>& calls, double dx = 0,
                                   double dy = 0) {
    std::vector<std::string> out;
    double clearColour = 0;
    for (std::size_t i = 0; i < calls.size(); i++) {
        const fake::Call& c = calls[i];
        if (c.name == "glutGetWindow" || c.name == "glutSetWindow" || c.name == "glutGet") continue;
        if (c.name == "glClearColor") {
            clearColour = c.args[0];
            continue;
        }
        if (c.name == "glClear") {
            out.push_back("clear " + std::to_string(std::lround(clearColour * 255)));
            continue;
        }
        std::vector<double> args = c.args;
        if (c.name == "glVertex2f" || c.name == "glRasterPos2i" || c.name == "glRectf") {
            args[0] -= dx;
            args[1] -= dy;
        }
        if (c.name == "glRectf") {
            args[2] -= dx;
            args[3] -= dy;
        }
        std::ostringstream line;
        line << c.name;
        for (double a : args) line << " " << a;
        out.push_back(line.str());
    }
    return out;
}

std::vector<double> clearOf(const wexo::Rect& r) {
    const double bottom = 400 - r.y - r.height;
    return {double(r.x), bottom, double(r.x + r.width), bottom + r.height};
}

// The slider's part of its host's frame.
std::vector<std::string> frame() {
    fake::clearCalls();
    fake::deliverDisplay(world.host);
    const std::vector<fake::Call> calls = fake::state().calls;
    fake::clearCalls();
    std::size_t swaps = 0;
    for (const fake::Call& c : calls) swaps += c.name == "glutSwapBuffers" ? 1 : 0;
    EXPECT_EQ(swaps, 1u) << "one frame, one swap";
    if (!world.panel) {
        // Up to the swap; a window drawn in a new size asks for one frame more.
        auto swap = std::find_if(calls.begin(), calls.end(),
                                 [](const fake::Call& c) { return c.name == "glutSwapBuffers"; });
        return drawingOf(std::vector<fake::Call>(calls.begin(), swap));
    }
    // In a panel: from the fill of its rectangle in its clear colour to the
    // fill of the next slider's, or the scissor box that one of them takes.
    const wexo::Slider* s = record(world.slider);
    const std::vector<double> box = clearOf(s->rect);
    const std::vector<double> next = clearOf(record(world.next)->rect);
    std::size_t begin = 1;
    while (begin < calls.size() && !(calls[begin].name == "glRectf" && calls[begin].args == box))
        ++begin;
    EXPECT_LT(begin, calls.size()) << "no fill of the slider's rectangle";
    if (begin == calls.size()) return {};
    EXPECT_EQ(calls[begin - 1].name, "glColor3f") << "the fill's colour";
    std::size_t end = begin + 1;
    const auto boxes = [](const fake::Call& c) {
        return c.name == "glScissor" || c.name == "glEnable" || c.name == "glDisable";
    };
    while (end < calls.size() && !boxes(calls[end]) &&
           !(calls[end].name == "glRectf" && calls[end].args == next))
        ++end;
    EXPECT_LT(end, calls.size()) << "the next slider is drawn after it";
    if (calls[end].name == "glRectf") --end;  // its colour
    std::vector<std::string> out = drawingOf(
        std::vector<fake::Call>(calls.begin() + long(begin) + 1, calls.begin() + long(end)), box[0],
        box[1]);
    // The fill's colour, a quarter above the byte a clear stores.
    out.insert(out.begin(),
               "clear " + std::to_string(long(std::floor(calls[begin - 1].args[0] * 255))));
    return out;
}

std::string currentName() {
    const int current = fake::state().current;
    if (current == 0) return "none";
    if (current == world.parent) return "parent";
    if (current == world.host) return "host";
    return "other";
}

// What a step left: each report with the window current in it, the value,
// the editing state, forwarded keys, pending timers, and the frame.
std::vector<std::string> observe() {
    std::vector<std::string> out;
    for (const fake::Call& c : fake::state().calls) {
        if (c.name != "changed" && c.name != "done") continue;
        std::ostringstream line;
        line << c.name << " " << (int(c.args[0]) == world.slider ? "ours" : "other") << " "
             << c.args[1] << " with "
             << (c.window == world.parent ? "parent"
                 : c.window == world.host ? "host"
                                          : "other")
             << " current";
        out.push_back(line.str());
    }
    for (const std::string& f : forwarded) out.push_back(f);
    forwarded.clear();
    out.push_back("current " + currentName());
    std::ostringstream timers;
    timers << "timers " << fake::pendingTimers();
    out.push_back(timers.str());
    if (wexoIsSlider(world.slider) == 0) {
        out.push_back("gone");
        return out;
    }
    std::ostringstream state;
    state << "value " << wexoSliderValue(world.slider) << " editing "
          << wexoSliderEditing(world.slider);
    out.push_back(state.str());
    const std::vector<std::string> drawing = frame();
    out.insert(out.end(), drawing.begin(), drawing.end());
    return out;
}

struct Case {
    const char* name;
    bool vertical;
    std::vector<Step> steps;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Equivalence : public ToolkitTest, public ::testing::WithParamInterface<Case> {
protected:
    void makeWorld(bool panel) {
        freeRecords();
        ToolkitTest::SetUp();
        const Case& c = GetParam();
        world = World{};
        world.panel = panel;
        world.vertical = c.vertical;
        world.width = c.vertical ? 24 : 300;
        world.height = c.vertical ? 300 : 20;
        auto make = [&](int in, int x, int y, int w, int h) {
            const int s = c.vertical ? wexoVerticalSlider(in, x, y, w, h, 0.5f, nullptr)
                                     : wexoHorizontalSlider(in, x, y, w, h, 0.5f, nullptr);
            wexoSetSliderCallback(s, noted::changed, nullptr);
            wexoSetSliderDoneCallback(s, noted::done, nullptr);
            return s;
        };
        if (panel) {
            world.parent = makeParent(620, 420);
            world.host = wexoCreatePanel(world.parent, kPanelX, kPanelY, 600, 400);
            make(world.host, 400, 40, 150, 20);
            world.slider = make(world.host, kX, kY, world.width, world.height);
            world.next = make(world.host, 400, 100, 150, 20);
            world.hostX = kX;
            world.hostY = kY;
            world.parentX = kPanelX + kX;
            world.parentY = kPanelY + kY;
        } else {
            world.parent = makeParent(600, 400);
            world.slider = make(world.parent, kX, kY, world.width, world.height);
            world.host = world.slider;
            world.parentX = kX;
            world.parentY = kY;
        }
        wexoForwardKeys(world.parent, keyboardForwarded, specialForwarded);
        wexoForwardKeyUps(world.parent, keyboardUpForwarded, specialUpForwarded);
        glutSetWindow(world.parent);
        forwarded.clear();
        outside = false;
        fake::clearCalls();
    }

    std::vector<std::vector<std::string>> run(bool panel) {
        makeWorld(panel);
        std::vector<std::vector<std::string>> out{observe()};
        for (const Step& step : GetParam().steps) {
            fake::clearCalls();
            step();
            out.push_back(observe());
        }
        return out;
    }
};

TEST_P(Equivalence, InAPanelAsInItsOwnWindow) {
    const auto alone = run(false);
    const auto inPanel = run(true);
    ASSERT_EQ(alone.size(), inPanel.size());
    for (std::size_t k = 0; k < alone.size(); k++) {
        const auto& a = alone[k];
        const auto& p = inPanel[k];
        std::size_t at = 0;
        while (at < a.size() && at < p.size() && a[at] == p[at]) ++at;
        if (at == a.size() && at == p.size()) continue;
        ADD_FAILURE() << "after step " << k << ", line " << at << ": alone \""
                      << (at < a.size() ? a[at] : "(end)") << "\", in a panel \""
                      << (at < p.size() ? p[at] : "(end)") << "\"";
    }
    // The steps changed something to compare.
    bool changes = false;
    for (const auto& step : alone) changes |= step != alone.front();
    EXPECT_TRUE(changes);
}

const auto shift = GLUT_ACTIVE_SHIFT;

std::vector<Case> cases() {
    std::vector<Case> out;
    for (bool vertical : {false, true}) {
        const auto v = [&](const char* h, const char* vname) { return vertical ? vname : h; };
        out.push_back(Case{v("DragAwayAndBack", "VerticalDragAwayAndBack"),
                           vertical,
                           {hover(onKnob()), press(onKnob()), motion(onKnob(60)), motion(at(-500)),
                            motion(at(120)), release(at(120)), hover(at(3))}});
        out.push_back(Case{v("PageAndRepeat", "VerticalPageAndRepeat"),
                           vertical,
                           {press(onKnob(100)), wait(600), release(at(200)), wait(100),
                            press(at(2), GLUT_RIGHT_BUTTON), release(at(2), GLUT_RIGHT_BUTTON)}});
        out.push_back(Case{
            v("FineDrag", "VerticalFineDrag"),
            vertical,
            {press(onKnob(), GLUT_LEFT_BUTTON, shift), motion(onKnob(55)), release(onKnob())}});
        out.push_back(
            Case{v("KeysAndForwarding", "VerticalKeysAndForwarding"),
                 vertical,
                 {keyboard('r'), special(GLUT_KEY_RIGHT),
                  call([](int s) { wexoSetSliderKeys(s, 1); }), special(GLUT_KEY_RIGHT),
                  specialUp(GLUT_KEY_RIGHT), special(GLUT_KEY_RIGHT), specialUp(GLUT_KEY_RIGHT),
                  wait(40), special(GLUT_KEY_PAGE_DOWN), specialUp(GLUT_KEY_PAGE_DOWN), wait(40),
                  special(GLUT_KEY_F1), special(GLUT_KEY_HOME), leave(), wait(40), keyboard('x')}});
        out.push_back(Case{
            v("Wheel", "VerticalWheel"),
            vertical,
            {press(at(100), 3), release(at(100), 3), call([](int s) { wexoSetSliderWheel(s, 1); }),
             press(at(100), 3), release(at(100), 3), press(onKnob(), 4), release(onKnob(), 4),
             press(at(10), 6), release(at(10), 6)}});
        out.push_back(Case{v("Disabled", "VerticalDisabled"),
                           vertical,
                           {hover(onKnob()), call([](int s) { wexoSetSliderEnabled(s, 0); }),
                            press(onKnob(80)), release(onKnob(80)), hover(onKnob()),
                            call([](int s) { wexoSetSliderEnabled(s, 1); })}});
        out.push_back(
            Case{v("LabelledTintedWithSteps", "VerticalLabelledTintedWithSteps"),
                 vertical,
                 {call([](int s) { wexoSetSliderFormat(s, "%+.1f dB"); }),
                  call([](int s) { wexoSetSliderColour(s, 0.2f, 0.5f, 0.9f); }),
                  call([](int s) { wexoSetSliderSteps(s, 11); }), press(onKnob()),
                  motion(onKnob(47)), release(onKnob(47)), press(at(3)), release(at(3))}});
        out.push_back(Case{
            v("LogarithmicRange", "VerticalLogarithmicRange"),
            vertical,
            {call([](int s) { wexoSetSliderRange(s, 1.0f, 1000.0f); }),
             call([](int s) { wexoSetSliderLogarithmic(s, 1); }),
             call([](int s) { wexoSetSliderValue(s, 10.0f); }), press(at(280)), release(at(280))}});
        out.push_back(
            Case{v("LightLeavesWithThePointer", "VerticalLightLeavesWithThePointer"),
                 vertical,
                 {hover(onKnob()), leave(), hover(onKnob(30)), hover(onKnob(-5)),
                  // The knob's box ends exactly here on either side.
                  hover(onKnob(22)), hover(onKnob(23)), hover(onKnob(-20)), hover(onKnob(-21)),
                  call([](int s) { wexoSetSliderValue(s, 0.9f); }), hover(onKnob())}});
        out.push_back(Case{v("ProgramMovesItDuringADrag", "VerticalProgramMovesItDuringADrag"),
                           vertical,
                           {press(onKnob()), call([](int s) { wexoSetSliderValue(s, 0.2f); }),
                            motion(onKnob(10)), release(onKnob(10))}});
        out.push_back(Case{v("PlacedAnew", "VerticalPlacedAnew"),
                           vertical,
                           {call([](int s) { wexoPlaceSlider(s, kX, kY, -100, -200); }),
                            press(onKnob()), motion(onKnob(20)), release(onKnob(20))}});
        out.push_back(Case{
            v("IncrementsInUnits", "VerticalIncrementsInUnits"),
            vertical,
            {call([](int s) { wexoSetSliderRange(s, 0.0f, 780.0f); }),
             call([](int s) { wexoSetSliderIncrements(s, 1.0f, 10.0f); }),
             call([](int s) { wexoSetSliderKeys(s, 1); }),
             call([](int s) { wexoSetSliderWheel(s, 1); }), special(GLUT_KEY_RIGHT),
             specialUp(GLUT_KEY_RIGHT), special(GLUT_KEY_PAGE_DOWN), specialUp(GLUT_KEY_PAGE_DOWN),
             wait(40), press(at(100), 3), release(at(100), 3), press(at(100), 6),
             release(at(100), 6), press(onKnob(100)), release(onKnob(100))}});
        out.push_back(Case{
            v("ShortcutsAndReleases", "VerticalShortcutsAndReleases"),
            vertical,
            {call([](int s) { wexoSetSliderKeys(s, 1); }), special(GLUT_KEY_HOME, GLUT_ACTIVE_CTRL),
             specialUp(GLUT_KEY_HOME), special(GLUT_KEY_RIGHT, GLUT_ACTIVE_SHIFT),
             specialUp(GLUT_KEY_RIGHT), special(GLUT_KEY_LEFT), specialUp(GLUT_KEY_LEFT), wait(40),
             keyboard('a'), keyboardUp('a'), call([](int s) { wexoSetSliderEnabled(s, 0); }),
             special(GLUT_KEY_LEFT), specialUp(GLUT_KEY_LEFT)}});
        out.push_back(Case{v("OwnWordsBesideTheKnob", "VerticalOwnWordsBesideTheKnob"),
                           vertical,
                           {call([](int s) { wexoSetSliderFormat(s, "%.2f\u00b5"); }),
                            call([](int s) { wexoSetSliderValue(s, 0.0f); }),
                            call([](int s) { wexoSetSliderSteps(s, 4); }),
                            call([](int s) { wexoSetSliderText(s, waveText, nullptr); }),
                            press(at(250)), release(at(250)), press(at(250)), release(at(250)),
                            call([](int s) { wexoSetSliderText(s, nullptr, nullptr); })}});
        out.push_back(Case{
            v("PagesToThePointer", "VerticalPagesToThePointer"),
            vertical,
            {call([](int s) { wexoSetSliderPageToPointer(s, 1); }), press(at(240)), wait(1500),
             motion(at(290)), wait(500), motion(at(20)), wait(500), release(at(20)), wait(100)}});
        out.push_back(Case{v("TypedValues", "VerticalTypedValues"),
                           vertical,
                           {call([](int s) { wexoSetSliderRange(s, 0.0f, 100.0f); }),
                            call([](int s) { wexoSetSliderTyping(s, 1); }),
                            keyboard('\r'),
                            keyboardUp('\r'),
                            keyboard('4'),
                            keyboard('2'),
                            special(GLUT_KEY_LEFT),
                            keyboard('.'),
                            keyboard('\r'),
                            press(onKnob(), GLUT_LEFT_BUTTON, GLUT_ACTIVE_CTRL),
                            release(onKnob(), GLUT_LEFT_BUTTON),
                            keyboard('x'),
                            keyboard('7'),
                            keyboard(27),
                            keyboard('\r'),
                            keyboard('9'),
                            leave(),
                            keyboard('\r'),
                            press(at(3)),
                            release(at(3))}});
        out.push_back(
            Case{v("DestroyedByItsDone", "VerticalDestroyedByItsDone"),
                 vertical,
                 {call([](int s) { wexoSetSliderDoneCallback(s, destroyOnDone, nullptr); }),
                  press(onKnob(90)), wait(700), release(at(2))}});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Cases, Equivalence, ::testing::ValuesIn(cases()),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
