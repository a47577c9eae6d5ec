// SPDX-License-Identifier: MIT
// A drag whose slider a layout moves or resizes under a pointer that stays:
// the move changes no value, and the drag goes on from where the pointer is.
#include <GL/glut.h>

#include <ostream>

#include "support.h"

namespace {

enum class Kind { kWindow, kPanel };
enum class Move { kResize, kPlaceSlider, kPlacePanel };

struct CarryCase {
    Kind kind;
    bool vertical;
    bool fine;  // Shift held at the press: a tenth of the pointer's travel
    Move move;
};

void PrintTo(const CarryCase& c, std::ostream* os) {
    const char* moves[] = {"resize", "placeSlider", "placePanel"};
    *os << (c.kind == Kind::kPanel ? "panel " : "window ")
        << (c.vertical ? "vertical " : "horizontal ") << (c.fine ? "fine " : "")
        << moves[static_cast<int>(c.move)];
}

std::vector<float> reports;
std::vector<float> dones;

void report(int, float value, void*) { reports.push_back(value); }
void done(int, float value, void*) { dones.push_back(value); }

class CarriedDrag : public ToolkitTest, public ::testing::WithParamInterface<CarryCase> {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        reports.clear();
        dones.clear();
        parent = makeParent(600, 620);
    }

    // Docked to the far edges, so that a larger parent carries it.
    int make(const CarryCase& c) {
        int in = parent;
        if (c.kind == Kind::kPanel) {
            panel = wexoCreatePanel(parent, -1, -1, 450, 450);
            in = panel;
        }
        const int id =
            c.kind == Kind::kPanel
                ? (c.vertical ? wexoVerticalSlider(in, 40, 20, 20, -21, 0.4f, nullptr)
                              : wexoHorizontalSlider(in, 20, 40, -21, 20, 0.4f, nullptr))
                : (c.vertical ? wexoVerticalSlider(in, 100, -1, 20, 400, 0.4f, nullptr)
                              : wexoHorizontalSlider(in, -1, 100, 400, 20, 0.4f, nullptr));
        wexoSetSliderCallback(id, report, nullptr);
        wexoSetSliderDoneCallback(id, done, nullptr);
        return id;
    }

    // Each moves or resizes the slider, its panel or its window.
    void carry(const CarryCase& c, int id) const {
        switch (c.move) {
            case Move::kResize:
                fake::window(parent).width = 650;
                fake::window(parent).height = 670;
                wexoReshapeWindow(parent, 650, 670);
                break;
            case Move::kPlaceSlider:
                if (c.kind == Kind::kPanel) {
                    ASSERT_EQ(c.vertical ? wexoPlaceSlider(id, 70, 50, 20, -41)
                                         : wexoPlaceSlider(id, 50, 70, -41, 20),
                              0);
                } else {
                    ASSERT_EQ(c.vertical ? wexoPlaceSlider(id, 130, 170, 20, 380)
                                         : wexoPlaceSlider(id, 170, 130, 380, 20),
                              0);
                }
                break;
            case Move::kPlacePanel:
                ASSERT_EQ(wexoPlacePanel(panel, 120, 140, 420, 430), 0);
                break;
        }
    }

    // The knob's place in the parent's pixels, top-down.
    static void knobInParent(int id, int* x, int* y) {
        const wexo::Slider* s = record(id);
        const fake::Window& host = fake::window(s->host->window);
        const int left = host.x + s->rect.x;
        const int top = host.y + s->rect.y;
        *x = s->vertical ? left + 10 : left + s->knob;
        *y = s->vertical ? top + s->rect.height - s->knob : top + 10;
    }

    // Events at a place of the parent, as the host's window gets them.
    static void at(int id, int x, int y, int* lx, int* ly) {
        const fake::Window& host = fake::window(record(id)->host->window);
        *lx = x - host.x;
        *ly = y - host.y;
    }

    int parent = 0;
    int panel = 0;
};

TEST_P(CarriedDrag, TheMoveChangesNothingAndThePointerGoesOnFromWhereItIs) {
    const CarryCase c = GetParam();
    const int id = make(c);
    const int window = record(id)->host->window;
    // Along the knob's axis, towards its high end.
    int x = 0;
    int y = 0;
    knobInParent(id, &x, &y);
    const auto moveBy = [&](int d) {
        if (c.vertical) {
            y -= d;
        } else {
            x += d;
        }
        int lx = 0;
        int ly = 0;
        at(id, x, y, &lx, &ly);
        fake::deliverMotion(window, lx, ly);
    };
    int lx = 0;
    int ly = 0;
    at(id, x, y, &lx, &ly);
    fake::deliverMouseWith(window, c.fine ? GLUT_ACTIVE_SHIFT : 0, GLUT_LEFT_BUTTON, GLUT_DOWN, lx,
                           ly);
    ASSERT_EQ(wexo::interaction.dragSlider, record(id));
    const int unit = c.fine ? 10 : 1;
    const int pressed = record(id)->knob;
    moveBy(7 * unit);
    ASSERT_EQ(record(id)->knob, pressed + 7);
    const float left = wexoSliderValue(id);
    ASSERT_NE(left, 0.4f);
    const std::size_t heard = reports.size();

    int beforeX = 0;
    int beforeY = 0;
    knobInParent(id, &beforeX, &beforeY);
    carry(c, id);
    const int carried = record(id)->knob;
    int afterX = 0;
    int afterY = 0;
    knobInParent(id, &afterX, &afterY);
    ASSERT_NE(c.vertical ? afterY : afterX, c.vertical ? beforeY : beforeX)
        << "the knob must move under the pointer";
    EXPECT_EQ(wexoSliderValue(id), left);
    EXPECT_EQ(reports.size(), heard) << "a layout is no change by the user";

    // The pointer where it stood, in the window's new pixels: nothing moves.
    moveBy(0);
    EXPECT_EQ(record(id)->knob, carried);
    EXPECT_EQ(reports.back(), left);
    // A pixel of the knob's own, and back to the value exactly.
    moveBy(unit);
    EXPECT_EQ(record(id)->knob, carried + 1);
    EXPECT_NE(reports.back(), left);
    moveBy(-unit);
    EXPECT_EQ(record(id)->knob, carried);
    EXPECT_EQ(reports.back(), left);
    EXPECT_EQ(wexoSliderValue(id), left);

    at(id, x, y, &lx, &ly);
    fake::deliverMouse(window, GLUT_LEFT_BUTTON, GLUT_UP, lx, ly);
    ASSERT_EQ(dones.size(), 1u);
    EXPECT_EQ(dones[0], left);
}

std::vector<CarryCase> carryCases() {
    std::vector<CarryCase> cases;
    for (Kind kind : {Kind::kWindow, Kind::kPanel}) {
        for (bool vertical : {false, true}) {
            for (bool fine : {false, true}) {
                for (Move move : {Move::kResize, Move::kPlaceSlider, Move::kPlacePanel}) {
                    if (move == Move::kPlacePanel && kind != Kind::kPanel) continue;
                    cases.push_back(CarryCase{kind, vertical, fine, move});
                }
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, CarriedDrag, ::testing::ValuesIn(carryCases()));

}  // namespace
