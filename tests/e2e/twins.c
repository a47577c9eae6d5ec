/* SPDX-License-Identifier: MIT */
/* A test client of wexo with sliders in twos: each slider window on the left
 * has a twin of the same size in a panel on the right, at the same place
 * within the panel as the window slider within the main window, so that
 * the two should show the same pixels in every state. Below the panel's
 * twins, three neighbours lie close above each other for drags that cross
 * them. Keys, typed over the main window or any slider, change both twins of
 * every pair alike:
 *   g  disables (greys) or enables them
 *   f  draws the value on them (format "%.3f") or stops it
 *   t  tints their troughs (0.2, 0.45, 0.6) or gives them back the default
 *
 * Lines, values as %f:
 *   reshape WIDTH HEIGHT
 *   NAME VALUE          a slider's report: window, panel, vwindow, vpanel,
 *                       a, b, c
 *   enabled N, format N, tint N     after g, f and t: 1 on, 0 off
 */
#include <stdio.h>

#include <GL/glut.h>

#include "client.h"
#include "wexo.h"

struct twin {
    const char* name;
    int vertical;
    int x, y, width, height;
    float value;
    int slider;
};

/* The window's sliders, then their twins, then the neighbours. */
static struct twin twins[] = {
    {"window", 0, 10, 10, 280, 20, 0.3f, 0}, {"vwindow", 1, 10, 40, 50, 200, 0.6f, 0},
    {"panel", 0, 10, 10, 280, 20, 0.3f, 0},  {"vpanel", 1, 10, 40, 50, 200, 0.6f, 0},
    {"a", 0, 60, 40, 230, 20, 0.5f, 0},      {"b", 0, 60, 62, 230, 20, 0.5f, 0},
    {"c", 0, 60, 84, 230, 20, 0.5f, 0}};
enum { kTwins = sizeof twins / sizeof twins[0], kWindowSliders = 2 };

static int enabled = 1;
static int formatted;
static int tinted;

static void reshape(int width, int height) {
    printf("reshape %d %d\n", width, height);
    wexoReshape(width, height);
    glViewport(0, 0, width, height);
}

static void changed(int slider, float value, void* data) {
    const struct twin* t = data;
    (void)slider;
    printf("%s %f\n", t->name, (double)value);
}

static void keyboard(unsigned char key, int x, int y) {
    int i;
    (void)x;
    (void)y;
    if (key == 'g') {
        enabled = !enabled;
        for (i = 0; i < kTwins; i++) wexoSetSliderEnabled(twins[i].slider, enabled);
        printf("enabled %d\n", enabled);
    }
    if (key == 'f') {
        formatted = !formatted;
        for (i = 0; i < kTwins; i++)
            wexoSetSliderFormat(twins[i].slider, formatted ? "%.3f" : NULL);
        printf("format %d\n", formatted);
    }
    if (key == 't') {
        tinted = !tinted;
        for (i = 0; i < kTwins; i++) {
            if (tinted)
                wexoSetSliderColour(twins[i].slider, 0.2f, 0.45f, 0.6f);
            else
                wexoSetSliderColour(twins[i].slider, 0.475f, 0.3f, 0.3f);
        }
        printf("tint %d\n", tinted);
    }
}

static int add(int parent, struct twin* t) {
    t->slider = t->vertical
                    ? wexoVerticalSlider(parent, t->x, t->y, t->width, t->height, t->value, NULL)
                    : wexoHorizontalSlider(parent, t->x, t->y, t->width, t->height, t->value, NULL);
    if (t->slider == 0) return 0;
    wexoSetSliderCallback(t->slider, changed, t);
    return 1;
}

int main(int argc, char** argv) {
    int window, panel, i;
    setvbuf(stdout, NULL, _IOLBF, 0);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(620, 260);
    window = glutCreateWindow("Wexo twins");
    glutDisplayFunc(clientDisplay);
    glutReshapeFunc(reshape);
    glutKeyboardFunc(keyboard);
    glClearColor(0.2f, 0.3f, 0.4f, 1);
    /* Its own colour, so that a slider that leaves any of its pixels to the
     * panel shows it. */
    panel = wexoCreatePanel(window, 310, 0, 300, 250);
    if (panel == 0) return 1;
    wexoSetPanelColour(panel, 0.4f, 0.3f, 0.2f);
    for (i = 0; i < kTwins; i++)
        if (!add(i < kWindowSliders ? window : panel, &twins[i])) return 1;
    wexoForwardKeys(window, keyboard, NULL);
    glutMainLoop();
    return 0;
}
