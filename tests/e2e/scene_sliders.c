/* SPDX-License-Identifier: MIT */
/* A test client of wexo that lives as an animated program does: its scene
 * is redrawn by glutPostRedisplay() from its idle function, beside 60
 * sliders in a panel ("panel") or in 60 slider windows ("windows"). Its own
 * key handlers print the keys, and the keys its sliders do not use, with
 * their releases, are forwarded to them. The first slider has its keys on.
 * Arguments after the mode: "ignore-repeat" calls glutIgnoreKeyRepeat(1) on
 * the window, "repeat-off" glutSetKeyRepeat(GLUT_KEY_REPEAT_OFF).
 *
 * Sliders: two columns of 30, 200x20, 23 px apart, from (560, 10) in the
 * 1000x720 window; a panel holds them at the same places.
 *
 * Lines:
 *   reshape WIDTH HEIGHT
 *   frames N                   every 100 ms, the scene's frames so far
 *   keyed VALUE                the first slider's report, as %f
 *   special K WHERE            a special key, WHERE "parent" if the window
 *   special up K WHERE         was current, else "elsewhere"
 *   key C WHERE, up C WHERE    a character and its release
 */
#include <stdio.h>
#include <string.h>

#include <GL/glut.h>
/* After glut.h, which defines what it needs. */
#include <GL/freeglut_ext.h>

#include "wexo.h"

enum { kSliders = 60, kRows = 30, kFramesMs = 100 };

static int window;
static unsigned long frames;

static const char* where(void) { return glutGetWindow() == window ? "parent" : "elsewhere"; }

static void display(void) {
    const float shade = (float)(frames % 100) / 100.0f;
    glClearColor(shade, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
    frames++;
}

static void idle(void) { glutPostRedisplay(); }

static void reshape(int width, int height) {
    printf("reshape %d %d\n", width, height);
    wexoReshape(width, height);
    glViewport(0, 0, width, height);
}

static void tell(int unused) {
    (void)unused;
    printf("frames %lu\n", frames);
    glutTimerFunc(kFramesMs, tell, 0);
}

static void keyed(float value) { printf("keyed %f\n", (double)value); }

static void keyboard(unsigned char key, int x, int y) {
    (void)x;
    (void)y;
    printf("key %c %s\n", key, where());
}

static void keyboardUp(unsigned char key, int x, int y) {
    (void)x;
    (void)y;
    printf("up %c %s\n", key, where());
}

static void special(int key, int x, int y) {
    (void)x;
    (void)y;
    printf("special %d %s\n", key, where());
}

static void specialUp(int key, int x, int y) {
    (void)x;
    (void)y;
    printf("special up %d %s\n", key, where());
}

int main(int argc, char** argv) {
    int panel = 0;
    int i;
    setvbuf(stdout, NULL, _IOLBF, 0);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(1000, 720);
    window = glutCreateWindow("Wexo scene");
    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    glutKeyboardFunc(keyboard);
    glutKeyboardUpFunc(keyboardUp);
    glutSpecialFunc(special);
    glutSpecialUpFunc(specialUp);
    for (i = 2; i < argc; i++) {
        if (strcmp(argv[i], "ignore-repeat") == 0) glutIgnoreKeyRepeat(1);
        if (strcmp(argv[i], "repeat-off") == 0) glutSetKeyRepeat(GLUT_KEY_REPEAT_OFF);
    }
    if (argc > 1 && strcmp(argv[1], "panel") == 0)
        panel = wexoCreatePanel(window, 560, 10, 420, 690);
    for (i = 0; i < kSliders; i++) {
        const int x = (i / kRows) * 220;
        const int y = (i % kRows) * 23;
        WexoCallback report = i == 0 ? keyed : NULL;
        const int s = panel != 0
                          ? wexoHorizontalSlider(panel, x, y, 200, 20, 0.5f, report)
                          : wexoHorizontalSlider(window, 560 + x, 10 + y, 200, 20, 0.5f, report);
        if (i == 0) wexoSetSliderKeys(s, 1);
    }
    glutSetWindow(window);
    wexoForwardKeys(window, keyboard, special);
    wexoForwardKeyUps(window, keyboardUp, specialUp);
    glutIdleFunc(idle);
    glutTimerFunc(kFramesMs, tell, 0);
    glutMainLoop();
    return 0;
}
