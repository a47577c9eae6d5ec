/* SPDX-License-Identifier: MIT */
/* A test client of wexo: one horizontal slider from 1 to 1000 on a
 * logarithmic scale with four positions, its keys on and its value drawn.
 * `s`, over the slider or the window, sets 100 from the program.
 *
 * Lines, values as %.9g so that every float prints exactly:
 *   reshape WIDTH HEIGHT
 *   value V      the user moved the slider
 *   done V       an edit by the user ended
 *   set V        `s` set the value; V as the slider then reads it
 */
#include <stdio.h>

#include <GL/glut.h>

#include "client.h"
#include "wexo.h"

static int slider;

static void reshape(int width, int height) {
    printf("reshape %d %d\n", width, height);
    wexoReshape(width, height);
}

static void changed(int id, float value, void* data) {
    (void)id;
    (void)data;
    printf("value %.9g\n", (double)value);
}

static void done(int id, float value, void* data) {
    (void)id;
    (void)data;
    printf("done %.9g\n", (double)value);
}

static void keyboard(unsigned char key, int x, int y) {
    (void)x;
    (void)y;
    if (key != 's') return;
    wexoSetSliderValue(slider, 100.0f);
    printf("set %.9g\n", (double)wexoSliderValue(slider));
}

int main(int argc, char** argv) {
    int window;
    setvbuf(stdout, NULL, _IOLBF, 0);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(420, 80);
    window = glutCreateWindow("Log steps");
    glutDisplayFunc(clientDisplay);
    glutReshapeFunc(reshape);
    glutKeyboardFunc(keyboard);
    glClearColor(0.2f, 0.3f, 0.2f, 1);
    /* 400 long: the positions' knobs stay clear of the centred text. */
    slider = wexoHorizontalSlider(window, 10, 30, -10, 20, 0.0f, NULL);
    wexoSetSliderRange(slider, 1.0f, 1000.0f);
    wexoSetSliderLogarithmic(slider, 1);
    wexoSetSliderSteps(slider, 4);
    wexoSetSliderValue(slider, 1.0f);
    wexoSetSliderFormat(slider, "%.0f");
    wexoSetSliderCallback(slider, changed, NULL);
    wexoSetSliderDoneCallback(slider, done, NULL);
    wexoSetSliderKeys(slider, 1);
    wexoForwardKeys(window, keyboard, NULL);
    glutMainLoop();
    return 0;
}
