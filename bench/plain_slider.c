/* SPDX-License-Identifier: MIT */
/* The comparison program: the plainest GLUT way to get a slider, a child
 * window with a rectangle knob that pages on a press beside it and follows
 * drags, printing a line per change. It draws the same layout and colours as
 * tarsel so that one harness measures both: a 20 px strip with the slider,
 * four 300 px panels of red and green lines below.
 */
#include <GL/glut.h>
#include <math.h>
#include <stdio.h>

/* Draws four panels of lines in a main window and a slider in a child window, all from state
   shared at file level. The slider's mouse and motion callbacks move knob, a pixel position that
   clampKnob keeps within its limits; report then derives value from it, prints the line and asks
   both windows to redraw, and display turns value into rotation angles. main creates both windows
   and places the knob before the main loop starts running callbacks. */
enum { kStrip = 20, kKnobBefore = 20, kKnobLength = 43, kLow = 23, kHighMargin = 26 };

static int mainWindow;
static int sliderWindow;
static int windowWidth = 600;
static int windowHeight = 620;
static int length = 580;
static int knob;
static int dragging;
static int lastX;
static float value = 0.5f;

/* The lower limit is applied last, so it wins when the slider is too short for both: at length 40
   the upper limit gives 14, then the knob goes to 23. */
static void clampKnob(void) {
    if (knob > length - kHighMargin) knob = length - kHighMargin;
    if (knob < kLow) knob = kLow;
}

static void report(void) {
    value = (float)(knob - kLow) / (float)(length - kLow - kHighMargin);
    printf("We got a \"slider(%f)\" event\n", (double)value);
    /* Marks the current window, which is the slider while its own callbacks run; the main window
       has to be named. */
    glutPostRedisplay();
    glutPostWindowRedisplay(mainWindow);
}

static void sliderDisplay(void) {
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(0.475f, 0.3f, 0.3f);
    glRectf(0, 0, (float)length, (float)kStrip);
    glColor3f(0.575f, 0.5f, 0.5f);
    glRectf((float)(knob - kKnobBefore), 3, (float)(knob - kKnobBefore + kKnobLength),
            (float)(kStrip - 3));
    glutSwapBuffers();
}

static void sliderReshape(int width, int height) {
    length = width;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    /* One unit per pixel, so the knob is drawn in the same horizontal coordinates as the mouse
       reports. */
    gluOrtho2D(0, width, 0, height);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    clampKnob();
}

static void sliderMouse(int button, int state, int x, int y) {
    (void)button;
    (void)y;
    dragging = 0;
    if (state != GLUT_DOWN) return;
    /* Less than 20 px either side of knob starts a drag; any other press pages by a 25th of the
       length, 23 px at length 580. */
    if (x > knob - kKnobBefore && x < knob + kKnobBefore) {
        dragging = 1;
        lastX = x;
    } else {
        knob += (int)((float)(x < knob ? -1 : 1) * (float)length / 25.0f);
    }
    clampKnob();
    report();
}

static void sliderMotion(int x, int y) {
    (void)y;
    if (!dragging) return;
    /* Moves by the pointer's step since the last event, so the knob keeps its offset from the
       pointer instead of jumping to it. */
    knob += x - lastX;
    lastX = x;
    clampKnob();
    report();
}

static void square(void) {
    glBegin(GL_LINE_LOOP);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glEnd();
}

static void display(void) {
    int side = (windowHeight - kStrip) / 2;
    if (windowWidth / 2 < side) side = windowWidth / 2;
    glClear(GL_COLOR_BUFFER_BIT);
    for (int n = 0; n < 4; n++) {
        /* GL counts viewports from the bottom, so panels 0 and 1 form the upper row, below the
           strip. */
        glViewport((n % 2) * side, (1 - n / 2) * side, side, side);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluOrtho2D(-2, 2, -2, 2);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor3f(0, 1, 0);
        glBegin(GL_LINE_LOOP);
        for (int i = 0; i < 100; i++) {
            const double a = i / 100.0 * 2 * 3.14159265;
            glVertex2f((float)cos(a), (float)sin(a));
        }
        glEnd();
        glColor3f(1, 0, 0);
        for (int k = 0; k < 20; k++) {
            /* The matrix isn't reset between squares, so the turns add up: with value 0.5, panel 0
               turns 9 degrees at a time and its last square stands at 180. */
            glRotatef(value * 18.0f * (float)(n + 1), 0, 0, 1);
            square();
        }
    }
    glutSwapBuffers();
}

static void reshape(int width, int height) {
    windowWidth = width;
    windowHeight = height;
    printf("We got a \"reshape(%d, %d)\" event\n", width, height);
    /* Position and size calls act on the current window, so the slider is selected first and the
       main window restored afterwards. */
    glutSetWindow(sliderWindow);
    glutPositionWindow(10, 0);
    glutReshapeWindow(width > 21 ? width - 20 : 1, kStrip);
    glutSetWindow(mainWindow);
}

int main(int argc, char** argv) {
    /* Line buffering sends each report line down a pipe at once instead of when a block fills. */
    setvbuf(stdout, NULL, _IOLBF, 0);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(600, 620);
    glutInitWindowPosition(50, 50);
    mainWindow = glutCreateWindow("Plain slider");
    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    glClearColor(1, 1, 1, 1);

    sliderWindow = glutCreateSubWindow(mainWindow, 10, 0, length, kStrip);
    glutDisplayFunc(sliderDisplay);
    glutReshapeFunc(sliderReshape);
    glutMouseFunc(sliderMouse);
    glutMotionFunc(sliderMotion);
    /* With length 580 and value 0.5 this is 265 + 23 = 288. */
    knob = (int)((float)(length - kLow - kHighMargin) * value) + kLow;

    glutSetWindow(mainWindow);
    glutMainLoop();
    return 0;
}
