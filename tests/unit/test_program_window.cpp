// SPDX-License-Identifier: MIT
// The program's window after the toolkit's handlers and timers: freeglut
// leaves current the window whose handler ran last, which the program's idle
// function and timers then see; after a slider window's or a panel's handler
// the parent is current, as if the slider were not there.
#include <GL/glut.h>

#include <string>
#include <vector>

#include "support.h"

namespace {

void keyDown(unsigned char, int, int) {}
void specialDown(int, int, int) {}

// What an animated scene does: asks for its next frame from idle.
void animate() { glutPostRedisplay(); }

struct Event {
    const char* name;
    // Delivered to the host's window, the pointer at `along` on the slider's
    // knob axis and 10 px down; `knob` is where the knob is.
    void (*deliver)(int window, int knob, int dx);
};

void PrintTo(const Event& e, std::ostream* os) { *os << e.name; }

// A parent with a slider window and a panel, their keys and typing on and
// the keys forwarded, and a second top-level window.
class Hosts : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        parent = makeParent(600, 400);
        other = glutCreateWindow("other");
        window = wexoHorizontalSlider(parent, 10, 10, 300, 20, 0.5f, nullptr);
        panel = wexoCreatePanel(parent, 10, 100, 300, 60);
        panelSlider = wexoHorizontalSlider(panel, 20, 0, 200, 20, 0.5f, nullptr);
        for (int s : {window, panelSlider}) {
            wexoSetSliderKeys(s, 1);
            wexoSetSliderTyping(s, 1);
        }
        ASSERT_EQ(wexoForwardKeys(parent, keyDown, specialDown), 0);
        ASSERT_EQ(wexoForwardKeyUps(parent, keyDown, specialDown), 0);
        fake::advance(0);
    }

    int parent = 0;
    int other = 0;
    int window = 0;
    int panel = 0;
    int panelSlider = 0;
};

class ProgramWindow : public Hosts, public ::testing::WithParamInterface<Event> {};

TEST_P(ProgramWindow, AfterEveryHandlerTheParentIsCurrent) {
    for (const bool inPanel : {false, true}) {
        const int host = inPanel ? panel : window;
        const int slider = inPanel ? panelSlider : window;
        const int dx = inPanel ? 20 : 0;
        // Whatever window the program had current before freeglut's event.
        glutSetWindow(other);
        GetParam().deliver(host, record(slider)->knob, dx);
        EXPECT_EQ(fake::state().current, parent) << (inPanel ? "panel" : "slider window");
    }
}

const Event kEvents[] = {
    {"press_on_the_knob",
     [](int w, int knob, int dx) {
         fake::deliverMouse(w, GLUT_LEFT_BUTTON, GLUT_DOWN, knob + dx, 10);
     }},
    {"press_and_drag",
     [](int w, int knob, int dx) {
         fake::deliverMouse(w, GLUT_LEFT_BUTTON, GLUT_DOWN, knob + dx, 10);
         glutSetWindow(w);
         fake::deliverMotion(w, knob + dx + 30, 10);
     }},
    {"release", [](int w, int knob,
                   int dx) { fake::deliverMouse(w, GLUT_LEFT_BUTTON, GLUT_UP, knob + dx, 10); }},
    {"press_beside_the_knob",
     [](int w, int, int dx) { fake::deliverMouse(w, GLUT_LEFT_BUTTON, GLUT_DOWN, dx + 2, 10); }},
    {"ctrl_press_opening_an_entry",
     [](int w, int knob, int dx) {
         fake::deliverMouseWith(w, GLUT_ACTIVE_CTRL, GLUT_LEFT_BUTTON, GLUT_DOWN, knob + dx, 10);
     }},
    {"wheel", [](int w, int knob, int dx) { fake::deliverMouse(w, 3, GLUT_DOWN, knob + dx, 10); }},
    {"hover_onto_the_knob",
     [](int w, int knob, int dx) { fake::deliverPassive(w, knob + dx, 10); }},
    {"motion_without_a_drag",
     [](int w, int knob, int dx) { fake::deliverMotion(w, knob + dx, 10); }},
    {"entered", [](int w, int, int) { fake::deliverEntry(w, GLUT_ENTERED); }},
    {"left", [](int w, int, int) { fake::deliverEntry(w, GLUT_LEFT); }},
    {"reshaped", [](int w, int, int) { fake::deliverReshape(w, 300, fake::window(w).height); }},
    {"uncovered", [](int w, int, int) { fake::deliverWindowStatus(w, GLUT_FULLY_RETAINED); }},
    {"own_key", [](int w, int, int dx) { fake::deliverSpecial(w, GLUT_KEY_RIGHT, dx + 50, 10); }},
    {"own_key_released",
     [](int w, int, int dx) {
         fake::deliverSpecial(w, GLUT_KEY_RIGHT, dx + 50, 10);
         glutSetWindow(w);
         fake::deliverSpecialUp(w, GLUT_KEY_RIGHT, dx + 50, 10);
     }},
    {"forwarded_key",
     [](int w, int, int dx) { fake::deliverSpecial(w, GLUT_KEY_F1, dx + 50, 10); }},
    {"forwarded_release",
     [](int w, int, int dx) { fake::deliverSpecialUp(w, GLUT_KEY_F1, dx + 50, 10); }},
    {"forwarded_character", [](int w, int, int dx) { fake::deliverKeyboard(w, 'q', dx + 50, 10); }},
    {"forwarded_character_release",
     [](int w, int, int dx) { fake::deliverKeyboardUp(w, 'q', dx + 50, 10); }},
    {"enter_opening_an_entry",
     [](int w, int, int dx) { fake::deliverKeyboard(w, '\r', dx + 50, 10); }},
    {"key_beside_every_slider",
     [](int w, int, int) { fake::deliverSpecial(w, GLUT_KEY_F2, 290, 50); }},
};

INSTANTIATE_TEST_SUITE_P(Handlers, ProgramWindow, ::testing::ValuesIn(kEvents),
                         [](const auto& param) { return std::string(param.param.name); });

class Timers : public Hosts {};

// A timer of the toolkit's leaves current the window current when it fired,
// or the parent for a slider's window.
TEST_F(Timers, AnAutoRepeatKeepsTheProgramsWindow) {
    for (const bool inPanel : {false, true}) {
        const int host = inPanel ? panel : window;
        fake::deliverMouse(host, GLUT_LEFT_BUTTON, GLUT_DOWN, inPanel ? 22 : 2, 10);
        // Another window, the host's own, and none, as after the program
        // destroyed the window that was current.
        struct {
            int before;
            unsigned long wait;
            int after;
        } const cases[] = {{other, 500, other}, {host, 20, parent}, {0, 20, parent}};
        for (const auto& c : cases) {
            if (c.before != 0) glutSetWindow(c.before);
            fake::state().current = c.before;
            fake::clearCalls();
            fake::advance(c.wait);
            ASSERT_FALSE(fake::calls("glutPostRedisplay").empty());
            EXPECT_EQ(fake::state().current, c.after) << c.before;
        }
        fake::deliverMouse(host, GLUT_LEFT_BUTTON, GLUT_UP, inPanel ? 22 : 2, 10);
    }
}

TEST_F(Timers, AKeysReleaseKeepsTheProgramsWindow) {
    int heardDone = 0;
    static int* done = nullptr;
    done = &heardDone;
    wexoSetSliderDoneCallback(
        window, [](int, float, void*) { ++*done; }, nullptr);
    fake::deliverSpecial(window, GLUT_KEY_RIGHT, 50, 10);
    fake::deliverSpecialUp(window, GLUT_KEY_RIGHT, 50, 10);
    glutSetWindow(other);
    fake::advance(30);
    EXPECT_EQ(heardDone, 1);
    EXPECT_EQ(fake::state().current, other);
}

TEST_F(Timers, DestroyingTheCurrentSlidersWindowLeavesItsParentCurrent) {
    ASSERT_EQ(wexoDestroySlider(window), 0);
    // The program makes the window current itself while it waits to go.
    glutSetWindow(window);
    fake::advance(10);
    EXPECT_FALSE(fake::exists(window));
    EXPECT_EQ(fake::state().current, parent);
    // Another window current stays so.
    ASSERT_EQ(wexoDestroyPanel(panel), 0);
    glutSetWindow(other);
    fake::advance(10);
    EXPECT_FALSE(fake::exists(panel));
    EXPECT_EQ(fake::state().current, other);
}

TEST_F(Timers, TheDisplayHandlersCallerKeepsItsWindow) {
    for (const int host : {window, panel}) {
        glutSetWindow(other);
        fake::clearCalls();
        fake::deliverDisplay(host);
        EXPECT_FALSE(fake::calls("glutSwapBuffers").empty() &&
                     fake::calls("glXCopySubBufferMESA").empty());
        EXPECT_EQ(fake::state().current, other);
    }
}

// An idle function asking for the next frame redraws the program's scene,
// not the slider last hovered or dragged.
TEST_F(Timers, AnIdleRedisplayRedrawsTheProgramsScene) {
    glutIdleFunc(animate);
    for (const int host : {window, panel}) {
        const int knob =
            record(host == panel ? panelSlider : window)->knob + (host == panel ? 20 : 0);
        // A drag, then the pointer hovering on.
        fake::deliverMouse(host, GLUT_LEFT_BUTTON, GLUT_DOWN, knob, 10);
        fake::deliverMotion(host, knob + 15, 10);
        fake::deliverMouse(host, GLUT_LEFT_BUTTON, GLUT_UP, knob + 15, 10);
        fake::deliverPassive(host, knob + 60, 10);
        fake::clearRedisplays();
        fake::advance(0);
        fake::advance(0);
        EXPECT_EQ(fake::window(parent).redisplays, 2);
        EXPECT_EQ(fake::window(host).redisplays, 0);
    }
}

}  // namespace
