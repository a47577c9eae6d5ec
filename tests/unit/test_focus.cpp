// SPDX-License-Identifier: MIT
// Keyboard focus: Tab's order and wrapping, where keys go while a slider has
// it, every way of losing it, what each wexoHandle... function returns, the
// mark, and focused sliders and their windows destroyed in every order.
#include <GL/glut.h>
// After glut.h, which defines what it needs.
#include <GL/freeglut_ext.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support.h"

namespace {

constexpr unsigned char kTab = '\t';
constexpr unsigned char kEscape = 27;

std::vector<std::string> forwarded;
void fwdKey(unsigned char key, int x, int y) {
    forwarded.push_back("key " + std::to_string(key) + " " + std::to_string(x) + "," +
                        std::to_string(y));
}
void fwdSpecial(int key, int x, int y) {
    forwarded.push_back("special " + std::to_string(key) + " " + std::to_string(x) + "," +
                        std::to_string(y));
}
void fwdKeyUp(unsigned char key, int, int) { forwarded.push_back("key up " + std::to_string(key)); }
void fwdSpecialUp(int key, int, int) { forwarded.push_back("special up " + std::to_string(key)); }

// The program's own handlers on its window pass everything through the
// toolkit and keep what it returned, and the window current after it.
int handled = -2;
int currentAfter = 0;
int handledParent = 0;
void programKey(unsigned char key, int x, int y) {
    handled = wexoHandleKey(handledParent, key, x, y);
    currentAfter = glutGetWindow();
}
void programSpecial(int key, int x, int y) {
    handled = wexoHandleSpecial(handledParent, key, x, y);
    currentAfter = glutGetWindow();
}
void programKeyUp(unsigned char key, int x, int y) {
    handled = wexoHandleKeyUp(handledParent, key, x, y);
    currentAfter = glutGetWindow();
}
void programSpecialUp(int key, int x, int y) {
    handled = wexoHandleSpecialUp(handledParent, key, x, y);
    currentAfter = glutGetWindow();
}
void programMouse(int, int state, int, int) {
    if (state == GLUT_DOWN) handled = wexoHandlePress(handledParent);
    currentAfter = glutGetWindow();
}

// One parent with, in creation order: a slider window, a panel of four
// sliders (keys; typing alone; disabled; keyless) and another slider window.
// The focusable ones, in order: first, keyed, typed, last.
class Focus : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        forwarded.clear();
        handled = -2;
        currentAfter = 0;
        parent = makeParent(600, 400);
        handledParent = parent;
        first = wexoHorizontalSlider(parent, 10, 10, 200, 30, 0.5f, nullptr);
        wexoSetSliderKeys(first, 1);
        panel = wexoCreatePanel(parent, 10, 50, 400, 200);
        keyed = wexoHorizontalSlider(panel, 0, 0, 300, 30, 0.5f, nullptr);
        wexoSetSliderKeys(keyed, 1);
        typed = wexoHorizontalSlider(panel, 0, 40, 300, 30, 0.5f, nullptr);
        wexoSetSliderTyping(typed, 1);
        disabled = wexoHorizontalSlider(panel, 0, 80, 300, 30, 0.5f, nullptr);
        wexoSetSliderKeys(disabled, 1);
        wexoSetSliderEnabled(disabled, 0);
        keyless = wexoHorizontalSlider(panel, 0, 120, 300, 30, 0.5f, nullptr);
        last = wexoHorizontalSlider(parent, 10, 260, 200, 30, 0.5f, nullptr);
        wexoSetSliderKeys(last, 1);
        for (int s : {first, keyed, typed, disabled, keyless, last})
            wexoSetSliderDoneCallback(s, noted::done, nullptr);
        wexoForwardKeys(parent, fwdKey, fwdSpecial);
        wexoForwardKeyUps(parent, fwdKeyUp, fwdSpecialUp);
        glutSetWindow(parent);
        glutKeyboardFunc(programKey);
        glutSpecialFunc(programSpecial);
        glutKeyboardUpFunc(programKeyUp);
        glutSpecialUpFunc(programSpecialUp);
        glutMouseFunc(programMouse);
        ASSERT_EQ(wexoSetFocus(parent, 1), 0);
        fake::clearCalls();
    }

    // Tab pressed and let go over a window: a slider window, the panel (at
    // one of its sliders, or beside them) or the program's own.
    void tab(int window, int modifiers = 0, int x = 5, int y = 5) {
        fake::deliverKeyboard(window, kTab, x, y, modifiers);
        if (fake::exists(window)) fake::deliverKeyboardUp(window, kTab, x, y, modifiers);
    }

    float value(int s) const { return wexoSliderValue(s); }

    // A fresh fixture for the next case of a table, the last one's records
    // freed.
    void again() {
        TearDown();
        freeRecords();
        SetUp();
    }

public:
    // Public, for the tables' member pointers and lambdas.
    int parent = 0;
    int first = 0;
    int panel = 0;
    int keyed = 0;
    int typed = 0;
    int disabled = 0;
    int keyless = 0;
    int last = 0;
};

TEST_F(Focus, TabWalksTheFocusableSlidersInCreationOrderAndWraps) {
    // Shift+Tab is Tab with Shift held, as GLUT gives it. Wherever it is
    // pressed among the parent's windows, the walk is the same.
    struct Case {
        const char* over;
        int modifiers;
        std::vector<int Focus::*> expected;
    };
    const std::vector<Case> cases = {
        {"slider window",
         0,
         {&Focus::first, &Focus::keyed, &Focus::typed, &Focus::last, &Focus::first, &Focus::keyed}},
        {"panel",
         GLUT_ACTIVE_SHIFT,
         {&Focus::last, &Focus::typed, &Focus::keyed, &Focus::first, &Focus::last, &Focus::typed}},
        {"program window",
         0,
         {&Focus::first, &Focus::keyed, &Focus::typed, &Focus::last, &Focus::first}},
        {"program window", GLUT_ACTIVE_SHIFT, {&Focus::last, &Focus::typed, &Focus::keyed}},
    };
    for (const Case& c : cases) {
        wexoSetFocus(parent, 0);
        wexoSetFocus(parent, 1);
        forwarded.clear();
        const std::string over = c.over;
        for (int Focus::*want : c.expected) {
            if (over == "slider window") {
                tab(last, c.modifiers);
            } else if (over == "panel") {
                tab(panel, c.modifiers, 350, 190);  // beside every slider
            } else {
                tab(parent, c.modifiers);
                EXPECT_EQ(handled, 1) << c.over;
                EXPECT_EQ(currentAfter, parent) << c.over;
            }
            EXPECT_EQ(wexoFocusedSlider(parent), this->*want) << c.over << " " << c.modifiers;
        }
        // Neither Tab nor its release ever reaches the program's forwarding.
        EXPECT_TRUE(forwarded.empty()) << c.over << ": " << forwarded.front();
    }
}

TEST_F(Focus, WithFocusOffTabIsForwardedAndNothingIsFocused) {
    ASSERT_EQ(wexoSetFocus(parent, 0), 0);
    tab(first, 0, 3, 4);
    tab(panel, 0, 350, 190);
    EXPECT_EQ(wexoFocusedSlider(parent), 0);
    EXPECT_EQ(forwarded,
              (std::vector<std::string>{"key 9 13,14", "key up 9", "key 9 360,240", "key up 9"}));
    tab(parent);
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(wexoFocusSlider(keyed), -1);
    EXPECT_EQ(wexoFocusedSlider(parent), 0);
}

TEST_F(Focus, TabWithNoFocusableSliderTakesNothingAndForwardsNothing) {
    // Every slider of the parent unfocusable, and a parent with none at all.
    for (int s : {first, keyed, last}) wexoSetSliderKeys(s, 0);
    wexoSetSliderTyping(typed, 0);
    tab(first);
    tab(panel, GLUT_ACTIVE_SHIFT, 20, 10);
    tab(parent);
    EXPECT_EQ(handled, 0);
    fake::deliverKeyboardUp(parent, kTab, 5, 5);
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(wexoFocusedSlider(parent), 0);
    EXPECT_TRUE(forwarded.empty());

    const int bare = makeParent(100, 100);
    handledParent = bare;
    glutKeyboardFunc(programKey);
    ASSERT_EQ(wexoSetFocus(bare, 1), 0);
    tab(bare);
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(wexoFocusedSlider(bare), 0);
}

TEST_F(Focus, TabsReleaseGoesWhereItsPressWentAcrossTheFocusTurnedOnOrOff) {
    // A Tab the program heard pressed before focus was on is let go for it;
    // one the focus took before focus went off stays the toolkit's. Over a
    // slider window and beside a panel's sliders, with or without a slider
    // to take the focus.
    struct Case {
        int Focus::*window;
        int x;
        int y;
        bool focusable;
        const char* pressed;
    };
    const std::vector<Case> cases = {
        {&Focus::first, 3, 4, true, "key 9 13,14"},
        {&Focus::panel, 350, 190, true, "key 9 360,240"},
        {&Focus::first, 3, 4, false, "key 9 13,14"},
    };
    for (const Case& c : cases) {
        again();
        if (!c.focusable) {
            for (int s : {first, keyed, last}) wexoSetSliderKeys(s, 0);
            wexoSetSliderTyping(typed, 0);
        }
        const int window = this->*c.window;
        ASSERT_EQ(wexoSetFocus(parent, 0), 0);
        fake::deliverKeyboard(window, kTab, c.x, c.y);
        ASSERT_EQ(wexoSetFocus(parent, 1), 0);
        fake::deliverKeyboardUp(window, kTab, c.x, c.y);
        EXPECT_EQ(forwarded, (std::vector<std::string>{c.pressed, "key up 9"})) << c.pressed;

        forwarded.clear();
        fake::deliverKeyboard(window, kTab, c.x, c.y);
        EXPECT_EQ(wexoFocusedSlider(parent), c.focusable ? first : 0);
        ASSERT_EQ(wexoSetFocus(parent, 0), 0);
        fake::deliverKeyboardUp(window, kTab, c.x, c.y);
        EXPECT_TRUE(forwarded.empty()) << c.pressed << ": " << forwarded.front();
    }
}

TEST_F(Focus, APressOnAFocusableSliderFocusesItAndOnOthersKeepsIt) {
    fake::deliverMouse(panel, GLUT_LEFT_BUTTON, GLUT_DOWN, 250, 50);  // typed, beside the knob
    fake::deliverMouse(panel, GLUT_LEFT_BUTTON, GLUT_UP, 250, 50);
    EXPECT_EQ(wexoFocusedSlider(parent), typed);
    // Disabled and keyless sliders are no place for keys; the wheel is no click.
    fake::deliverMouse(panel, GLUT_LEFT_BUTTON, GLUT_DOWN, 250, 90);
    fake::deliverMouse(panel, GLUT_LEFT_BUTTON, GLUT_UP, 250, 90);
    fake::deliverMouse(panel, GLUT_LEFT_BUTTON, GLUT_DOWN, 250, 130);
    fake::deliverMouse(panel, GLUT_LEFT_BUTTON, GLUT_UP, 250, 130);
    notch(panel, 4);
    fake::deliverMouse(panel, 3, GLUT_DOWN, 350, 190);
    EXPECT_EQ(wexoFocusedSlider(parent), typed);
    fake::deliverMouse(last, GLUT_LEFT_BUTTON, GLUT_DOWN, 190, 10);
    EXPECT_EQ(wexoFocusedSlider(parent), last);
}

TEST_F(Focus, EveryKeyOverTheParentsSlidersGoesToTheFocusedOne) {
    ASSERT_EQ(wexoFocusSlider(keyed), 0);
    ASSERT_EQ(wexoFocusedSlider(parent), keyed);
    const float start = value(keyed);
    // Over the other slider window, which has keys of its own, and over the
    // panel's keyless slider: both step the focused one.
    fake::deliverSpecial(last, GLUT_KEY_RIGHT, 5, 5);
    fake::deliverSpecialUp(last, GLUT_KEY_RIGHT, 5, 5);
    fake::advance(kKeyRelease);
    fake::deliverSpecial(panel, GLUT_KEY_END, 20, 130);
    fake::deliverSpecialUp(panel, GLUT_KEY_END, 20, 130);
    fake::advance(kKeyRelease);
    EXPECT_EQ(value(keyed), 1.0f);
    EXPECT_EQ(value(last), 0.5f);
    EXPECT_EQ(value(keyless), 0.5f);
    // Each key was one edit, ended by its release over another window.
    const std::vector<float> done = noted::values("done");
    ASSERT_EQ(done.size(), 2U);
    EXPECT_GT(done[0], start);
    EXPECT_EQ(done[1], 1.0f);
    // A key it does not use is forwarded as from where it was pressed, and
    // its release too; keys with Shift are the program's.
    fake::deliverKeyboard(last, 'q', 7, 8);
    fake::deliverKeyboardUp(last, 'q', 7, 8);
    fake::deliverSpecial(panel, GLUT_KEY_LEFT, 30, 31, GLUT_ACTIVE_SHIFT);
    fake::deliverSpecialUp(panel, GLUT_KEY_LEFT, 30, 31, GLUT_ACTIVE_SHIFT);
    EXPECT_EQ(forwarded, (std::vector<std::string>{"key 113 17,268", "key up 113",
                                                   "special 100 40,81", "special up 100"}));
    EXPECT_EQ(value(keyed), 1.0f);
}

TEST_F(Focus, TypingGoesToTheFocusedSliderWhereverThePointerIs) {
    ASSERT_EQ(wexoFocusSlider(typed), 0);
    // Enter over the first slider window opens the focused slider's entry.
    fake::deliverKeyboard(first, '\r', 5, 5);
    fake::deliverKeyboardUp(first, '\r', 5, 5);
    ASSERT_EQ(wexo::interaction.entry.slider, record(typed));
    // The pointer leaving it does not close it.
    wexo::_wexoSliderLeft(record(typed));
    ASSERT_EQ(wexo::interaction.entry.slider, record(typed));
    fake::deliverKeyboard(parent, '1', 1, 1);
    EXPECT_EQ(handled, 1);
    fake::deliverKeyboard(last, '\r', 5, 5);
    EXPECT_EQ(value(typed), 1.0f);
    EXPECT_EQ(wexo::interaction.entry.slider, nullptr);
    EXPECT_TRUE(forwarded.empty());
}

TEST_F(Focus, EveryWayOfLosingTheFocus) {
    struct Case {
        const char* how;
        int Focus::*focused;
        std::function<void(Focus&)> act;
    };
    const std::vector<Case> cases = {
        {"Escape over a slider window", &Focus::keyed,
         [](Focus& t) { fake::deliverKeyboard(t.last, kEscape, 5, 5); }},
        {"Escape passed on by the program", &Focus::first,
         [](Focus& t) {
             fake::deliverKeyboard(t.parent, kEscape, 5, 5);
             EXPECT_EQ(handled, 1);
         }},
        {"a press in the panel beside every slider", &Focus::last,
         [](Focus& t) { fake::deliverMouse(t.panel, GLUT_LEFT_BUTTON, GLUT_DOWN, 350, 190); }},
        {"a press on the program's window passed on", &Focus::typed,
         [](Focus& t) {
             fake::deliverMouse(t.parent, GLUT_LEFT_BUTTON, GLUT_DOWN, 590, 390);
             EXPECT_EQ(handled, 1);
         }},
        {"disabled", &Focus::keyed, [](Focus& t) { wexoSetSliderEnabled(t.keyed, 0); }},
        {"made keyless", &Focus::first, [](Focus& t) { wexoSetSliderKeys(t.first, 0); }},
        {"typing turned off", &Focus::typed, [](Focus& t) { wexoSetSliderTyping(t.typed, 0); }},
        {"destroyed", &Focus::keyed, [](Focus& t) { wexoDestroySlider(t.keyed); }},
        {"its panel destroyed", &Focus::typed, [](Focus& t) { wexoDestroyPanel(t.panel); }},
        {"its window destroyed by GLUT", &Focus::last,
         [](Focus& t) {
             glutDestroyWindow(t.last);
             fake::endTurn();
         }},
        {"focus turned off", &Focus::first, [](Focus& t) { wexoSetFocus(t.parent, 0); }},
    };
    for (const Case& c : cases) {
        again();
        ASSERT_EQ(wexoFocusSlider(this->*c.focused), 0) << c.how;
        c.act(*this);
        EXPECT_EQ(wexoFocusedSlider(parent), 0) << c.how;
        // Gone for good: enabled or keyed again, it is not focused again.
        if (wexoIsSlider(this->*c.focused)) {
            wexoSetSliderEnabled(this->*c.focused, 1);
            wexoSetSliderKeys(this->*c.focused, 1);
        }
        EXPECT_EQ(wexoFocusedSlider(parent), 0) << c.how;
        EXPECT_TRUE(forwarded.empty()) << c.how << ": " << forwarded.front();
    }
}

TEST_F(Focus, WhatKeepsTheFocus) {
    ASSERT_EQ(wexoFocusSlider(typed), 0);
    // Escape with an entry open closes the entry only.
    fake::deliverKeyboard(panel, '\r', 10, 50);
    ASSERT_EQ(wexo::interaction.entry.slider, record(typed));
    fake::deliverKeyboard(first, kEscape, 5, 5);
    EXPECT_EQ(wexo::interaction.entry.slider, nullptr);
    EXPECT_EQ(wexoFocusedSlider(parent), typed);
    // Keys on while typing stays on; another slider disabled or destroyed.
    wexoSetSliderKeys(typed, 1);
    wexoSetSliderKeys(typed, 0);
    wexoSetSliderEnabled(keyed, 0);
    wexoDestroySlider(first);
    // A press on a slider of another parent.
    const int other = makeParent(200, 200);
    const int elsewhere = wexoHorizontalSlider(other, 0, 0, 150, 30, 0.5f, nullptr);
    wexoSetSliderKeys(elsewhere, 1);
    fake::deliverMouse(elsewhere, GLUT_LEFT_BUTTON, GLUT_DOWN, 140, 10);
    EXPECT_EQ(wexoFocusedSlider(parent), typed);
    EXPECT_EQ(wexoFocusedSlider(other), 0);
    EXPECT_EQ(wexoFocusSlider(elsewhere), -1);
}

TEST_F(Focus, WhatEachHandleFunctionReturns) {
    struct Case {
        const char* what;
        std::function<void(Focus&)> before;
        std::function<int(Focus&)> call;
        int expected;
    };
    auto key = [](unsigned char k, int modifiers = 0) {
        return [k, modifiers](Focus& t) {
            fake::deliverKeyboard(t.parent, k, 1, 2, modifiers);
            return handled;
        };
    };
    auto special = [](int k, int modifiers = 0) {
        return [k, modifiers](Focus& t) {
            fake::deliverSpecial(t.parent, k, 1, 2, modifiers);
            return handled;
        };
    };
    auto keyUp = [](unsigned char k) {
        return [k](Focus& t) {
            fake::deliverKeyboardUp(t.parent, k, 1, 2);
            return handled;
        };
    };
    auto specialUp = [](int k) {
        return [k](Focus& t) {
            fake::deliverSpecialUp(t.parent, k, 1, 2);
            return handled;
        };
    };
    auto press = [](Focus& t) {
        fake::deliverMouse(t.parent, GLUT_LEFT_BUTTON, GLUT_DOWN, 1, 2);
        return handled;
    };
    auto focus = [](int Focus::*s) { return [s](Focus& t) { wexoFocusSlider(t.*s); }; };
    auto none = [](Focus&) {};
    auto off = [](Focus& t) { wexoSetFocus(t.parent, 0); };
    const std::vector<Case> cases = {
        {"Tab", none, key(kTab), 1},
        {"Tab with focus off", off, key(kTab), 0},
        {"Tab's release", [](Focus& t) { fake::deliverKeyboard(t.parent, kTab, 1, 2); },
         keyUp(kTab), 1},
        {"a release with no press", none, keyUp(kTab), 0},
        {"an arrow, focused", focus(&Focus::keyed), special(GLUT_KEY_RIGHT), 1},
        {"an arrow with Shift", focus(&Focus::keyed), special(GLUT_KEY_RIGHT, GLUT_ACTIVE_SHIFT),
         0},
        {"an arrow, nothing focused", none, special(GLUT_KEY_RIGHT), 0},
        {"an arrow over a typing slider", focus(&Focus::typed), special(GLUT_KEY_RIGHT), 0},
        {"an arrow's release",
         [](Focus& t) {
             wexoFocusSlider(t.first);
             fake::deliverSpecial(t.parent, GLUT_KEY_LEFT, 1, 2);
         },
         specialUp(GLUT_KEY_LEFT), 1},
        {"a release it did not take", focus(&Focus::first), specialUp(GLUT_KEY_LEFT), 0},
        {"Enter on a typing slider", focus(&Focus::typed), key('\r'), 1},
        {"Enter on a keys-only slider", focus(&Focus::keyed), key('\r'), 0},
        {"a letter", focus(&Focus::keyed), key('q'), 0},
        {"Escape, focused", focus(&Focus::keyed), key(kEscape), 1},
        {"Escape's release",
         [](Focus& t) {
             wexoFocusSlider(t.keyed);
             fake::deliverKeyboard(t.parent, kEscape, 1, 2);
         },
         keyUp(kEscape), 1},
        {"Escape, nothing focused", none, key(kEscape), 0},
        {"a press, focused", focus(&Focus::last), press, 1},
        {"a press, nothing focused", none, press, 0},
        {"a press with focus off", off, press, 0},
    };
    for (const Case& c : cases) {
        again();
        c.before(*this);
        handled = -2;
        currentAfter = 0;
        EXPECT_EQ(c.call(*this), c.expected) << c.what;
        EXPECT_EQ(currentAfter, parent) << c.what;
        EXPECT_TRUE(forwarded.empty()) << c.what << ": " << forwarded.front();
    }
    // Outside the program's handlers too, where the current window is any.
    again();
    const int other = makeParent(50, 50);
    for (int id : {0, -3, panel, keyed, 999}) {
        EXPECT_EQ(wexoSetFocus(id, 1), -1) << id;
        EXPECT_EQ(wexoHandlePress(id), -1) << id;
        EXPECT_EQ(wexoHandleKey(id, 'a', 0, 0), -1) << id;
        EXPECT_EQ(wexoHandleSpecial(id, GLUT_KEY_UP, 0, 0), -1) << id;
        EXPECT_EQ(wexoHandleKeyUp(id, 'a', 0, 0), -1) << id;
        EXPECT_EQ(wexoHandleSpecialUp(id, GLUT_KEY_UP, 0, 0), -1) << id;
        EXPECT_EQ(wexoFocusedSlider(id), 0) << id;
        EXPECT_EQ(glutGetWindow(), other) << id;
    }
    EXPECT_EQ(wexoFocusSlider(keyed), 0);
    EXPECT_EQ(wexoHandlePress(parent), 1);
    EXPECT_EQ(glutGetWindow(), other);
    EXPECT_EQ(wexoFocusSlider(disabled), -1);
    EXPECT_EQ(wexoFocusSlider(keyless), -1);
    EXPECT_EQ(wexoFocusSlider(panel), -1);
}

TEST_F(Focus, AReleaseEndsTheHeldKeysEditWhereverTheFocusWent) {
    ASSERT_EQ(wexoFocusSlider(first), 0);
    fake::deliverSpecial(panel, GLUT_KEY_UP, 350, 190);
    tab(panel, 0, 350, 190);
    ASSERT_EQ(wexoFocusedSlider(parent), keyed);
    EXPECT_EQ(wexoSliderEditing(first), 1);
    fake::deliverSpecialUp(last, GLUT_KEY_UP, 5, 5);
    fake::advance(kKeyRelease);
    EXPECT_EQ(wexoSliderEditing(first), 0);
    EXPECT_EQ(noted::values("done").size(), 1U);
    // Over another window than the press's, the release is the program's
    // too: a stray one never leaves it a key held.
    EXPECT_EQ(forwarded, (std::vector<std::string>{"special up " + std::to_string(GLUT_KEY_UP)}));
}

// The focus mark's pixels as defined, top-down in the slider's own pixels.
std::set<std::pair<int, int>> markOf(int width, int height) {
    std::set<std::pair<int, int>> mark;
    for (int y = 2; y <= height - 3; y++) {
        for (int x = 2; x <= width - 3; x++) {
            const bool edge = x == 2 || y == 2 || x == width - 3 || y == height - 3;
            if (edge && (x + y) % 2 == 0) mark.insert({x, y});
        }
    }
    return mark;
}

// A frame's calls, and the pixels its points light, top-down in a window
// `height` high.
struct Drawn {
    std::vector<fake::Call> calls;
    std::set<std::pair<int, int>> points;
};

Drawn frameOf(int window, int height) {
    fake::clearCalls();
    fake::deliverDisplay(window);
    Drawn drawn;
    bool inPoints = false;
    for (const fake::Call& c : fake::state().calls) {
        if (c.name == "glBegin") inPoints = c.args[0] == GL_POINTS;
        if (inPoints && c.name == "glVertex2f") {
            // Each at a pixel's centre.
            EXPECT_EQ(c.args[0] - static_cast<int>(c.args[0]), 0.5);
            EXPECT_EQ(c.args[1] - static_cast<int>(c.args[1]), 0.5);
            const bool fresh =
                drawn.points
                    .insert({static_cast<int>(c.args[0]), height - 1 - static_cast<int>(c.args[1])})
                    .second;
            EXPECT_TRUE(fresh) << "a pixel lit twice";
        }
        drawn.calls.push_back(c);
    }
    return drawn;
}

TEST_F(Focus, TheMarkIsDrawnLastOverTheSameFrameAsUnfocused) {
    // A slider window, one with its entry open, and sizes down to a mark of
    // one pixel and none.
    struct Case {
        int width;
        int height;
        bool entry;
    };
    for (const Case c : {Case{200, 30, false}, Case{120, 25, true}, Case{5, 5, false},
                         Case{6, 9, false}, Case{4, 30, false}}) {
        again();
        wexoPlaceSlider(first, 10, 10, c.width, c.height);
        wexoSetSliderTyping(first, 1);
        if (c.entry) fake::deliverKeyboard(first, '\r', 5, 5);
        fake::deliverDisplay(first);
        const Drawn plain = frameOf(first, c.height);
        ASSERT_EQ(wexoFocusSlider(first), 0);
        const Drawn focused = frameOf(first, c.height);
        EXPECT_TRUE(plain.points.empty());
        EXPECT_EQ(focused.points, markOf(c.width, c.height)) << c.width << "x" << c.height;
        // The focused frame is the unfocused one with the mark, white, after
        // the slider's own drawing: only the swap and what follows it come
        // later.
        std::size_t swap = 0;
        while (swap < plain.calls.size() && plain.calls[swap].name != "glutSwapBuffers") swap++;
        ASSERT_LT(swap, plain.calls.size());
        const std::size_t added = focused.calls.size() - plain.calls.size();
        ASSERT_EQ(added, focused.points.empty() ? 0 : focused.points.size() + 3);
        for (std::size_t i = 0; i < plain.calls.size(); i++) {
            const std::size_t j = i < swap ? i : i + added;
            EXPECT_EQ(focused.calls[j].name, plain.calls[i].name) << i;
            EXPECT_EQ(focused.calls[j].args, plain.calls[i].args) << i;
        }
        if (added > 0) {
            EXPECT_EQ(focused.calls[swap].name, "glColor3f");
            EXPECT_EQ(focused.calls[swap].args, (std::vector<double>{1.0, 1.0, 1.0}));
            EXPECT_EQ(focused.calls[swap + 1].name, "glBegin");
            EXPECT_EQ(focused.calls[swap + added - 1].name, "glEnd");
        }
    }
}

// Whether the frame drew the panel slider at this rectangle, top-down: each
// begins by filling its rectangle, bottom-up, in a panel 200 high.
bool drewSliderAt(const Drawn& frame, int x, int y, int width, int height) {
    const std::vector<double> fill = {double(x), double(200 - y - height), double(x + width),
                                      double(200 - y)};
    return std::any_of(frame.calls.begin(), frame.calls.end(),
                       [&](const fake::Call& c) { return c.name == "glRectf" && c.args == fill; });
}

TEST_F(Focus, APanelDrawsTheSlidersTheFocusLeftAndReached) {
    fake::deliverDisplay(panel);
    fake::deliverDisplay(panel);
    fake::clearRedisplays();
    ASSERT_EQ(wexoFocusSlider(keyed), 0);
    EXPECT_GT(fake::window(panel).redisplays, 0);
    const Drawn reached = frameOf(panel, 200);
    std::set<std::pair<int, int>> expected = markOf(300, 30);
    EXPECT_EQ(reached.points, expected);
    EXPECT_TRUE(drewSliderAt(reached, 0, 0, 300, 30));
    fake::clearRedisplays();
    tab(panel, 0, 350, 190);
    EXPECT_GT(fake::window(panel).redisplays, 0);
    const Drawn moved = frameOf(panel, 200);
    expected.clear();
    for (const auto& [x, y] : markOf(300, 30)) expected.insert({x, y + 40});
    EXPECT_EQ(moved.points, expected);
    // The slider it left is drawn anew, without it.
    EXPECT_TRUE(drewSliderAt(moved, 0, 0, 300, 30));
    EXPECT_TRUE(drewSliderAt(moved, 0, 40, 300, 30));
}

// A callback that destroys the slider it is told of.
void destroyIt(int slider, float, void*) { wexoDestroySlider(slider); }

TEST_F(Focus, AFocusedSliderDestroyedFromItsOwnCallback) {
    wexoSetSliderCallback(keyed, destroyIt, nullptr);
    ASSERT_EQ(wexoFocusSlider(keyed), 0);
    fake::deliverSpecial(first, GLUT_KEY_RIGHT, 5, 5);
    EXPECT_EQ(wexoIsSlider(keyed), 0);
    EXPECT_EQ(wexoFocusedSlider(parent), 0);
    fake::deliverSpecialUp(first, GLUT_KEY_RIGHT, 5, 5);
    fake::advance(kKeyRelease);
    // Its release found nobody; the next Tab starts from the first.
    tab(panel, 0, 350, 190);
    EXPECT_EQ(wexoFocusedSlider(parent), first);
    // Through the program's handler too, the window current as it was.
    wexoSetSliderCallback(first, destroyIt, nullptr);
    fake::deliverSpecial(parent, GLUT_KEY_LEFT, 1, 1);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(currentAfter, parent);
    EXPECT_EQ(wexoFocusedSlider(parent), 0);
    EXPECT_TRUE(forwarded.empty());
}

TEST_F(Focus, WindowsDestroyedInEveryOrderWhileFocused) {
    // The first slider window, the panel, the last slider window and the
    // parent, each way, by the toolkit or by GLUT, with the focus on each of
    // the sliders in turn; keys, Tab and the program's calls go on
    // throughout.
    std::vector<int> order = {0, 1, 2, 3};
    do {
        for (int focused : {0, 1, 2}) {
            for (bool byGlut : {false, true}) {
                again();
                const int targets[3] = {first, keyed, last};
                ASSERT_EQ(wexoFocusSlider(targets[focused]), 0);
                for (int step : order) {
                    const int windows[4] = {first, panel, last, parent};
                    const int w = windows[step];
                    if (step == 3 || byGlut) {
                        if (fake::exists(w)) glutDestroyWindow(w);
                    } else if (step == 1) {
                        wexoDestroyPanel(w);
                    } else {
                        wexoDestroySlider(w);
                    }
                    const int now = wexoFocusedSlider(parent);
                    EXPECT_TRUE(now == 0 || wexoIsSlider(now));
                    for (int window : {first, panel, last, parent}) {
                        if (!fake::exists(window)) continue;
                        fake::deliverSpecial(window, GLUT_KEY_RIGHT, 5, 5);
                        fake::deliverSpecialUp(window, GLUT_KEY_RIGHT, 5, 5);
                        tab(window);
                    }
                    wexoHandleKey(parent, kTab, 0, 0);
                    wexoHandleSpecial(parent, GLUT_KEY_LEFT, 0, 0);
                    wexoHandlePress(parent);
                    fake::advance(kKeyRelease);
                }
                EXPECT_EQ(wexoFocusedSlider(parent), 0);
            }
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

}  // namespace
