/* SPDX-License-Identifier: MIT */
/* A figure drawn from a few parameters, each on a labelled wexo slider in the
 * program's own units: a polygon of 3 to 12 sides (whole numbers, one step
 * each), turned by 0 to 360 degrees and scaled from a quarter to four times
 * its size on a logarithmic slider, so that halving and doubling are as far
 * apart either way, its edges rippled by a waveform: sine, square, saw or
 * noise. Each slider shows its name and value on itself; the waveform's shows
 * the waveform's name, through a text callback.
 *
 * With the pointer over a slider, the arrow keys, Page Up, Page Down, Home,
 * End and the wheel move it; Enter, or Ctrl and a click on the knob, opens an
 * entry to type an exact value into, committed with Enter and dropped with
 * Escape. Tab and Shift+Tab move the keyboard focus from slider to slider,
 * and so does a click on one; the focused slider, dotted round, takes the
 * keys wherever the pointer is, over the figure too, until Escape or a click
 * on the figure. `r` puts them all back.
 *
 * Each line is printed as it happens:
 *   reshape WIDTH HEIGHT           the window got a new size
 *   NAME VALUE                     a slider moved (sides, turn, scale, wave), as %g
 *   figure SIDES TURN SCALE WAVE   an edit ended: the figure now drawn
 *   reset                          `r` put the parameters back
 */
#include <math.h>
#include <stdio.h>

#include <GL/glut.h>

#include "wexo.h"

struct parameter {
    const char* name;
    const char* format;
    float min, max;
    int steps; /* 0: continuous */
    int logarithmic;
    float start;
    float value;
    int slider;
};

enum { kSides, kTurn, kScale, kWave, kParameters };

/* The turn's format is UTF-8: the degree sign is drawn from the font's Latin-1. */
static struct parameter parameters[kParameters] = {
    {"sides", "sides %.0f", 3.0f, 12.0f, 10, 0, 5.0f, 0.0f, 0},
    {"turn", "turn %.0f\u00b0", 0.0f, 360.0f, 0, 0, 0.0f, 0.0f, 0},
    {"scale", "scale %.2fx", 0.25f, 4.0f, 0, 1, 1.0f, 0.0f, 0},
    {"wave", NULL, 0.0f, 3.0f, 4, 0, 0.0f, 0.0f, 0}};

enum { kSine, kSquare, kSaw, kNoise, kWaves };
static const char* const waveNames[kWaves] = {"sine", "square", "saw", "noise"};

static int waveOf(float value) {
    const int wave = (int)(value + 0.5f);
    return wave < 0 ? 0 : wave >= kWaves ? kWaves - 1 : wave;
}

/* The waveform's slider shows its name rather than its number. */
static int waveText(int slider, float value, char* buffer, int size, void* data) {
    (void)slider;
    (void)data;
    return snprintf(buffer, (size_t)size, "%s", waveNames[waveOf(value)]);
}

/* The waveform at phase 0 to 1, from -1 to 1; the noise is the same each time. */
static double waveAt(int wave, double phase) {
    const double pi = 3.14159265358979323846;
    double noise;
    switch (wave) {
        case kSine:
            return sin(2.0 * pi * phase);
        case kSquare:
            return phase < 0.5 ? 1.0 : -1.0;
        case kSaw:
            return 2.0 * phase - 1.0;
        default:
            noise = sin(phase * 127.1 + 311.7) * 43758.5453;
            return 2.0 * (noise - floor(noise)) - 1.0;
    }
}

enum { kMargin = 10, kSliderHeight = 20, kSliderGap = 8 };

static int windowWidth;
static int windowHeight;

/* The strip of sliders across the top; the figure fills the rest. */
enum { kRipples = 24 };
static const double kRipple = 0.06;

static int stripHeight(void) { return kMargin + kParameters * (kSliderHeight + kSliderGap); }

static void display(void) {
    const double pi = 3.14159265358979323846;
    const int sides = (int)(parameters[kSides].value + 0.5f);
    const double turn = parameters[kTurn].value * pi / 180.0;
    const int areaHeight = windowHeight - stripHeight();
    const double cx = windowWidth / 2.0;
    const double cy = areaHeight / 2.0;
    const double reach = (areaHeight < windowWidth ? areaHeight : windowWidth) / 8.0;
    const double radius = reach * parameters[kScale].value;
    int i;
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(0.9f, 0.8f, 0.3f);
    /* Each edge from corner to corner, pushed out and in by the waveform. */
    glBegin(GL_LINE_LOOP);
    for (i = 0; i < sides; i++) {
        const double a0 = turn + 2.0 * pi * i / sides;
        const double a1 = turn + 2.0 * pi * (i + 1) / sides;
        int k;
        for (k = 0; k < kRipples; k++) {
            const double t = (double)k / kRipples;
            const double x = cos(a0) + (cos(a1) - cos(a0)) * t;
            const double y = sin(a0) + (sin(a1) - sin(a0)) * t;
            const double r = radius * (1.0 + kRipple * waveAt(waveOf(parameters[kWave].value), t));
            glVertex2f((float)(cx + r * x), (float)(cy + r * y));
        }
    }
    glEnd();
    /* A spoke to the first corner shows the turn. */
    glBegin(GL_LINES);
    glVertex2f((float)cx, (float)cy);
    glVertex2f((float)(cx + radius * cos(turn)), (float)(cy + radius * sin(turn)));
    glEnd();
    glutSwapBuffers();
}

static void reshape(int width, int height) {
    printf("reshape %d %d\n", width, height);
    windowWidth = width;
    windowHeight = height;
    wexoReshape(width, height);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, width, 0, height);
    glMatrixMode(GL_MODELVIEW);
    glutPostRedisplay();
}

static void changed(int slider, float value, void* data) {
    struct parameter* p = data;
    (void)slider;
    p->value = value;
    printf("%s %g\n", p->name, (double)value);
    glutPostRedisplay();
}

static void done(int slider, float value, void* data) {
    struct parameter* p = data;
    (void)slider;
    p->value = value;
    printf("figure %g %g %g %s\n", (double)parameters[kSides].value,
           (double)parameters[kTurn].value, (double)parameters[kScale].value,
           waveNames[waveOf(parameters[kWave].value)]);
}

static void reset(void) {
    int i;
    for (i = 0; i < kParameters; i++) {
        parameters[i].value = parameters[i].start;
        wexoSetSliderValue(parameters[i].slider, parameters[i].start);
    }
    printf("reset\n");
    glutPostRedisplay();
}

/* The program's own keys, also those the sliders leave to it. */
static void keyboard(unsigned char key, int x, int y) {
    (void)x;
    (void)y;
    if (key == 'r') reset();
}

/* Over the figure the keys go to the focused slider first. */
static int window;

static void figureKeyboard(unsigned char key, int x, int y) {
    if (wexoHandleKey(window, key, x, y) == 0) keyboard(key, x, y);
}

static void figureSpecial(int key, int x, int y) { wexoHandleSpecial(window, key, x, y); }

static void figureKeyboardUp(unsigned char key, int x, int y) {
    wexoHandleKeyUp(window, key, x, y);
}

static void figureSpecialUp(int key, int x, int y) { wexoHandleSpecialUp(window, key, x, y); }

static void figureMouse(int button, int state, int x, int y) {
    (void)button;
    (void)x;
    (void)y;
    if (state == GLUT_DOWN) wexoHandlePress(window);
}

static void addSliders(int parent) {
    int i;
    for (i = 0; i < kParameters; i++) {
        struct parameter* p = &parameters[i];
        const int y = kMargin + i * (kSliderHeight + kSliderGap);
        const int id =
            wexoHorizontalSlider(parent, kMargin, y, -kMargin, kSliderHeight, 0.0f, NULL);
        p->slider = id;
        /* The range first: the value is then in its units. */
        wexoSetSliderRange(id, p->min, p->max);
        wexoSetSliderLogarithmic(id, p->logarithmic);
        if (p->steps != 0) wexoSetSliderSteps(id, p->steps);
        wexoSetSliderValue(id, p->start);
        p->value = wexoSliderValue(id);
        if (p->format != NULL) wexoSetSliderFormat(id, p->format);
        if (i == kWave) wexoSetSliderText(id, waveText, NULL);
        wexoSetSliderCallback(id, changed, p);
        wexoSetSliderDoneCallback(id, done, p);
        wexoSetSliderKeys(id, 1);
        wexoSetSliderWheel(id, 1);
        wexoSetSliderTyping(id, 1);
    }
}

int main(int argc, char** argv) {
    setvbuf(stdout, NULL, _IOLBF, 0);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(420, 360);
    window = glutCreateWindow("Parameters");
    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    glutKeyboardFunc(figureKeyboard);
    glutSpecialFunc(figureSpecial);
    glutKeyboardUpFunc(figureKeyboardUp);
    glutSpecialUpFunc(figureSpecialUp);
    glutMouseFunc(figureMouse);
    glClearColor(0.15f, 0.15f, 0.2f, 1);
    addSliders(window);
    wexoForwardKeys(window, keyboard, NULL);
    wexoSetFocus(window, 1);
    glutMainLoop();
    return 0;
}
