/* SPDX-License-Identifier: MIT */
/* A second wexo client, in plain C: two vertical sliders against the right
 * edge and one horizontal slider against the bottom edge of a white window.
 * Every reshape and every slider change is printed on its own line. */
#include <stdio.h>

#include <GL/glut.h>

#include "wexo.h"

static void display(void) {
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
}

static void reshape(int width, int height) {
    printf("reshape(%d, %d)\n", width, height);
    wexoReshape(width, height);
}

static void right(float value) {
    printf("right(%f)\n", (double)value);
    glutPostRedisplay();
}

static void inner(float value) {
    printf("inner(%f)\n", (double)value);
    glutPostRedisplay();
}

static void bottom(float value) {
    printf("bottom(%f)\n", (double)value);
    glutPostRedisplay();
}

int main(int argc, char** argv) {
    int window;
    /* Each line reaches a pipe as it happens. */
    setvbuf(stdout, NULL, _IOLBF, 0);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(400, 300);
    window = glutCreateWindow("Wexo example");
    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    glClearColor(1, 1, 1, 1);
    /* Against the right edge, and 5 px inside the first; 10 px clear of the
     * top and bottom. */
    wexoVerticalSlider(window, -1, 10, 25, -10, 0.5f, right);
    wexoVerticalSlider(window, -31, 10, 25, -10, 0.5f, inner);
    /* Against the bottom edge, stopping 70 px short of the right edge so it
     * stays clear of the vertical ones. */
    wexoHorizontalSlider(window, 10, -1, -70, 25, 0.5f, bottom);
    glutMainLoop();
    return 0;
}
