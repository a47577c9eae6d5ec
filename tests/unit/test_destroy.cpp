// SPDX-License-Identifier: MIT
// Destroying sliders, their parents or both, through GLUT or the toolkit, in
// any order within one turn of the event loop or across turns: freeglut
// destroys windows at the end of a turn and frees one twice if it is named
// after itself or an ancestor in the same turn (the stand-in flags it).
#include <GL/glut.h>

#include <string>
#include <vector>

#include "support.h"

namespace {

void ignore(float) {}

class Destroy : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        parent = makeParent(600, 480);
        slider = wexoHorizontalSlider(parent, 10, 10, 300, 20, 0.5f, ignore);
        outer = wexoVerticalSlider(parent, 400, 10, 100, 400, 0.5f, ignore);
        // A slider inside another slider's window.
        inner = wexoHorizontalSlider(outer, 5, 5, 80, 20, 0.5f, ignore);
        kept = wexoHorizontalSlider(parent, 10, 300, 300, 20, 0.5f, ignore);
        glutSetWindow(parent);
    }

    int parent = 0;
    int slider = 0;
    int outer = 0;
    int inner = 0;
    int kept = 0;
};

// ---- the stand-in ---------------------------------------------------------------

TEST_F(Destroy, TheStandInFlagsAWindowNamedAfterItsParentInOneTurn) {
    glutDestroyWindow(parent);
    glutDestroyWindow(slider);
    // Both are still there until the turn ends, and the parent's handlers are gone.
    EXPECT_TRUE(fake::exists(parent) && fake::exists(slider));
    EXPECT_EQ(fake::window(parent).display, nullptr);
    fake::endTurn();
    ASSERT_EQ(fake::state().errors.size(), 1u);
    EXPECT_NE(fake::state().errors[0].find("freed twice"), std::string::npos);
    fake::state().errors.clear();

    // Child first is sound.
    const int p = makeParent(100, 100);
    const int c = glutCreateSubWindow(p, 0, 0, 10, 10);
    glutDestroyWindow(c);
    glutDestroyWindow(p);
    fake::endTurn();
    EXPECT_TRUE(fake::state().errors.empty());
    EXPECT_FALSE(fake::exists(c) || fake::exists(p));
}

// ---- every order ------------------------------------------------------------------

enum class Act {
    kGlutSlider,
    kWexoSlider,
    kGlutParent,
    kGlutOuter,
    kWexoOuter,
    kWexoInner,
    kGlutInner
};

struct Order {
    const char* name;
    std::vector<Act> acts;
    bool parentGoes;  // the top-level window goes too
};

const Order kOrders[] = {
    {"SliderByGlutThenWexo", {Act::kGlutSlider, Act::kWexoSlider}, false},
    {"SliderByWexoThenGlut", {Act::kWexoSlider, Act::kGlutSlider}, false},
    {"SliderByWexoTwice", {Act::kWexoSlider, Act::kWexoSlider}, false},
    {"ParentByGlutThenSliderByWexo", {Act::kGlutParent, Act::kWexoSlider}, true},
    {"SliderByWexoThenParentByGlut", {Act::kWexoSlider, Act::kGlutParent}, true},
    {"ParentByGlutThenEverySliderByWexo",
     {Act::kGlutParent, Act::kWexoSlider, Act::kWexoInner, Act::kWexoOuter},
     true},
    {"OuterByWexoThenInnerByWexo", {Act::kWexoOuter, Act::kWexoInner}, false},
    {"InnerByWexoThenOuterByWexo", {Act::kWexoInner, Act::kWexoOuter}, false},
    {"OuterByGlutThenInnerByWexo", {Act::kGlutOuter, Act::kWexoInner}, false},
    {"InnerByWexoThenOuterByGlut", {Act::kWexoInner, Act::kGlutOuter}, false},
    {"OuterByWexoThenInnerByGlut", {Act::kWexoOuter, Act::kGlutInner}, false},
    {"OuterByWexoThenParentByGlut", {Act::kWexoOuter, Act::kGlutParent}, true},
};

struct OrderCase {
    const Order* order;
    bool acrossTurns;  // each act in a turn of its own
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.order->name << (c.acrossTurns ? " across turns" : " in one turn");
}

class Orders : public Destroy, public ::testing::WithParamInterface<OrderCase> {
protected:
    int idOf(Act act) const {
        switch (act) {
            case Act::kGlutSlider:
            case Act::kWexoSlider:
                return slider;
            case Act::kGlutParent:
                return parent;
            case Act::kGlutOuter:
            case Act::kWexoOuter:
                return outer;
            default:
                return inner;
        }
    }

    static bool byWexo(Act act) {
        return act == Act::kWexoSlider || act == Act::kWexoOuter || act == Act::kWexoInner;
    }

    // The windows that go with the acts: the named ones and their children.
    std::vector<int> goneWith(const Order& order) const {
        std::vector<int> gone;
        for (Act act : order.acts) {
            const int id = idOf(act);
            gone.push_back(id);
            if (id == outer || id == parent) gone.push_back(inner);
            if (id == parent) {
                for (int s : {slider, outer, kept}) gone.push_back(s);
            }
        }
        return gone;
    }
};

TEST_P(Orders, NeverFreeTwicePrintNothingAndForgetEveryRecord) {
    const Order& order = *GetParam().order;
    const std::string out = stdoutOf([&] {
        for (Act act : order.acts) {
            const int id = idOf(act);
            if (byWexo(act)) {
                const int result = wexoDestroySlider(id);
                // A slider the program asked wexo to destroy is forgotten at once.
                EXPECT_EQ(wexoIsSlider(id), 0);
                EXPECT_EQ(wexoSliderValue(id), -1.0f);
                EXPECT_EQ(wexoSetSliderValue(id, 0.2f), -1);
                EXPECT_TRUE(result == 0 || result == -1);
            } else if (fake::exists(id) && !fake::closing(id)) {
                glutDestroyWindow(id);
            }
            // Every slider that is left may be asked anything meanwhile.
            for (int s : {slider, outer, inner, kept}) {
                if (wexoIsSlider(s) == 0) continue;
                EXPECT_EQ(wexoSetSliderValue(s, 0.25f), 0);
                EXPECT_EQ(wexoPlaceSlider(s, 10, 10, 60, 20), 0);
            }
            // Events of the turn still reach the windows on their way out.
            for (int s : {slider, outer, inner}) {
                if (!fake::exists(s)) continue;
                fake::deliverDisplay(s);
                fake::deliverPassive(s, 5, 5);
                fake::deliverMouse(s, GLUT_LEFT_BUTTON, GLUT_DOWN, 5, 5);
                fake::deliverMouse(s, GLUT_LEFT_BUTTON, GLUT_UP, 5, 5);
            }
            if (GetParam().acrossTurns) fake::advance(50);
        }
        // Past any repeat the presses armed.
        fake::advance(1000);
    });
    EXPECT_EQ(out, "");
    EXPECT_TRUE(fake::state().errors.empty()) << fake::state().errors.front();
    EXPECT_TRUE(fake::state().warnings.empty()) << fake::state().warnings.front();
    for (int id : goneWith(order)) {
        EXPECT_FALSE(fake::exists(id)) << id;
        EXPECT_EQ(wexoIsSlider(id), 0) << id;
    }
    EXPECT_EQ(fake::exists(parent), !order.parentGoes);
    EXPECT_EQ(wexoIsSlider(kept), order.parentGoes ? 0 : 1);
    // No record is left waiting, and nothing is left to fire.
    EXPECT_EQ(wexo::endingList, nullptr);
    EXPECT_EQ(fake::pendingTimers(), 0u);
}

std::vector<OrderCase> orderCases() {
    std::vector<OrderCase> cases;
    for (const Order& order : kOrders) {
        cases.push_back({&order, false});
        cases.push_back({&order, true});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Each, Orders, ::testing::ValuesIn(orderCases()), [](const auto& param) {
    return std::string(param.param.order->name) +
           (param.param.acrossTurns ? "AcrossTurns" : "InOneTurn");
});

// ---- what the program sees meanwhile ---------------------------------------------------

// A slider whose window GLUT destroys is one until freeglut closes it; a
// wexo call on it then does no harm.
TEST_F(Destroy, ASliderWhoseWindowGlutDestroysIsOneUntilTheTurnEnds) {
    glutDestroyWindow(slider);
    EXPECT_EQ(wexoIsSlider(slider), 1);
    EXPECT_EQ(wexoSetSliderValue(slider, 0.75f), 0);
    EXPECT_EQ(wexoSliderValue(slider), 0.75f);
    EXPECT_EQ(wexoDestroySlider(slider), 0);
    EXPECT_EQ(wexoIsSlider(slider), 0);
    fake::advance(10);
    EXPECT_FALSE(fake::exists(slider));
    // freeglut closed it first: the toolkit named it no more.
    EXPECT_EQ(fake::calls("glutDestroyWindow").size(), 1u);
}

// The toolkit names its windows only in a turn that began after the call,
// children before their parents.
TEST_F(Destroy, TheToolkitNamesItsWindowsInALaterTurnChildrenFirst) {
    wexoDestroySlider(outer);
    wexoDestroySlider(inner);
    fake::clearCalls();
    // The rest of this turn: the window is still there, and not yet named.
    fake::advance(0);
    EXPECT_TRUE(fake::calls("glutDestroyWindow").empty());
    EXPECT_TRUE(fake::exists(outer) && fake::exists(inner));
    fake::advance(1);
    const auto named = fake::calls("glutDestroyWindow");
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[0].args[0], inner);
    EXPECT_EQ(named[1].args[0], outer);
    EXPECT_FALSE(fake::exists(outer) || fake::exists(inner));
}

// A slider destroyed from a timer of the program's goes a turn later too.
void destroyFromTimer(int id) { wexoDestroySlider(id); }

TEST_F(Destroy, FromATimerTheWindowGoesInALaterTurn) {
    glutTimerFunc(5, destroyFromTimer, slider);
    fake::advance(5);
    EXPECT_EQ(wexoIsSlider(slider), 0);
    EXPECT_TRUE(fake::exists(slider));
    fake::advance(2);
    EXPECT_FALSE(fake::exists(slider));
}

// ---- callbacks ------------------------------------------------------------------------------

struct Seen {
    int isSlider = -2;
    int again = -2;
    float value = -2.0f;
    int calls = 0;
};
Seen seen;

void destroyAgainOnDone(int id, float, void*) {
    seen.calls++;
    seen.isSlider = wexoIsSlider(id);
    seen.value = wexoSliderValue(id);
    seen.again = wexoDestroySlider(id);
}

// The record is forgotten before the done callback that destroying triggers:
// a second destroy from there returns -1.
TEST_F(Destroy, TheDoneCallbackOfADestroySeesNoSlider) {
    seen = {};
    wexoSetSliderDoneCallback(slider, destroyAgainOnDone, nullptr);
    fake::deliverMouse(slider, GLUT_LEFT_BUTTON, GLUT_DOWN, 290, 10);  // pages up
    ASSERT_EQ(wexoSliderEditing(slider), 1);
    glutSetWindow(parent);
    EXPECT_EQ(wexoDestroySlider(slider), 0);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.isSlider, 0);
    EXPECT_EQ(seen.value, -1.0f);
    EXPECT_EQ(seen.again, -1);
    EXPECT_EQ(fake::state().current, parent);
    fake::advance(10);
    EXPECT_FALSE(fake::exists(slider));
    EXPECT_EQ(fake::calls("glutDestroyWindow").size(), 1u);
}

// A slider destroyed in its own change report is no slider from there on,
// and its window goes once.
void destroyInReport(int id, float, void*) {
    EXPECT_EQ(wexoDestroySlider(id), 0);
    EXPECT_EQ(wexoIsSlider(id), 0);
    EXPECT_EQ(wexoDestroySlider(id), -1);
}

TEST_F(Destroy, DestroyedInItsChangeReport) {
    wexoSetSliderCallback(slider, destroyInReport, nullptr);
    const std::string out = stdoutOf([&] {
        fake::deliverMouse(slider, GLUT_LEFT_BUTTON, GLUT_DOWN, 290, 10);
        fake::deliverMouse(slider, GLUT_LEFT_BUTTON, GLUT_UP, 290, 10);
        fake::deliverPassive(slider, 20, 10);
        fake::deliverDisplay(slider);
        fake::advance(600);
    });
    EXPECT_EQ(out, "");
    EXPECT_FALSE(fake::exists(slider));
    EXPECT_EQ(fake::calls("glutDestroyWindow").size(), 1u);
}

}  // namespace
