/* SPDX-License-Identifier: MIT */
/* A colour picker on wexo: three horizontal sliders, red, green and blue,
 * above a swatch of the colour they make. Each slider runs from 0 to 255 in
 * 256 steps, one for each byte of its channel, shows its channel and value
 * on itself and has a trough tinted in its channel's colour. The three share
 * one callback: its data is the table of channels and the slider it is told
 * of picks the row.
 *
 * With the pointer over a slider, the arrow keys, Page Up, Page Down, Home,
 * End and the wheel move it, and Shift held at the press on a knob drags it
 * finely. Anywhere in the window, `r` sets all three back to the start and
 * `l` locks the colour (the sliders grey out and ignore input) or unlocks it.
 *
 * Each line is printed as it happens:
 *   reshape WIDTH HEIGHT    the window got a new size
 *   red VALUE               a slider moved, VALUE from 0 to 255 as %f (likewise
 *                           green, blue)
 *   colour R G B            an edit ended: the colour chosen, 0 to 255 each
 *   reset                   `r` put all three back
 *   locked, unlocked        `l` locked or unlocked the sliders
 */
#include <stdio.h>

#include <GL/glut.h>

#include "wexo.h"

enum { kLastByte = 255 };

struct channel {
    const char* name;
    const char* format; /* drawn on the slider */
    float tint[3];      /* of its trough */
    int start;          /* a byte, so that the start lies on a position */
    float value;        /* 0 to 255 */
    int slider;
};

static struct channel channels[3] = {{"red", "R %.0f", {0.6f, 0.2f, 0.2f}, 204, 0.0f, 0},
                                     {"green", "G %.0f", {0.2f, 0.45f, 0.2f}, 128, 0.0f, 0},
                                     {"blue", "B %.0f", {0.2f, 0.25f, 0.6f}, 51, 0.0f, 0}};

/* The sliders' strip across the top; the swatch fills the rest. */
enum { kMargin = 10, kSliderHeight = 20, kSliderGap = 10, kStripHeight = 100 };

static int windowWidth;
static int windowHeight;
static int locked;

static int byteOfValue(float value) { return (int)(value + 0.5f); }

static float intensity(float value) { return value / kLastByte; }

static void display(void) {
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(intensity(channels[0].value), intensity(channels[1].value),
              intensity(channels[2].value));
    /* The projection counts y upwards: the swatch lies below the strip. */
    glRectf((float)kMargin, (float)kMargin, (float)(windowWidth - kMargin),
            (float)(windowHeight - kStripHeight));
    glutSwapBuffers();
}

static void reshape(int width, int height) {
    printf("reshape %d %d\n", width, height);
    windowWidth = width;
    windowHeight = height;
    /* Leaves this window current, so what follows sets up this window. */
    wexoReshape(width, height);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, width, 0, height);
    glMatrixMode(GL_MODELVIEW);
    glutPostRedisplay();
}

static struct channel* channelOf(struct channel* table, int slider) {
    int i;
    for (i = 0; i < 3; i++)
        if (table[i].slider == slider) return &table[i];
    return NULL;
}

static void changed(int slider, float value, void* data) {
    struct channel* c = channelOf(data, slider);
    if (c == NULL) return;
    c->value = value;
    printf("%s %f\n", c->name, (double)value);
    /* The callback runs with the main window current. */
    glutPostRedisplay();
}

/* Once an edit is over: where a slow recomputation or an undo step would go. */
static void done(int slider, float value, void* data) {
    struct channel* table = data;
    struct channel* c = channelOf(table, slider);
    if (c == NULL) return;
    c->value = value;
    printf("colour %d %d %d\n", byteOfValue(table[0].value), byteOfValue(table[1].value),
           byteOfValue(table[2].value));
}

static void reset(void) {
    int i;
    for (i = 0; i < 3; i++) {
        /* Moves the knob without calling back. */
        channels[i].value = (float)channels[i].start;
        wexoSetSliderValue(channels[i].slider, channels[i].value);
    }
    printf("reset\n");
    glutPostRedisplay();
}

static void toggleLock(void) {
    int i;
    locked = !locked;
    for (i = 0; i < 3; i++) wexoSetSliderEnabled(channels[i].slider, !locked);
    printf(locked ? "locked\n" : "unlocked\n");
}

static void keyboard(unsigned char key, int x, int y) {
    (void)x;
    (void)y;
    if (key == 'r') reset();
    if (key == 'l') toggleLock();
}

static void addSliders(int window) {
    int i;
    for (i = 0; i < 3; i++) {
        /* Across the window, 10 px clear of either side. */
        const int y = kMargin + i * (kSliderHeight + kSliderGap);
        const int id =
            wexoHorizontalSlider(window, kMargin, y, -kMargin, kSliderHeight, 0.0f, NULL);
        channels[i].slider = id;
        channels[i].value = (float)channels[i].start;
        /* The range first: the value is then in its units. */
        wexoSetSliderRange(id, 0.0f, (float)kLastByte);
        wexoSetSliderSteps(id, kLastByte + 1);
        wexoSetSliderValue(id, channels[i].value);
        wexoSetSliderFormat(id, channels[i].format);
        wexoSetSliderColour(id, channels[i].tint[0], channels[i].tint[1], channels[i].tint[2]);
        wexoSetSliderCallback(id, changed, channels);
        wexoSetSliderDoneCallback(id, done, channels);
        wexoSetSliderKeys(id, 1);
        wexoSetSliderWheel(id, 1);
    }
}

int main(int argc, char** argv) {
    int window;
    /* Each line reaches a pipe as it happens. */
    setvbuf(stdout, NULL, _IOLBF, 0);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(400, 300);
    window = glutCreateWindow("Colour picker");
    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    glutKeyboardFunc(keyboard);
    glClearColor(0.3f, 0.3f, 0.3f, 1);
    addSliders(window);
    /* GLUT gives keys to the window under the pointer: over a slider, the
     * keys it does not use come here all the same. */
    wexoForwardKeys(window, keyboard, NULL);
    glutMainLoop();
    return 0;
}
