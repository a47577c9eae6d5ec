/* SPDX-License-Identifier: MIT */
/* A test client of wexo where values are typed: a slider window and a panel
 * of two sliders, each in [0, 100] with typing on, its value drawn as "%.1f".
 * The panel's first slider has 101 steps.
 *
 * Lines, values as %g:
 *   reshape WIDTH HEIGHT
 *   NAME VALUE          a slider's report (alone, stepped, free)
 *   done NAME VALUE     an edit of it ended with a change
 *   editing NAME N      wexoSliderEditing, on `e` over the window
 */
#include <stdio.h>

#include <GL/glut.h>

#include "client.h"
#include "wexo.h"

static int window;
static int sliders[3];
static const char* const names[3] = {"alone", "stepped", "free"};

static void changed(int slider, float value, void* data) {
    (void)slider;
    printf("%s %g\n", (const char*)data, (double)value);
}

static void done(int slider, float value, void* data) {
    (void)slider;
    printf("done %s %g\n", (const char*)data, (double)value);
}

static void keyboard(unsigned char key, int x, int y) {
    int i;
    (void)x;
    (void)y;
    if (key != 'e') return;
    for (i = 0; i < 3; i++) printf("editing %s %d\n", names[i], wexoSliderEditing(sliders[i]));
}

static void setUp(int i, int id) {
    sliders[i] = id;
    wexoSetSliderRange(id, 0.0f, 100.0f);
    wexoSetSliderValue(id, 50.0f);
    wexoSetSliderFormat(id, "%.1f");
    /* The names are only read, never written. */
    wexoSetSliderCallback(id, changed, (void*)names[i]);
    wexoSetSliderDoneCallback(id, done, (void*)names[i]);
    wexoSetSliderTyping(id, 1);
}

int main(int argc, char** argv) {
    int panel;
    setvbuf(stdout, NULL, _IOLBF, 0);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(400, 120);
    window = glutCreateWindow("Wexo typing");
    glutDisplayFunc(clientDisplay);
    glutReshapeFunc(clientReshape);
    glutKeyboardFunc(keyboard);
    glClearColor(0.2f, 0.2f, 0.3f, 1);
    setUp(0, wexoHorizontalSlider(window, 10, 10, 380, 20, 0.5f, NULL));
    glutSetWindow(window);
    panel = wexoCreatePanel(window, 10, 40, 380, 70);
    setUp(1, wexoHorizontalSlider(panel, 0, 0, 380, 20, 0.5f, NULL));
    setUp(2, wexoHorizontalSlider(panel, 0, 40, 380, 20, 0.5f, NULL));
    wexoSetSliderSteps(sliders[1], 101);
    wexoSetSliderValue(sliders[1], 50.0f);
    glutSetWindow(window);
    glutMainLoop();
    return 0;
}
