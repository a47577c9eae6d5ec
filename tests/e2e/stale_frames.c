/* SPDX-License-Identifier: MIT */
/* A test client of wexo whose sliders are placed anew after they were first
 * drawn, and the same sliders created where they end up, for comparing:
 *   wexo-stale-frames under|columns|fresh-under|fresh-columns [auto]
 * In a 600x480 window "Wexo stale":
 *   under    slider s at (10, 250, 200, 20) and t at (-10, -30, 150, 20), both
 *            at 0.3; key 1 places s under t, at (-10, -30, 150, 20), and key 2
 *            at (20, -60, -30, 20), in the open
 *   columns  five sliders created at one place, (10, 10, 200, 20), at 0.1 to
 *            0.5, laid out in two columns by the reshape handler
 *   fresh-*  the same sliders created where they end up
 * With "auto", timers press the keys, 400 ms apart.
 * Lines: "ready", "reshape W H", "placed N".
 */
#include <stdio.h>
#include <string.h>

#include <GL/glut.h>

#include "wexo.h"

enum { kColumnSliders = 5 };

static int window;
static int columns;
static int sliders[kColumnSliders];

static void display(void) {
    /* Not black, which a window not yet drawn shows. */
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
}

/* Slider i of the columns: left and right by turns, 30 px a row. */
static void columnPlace(int i, int width, int* x, int* y, int* w) {
    *x = 10 + (i % 2) * (width / 2);
    *y = 10 + (i / 2) * 30;
    *w = width / 2 - 20;
}

static void reshape(int width, int height) {
    int i;
    printf("reshape %d %d\n", width, height);
    wexoReshape(width, height);
    if (columns) {
        for (i = 0; i < kColumnSliders; i++) {
            int x, y, w;
            columnPlace(i, width, &x, &y, &w);
            wexoPlaceSlider(sliders[i], x, y, w, 20);
        }
    }
    glViewport(0, 0, width, height);
}

static void place(int step) {
    if (step == 1) {
        wexoPlaceSlider(sliders[0], -10, -30, 150, 20);
    } else if (step == 2) {
        wexoPlaceSlider(sliders[0], 20, -60, -30, 20);
    } else {
        return;
    }
    printf("placed %d\n", step);
}

static void keyboard(unsigned char key, int x, int y) {
    (void)x;
    (void)y;
    place(key - '0');
}

static void timer(int step) {
    place(step);
    if (step < 2) glutTimerFunc(400, timer, step + 1);
}

int main(int argc, char** argv) {
    const char* mode;
    int i;
    setvbuf(stdout, NULL, _IOLBF, 0);
    glutInit(&argc, argv);
    if (argc < 2) {
        fprintf(stderr, "usage: %s under|columns|fresh-under|fresh-columns [auto]\n", argv[0]);
        return 2;
    }
    mode = argv[1];
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowPosition(20, 20);
    glutInitWindowSize(600, 480);
    window = glutCreateWindow("Wexo stale");
    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    glutKeyboardFunc(keyboard);
    if (strcmp(mode, "under") == 0) {
        sliders[0] = wexoHorizontalSlider(window, 10, 250, 200, 20, 0.3f, NULL);
        sliders[1] = wexoHorizontalSlider(window, -10, -30, 150, 20, 0.3f, NULL);
    } else if (strcmp(mode, "fresh-under") == 0) {
        sliders[0] = wexoHorizontalSlider(window, 20, -60, -30, 20, 0.3f, NULL);
        sliders[1] = wexoHorizontalSlider(window, -10, -30, 150, 20, 0.3f, NULL);
    } else if (strcmp(mode, "columns") == 0 || strcmp(mode, "fresh-columns") == 0) {
        columns = strcmp(mode, "columns") == 0;
        for (i = 0; i < kColumnSliders; i++) {
            int x = 10, y = 10, w = 200;
            if (!columns) columnPlace(i, 600, &x, &y, &w);
            sliders[i] = wexoHorizontalSlider(window, x, y, w, 20, 0.1f * (float)(i + 1), NULL);
        }
    } else {
        fprintf(stderr, "%s: no mode %s\n", argv[0], mode);
        return 2;
    }
    if (argc > 2 && strcmp(argv[2], "auto") == 0) glutTimerFunc(400, timer, 1);
    printf("ready\n");
    glutMainLoop();
    return 0;
}
