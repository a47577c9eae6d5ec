// SPDX-License-Identifier: MIT
// The demo's start-up, its reshape handler and the slider's client.
#include <GL/glut.h>

#include "support.h"
#include "tarsel.h"

namespace {

// Start-up and the handlers work on globals that outlive a test, so the fixture gives each test
// the same known values before anything runs.
class Shell : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // StartsUpInOrder expects to find this exact value after start-up, which shows that
        // creating the slider did not call its callback.
        sceneTime = 0.5f;
        windowWidth = 0;
        windowHeight = 0;
        repaintsPending = 0;
    }

    // Runs the whole start-up and returns, since the main loop here only records its call. The
    // arguments are writable arrays because argv holds plain char pointers, and argc leaves out
    // the closing null.
    static void start() {
        char name[] = "tarsel";
        char unknown[] = "--no-such-option";
        char* argv[] = {name, unknown, nullptr};
        int argc = 2;
        startTarsel(&argc, argv);
    }
};

TEST_F(Shell, StartsUpInOrder) {
    start();
    const std::vector<std::string> expected = {"glutInit",
                                               "glutInitDisplayMode",
                                               "glutInitWindowSize",
                                               "glutInitWindowPosition",
                                               "glutCreateWindow",
                                               "glutDisplayFunc",
                                               "glutReshapeFunc",
                                               "glClearColor",
                                               "glutGet",
                                               "glutGetWindow",
                                               "glutSetWindow",
                                               "glutGet",
                                               "glutGet",
                                               "glutCreateSubWindow",
                                               "glutDisplayFunc",
                                               "glutMouseFunc",
                                               "glutMotionFunc",
                                               "glutPassiveMotionFunc",
                                               "glutEntryFunc",
                                               "glutReshapeFunc",
                                               "glutWindowStatusFunc",
                                               "glutCloseFunc",
                                               "glDisable",
                                               "glDisable",
                                               "glViewport",
                                               "glMatrixMode",
                                               "glLoadIdentity",
                                               "gluOrtho2D",
                                               "glMatrixMode",
                                               "glLoadIdentity",
                                               "glutMainLoop"};
    EXPECT_EQ(fake::callNames(), expected);

    const auto& s = fake::state();
    // The command line goes to GLUT unchanged.
    EXPECT_EQ(s.initArgs, (std::vector<std::string>{"tarsel", "--no-such-option"}));
    EXPECT_EQ(s.displayMode, unsigned{GLUT_RGB | GLUT_DOUBLE});
    EXPECT_EQ(fake::calls("glutInitWindowSize")[0].args, (std::vector<double>{600, 620}));
    EXPECT_EQ(fake::calls("glutInitWindowPosition")[0].args, (std::vector<double>{50, 50}));

    const int mainWindow = 1;
    EXPECT_EQ(fake::window(mainWindow).title, "Tarsel");
    EXPECT_EQ(fake::window(mainWindow).display, display);
    EXPECT_EQ(fake::window(mainWindow).reshape, reshape);
    const fake::Call clear = fake::calls("glClearColor")[0];
    EXPECT_EQ(clear.window, mainWindow);
    EXPECT_EQ(clear.args, (std::vector<double>{1, 1, 1, 1}));

    const wexo::Slider* slider = wexo::sliderList;
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->next, nullptr);
    EXPECT_EQ(slider->host->parent, mainWindow);
    EXPECT_EQ(slider->vertical, 0);
    EXPECT_EQ(slider->given.x, 10);
    EXPECT_EQ(slider->given.y, 0);
    EXPECT_EQ(slider->given.width, -10);
    EXPECT_EQ(slider->given.height, 20);
    EXPECT_EQ(slider->knob, 288);
    EXPECT_EQ(slider->callback, ::slider);
    EXPECT_EQ(fake::window(slider->id).width, 580);
    // Nothing was reported or drawn before the loop.
    EXPECT_EQ(sceneTime, 0.5f);
    EXPECT_TRUE(fake::calls("glutPostRedisplay").empty());
}

TEST_F(Shell, ReshapeStoresReportsAndLaysOut) {
    start();
    const int mainWindow = 1;
    std::string out = stdoutOf([&] { fake::deliverReshape(mainWindow, 800, 620); });
    EXPECT_EQ(out, "We got a \"reshape(800, 620)\" event\n");
    EXPECT_EQ(windowWidth, 800);
    EXPECT_EQ(windowHeight, 620);
    EXPECT_EQ(fake::window(wexo::sliderList->id).width, 780);
    // The handler sets no viewport of the main window itself.
    for (const fake::Call& c : fake::calls("glViewport")) EXPECT_NE(c.window, mainWindow);
}

TEST_F(Shell, ReshapeStoresSizesBeforeTheLayoutPass) {
    start();
    // Drops the start-up calls, so the first call left in the record belongs to the reshape.
    fake::clearCalls();
    stdoutOf([] { fake::deliverReshape(1, 333, 444); });
    // The layout pass is the first thing that calls GLUT; the sizes are stored by then.
    ASSERT_FALSE(fake::state().calls.empty());
    EXPECT_EQ(windowWidth, 333);
    EXPECT_EQ(windowHeight, 444);
    EXPECT_EQ(fake::state().calls.front().name, "glutGetWindow");
}

TEST_F(Shell, DrawsOneMoreFrameAfterEachReshape) {
    start();
    const int mainWindow = 1;
    stdoutOf([&] { fake::deliverReshape(mainWindow, 800, 620); });
    // Forgets the requests made by the reshape itself, so the count below holds only what drawing
    // asks for.
    fake::clearRedisplays();
    fake::deliverDisplay(mainWindow);
    EXPECT_EQ(fake::window(mainWindow).redisplays, 1);
    // The extra frame asks for no further one: nothing redraws while idle.
    fake::deliverDisplay(mainWindow);
    fake::deliverDisplay(mainWindow);
    EXPECT_EQ(fake::window(mainWindow).redisplays, 1);
}

TEST_F(Shell, EachSliderValuePrintsOneLineAndRedrawsTheCurrentWindow) {
    start();
    // The callback redraws whichever window is current, so the main window is selected for the
    // counts below.
    glutSetWindow(1);
    fake::clearRedisplays();
    // The repeated 0.5 shows that an unchanged value is still printed and redrawn; 0 and 1 are the
    // ends of the range. Each value is exact in binary, so comparing floats for equality is sound.
    struct {
        float value;
        const char* line;
    } cases[] = {{0.5f, "We got a \"slider(0.500000)\" event\n"},
                 {0.5f, "We got a \"slider(0.500000)\" event\n"},
                 {0.0f, "We got a \"slider(0.000000)\" event\n"},
                 {1.0f, "We got a \"slider(1.000000)\" event\n"},
                 {0.25f, "We got a \"slider(0.250000)\" event\n"}};
    int redraws = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(stdoutOf([&] { slider(c.value); }), c.line);
        EXPECT_EQ(sceneTime, c.value);
        // The count is not cleared between cases, so it must rise by exactly one each time, from 1
        // to 5.
        EXPECT_EQ(fake::window(1).redisplays, ++redraws);
    }
}

}  // namespace
