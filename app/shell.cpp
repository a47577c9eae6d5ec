// SPDX-License-Identifier: MIT
// The main window, its reshape handler and the slider's client.
#include <cstdio>

#include <GL/glut.h>

#include "tarsel.h"
#include "wexo.h"

float sceneTime = 0.5f;
int windowWidth = 0;
int windowHeight = 0;
int repaintsPending = 0;

void reshape(int width, int height) {
    windowWidth = width;
    windowHeight = height;
    // Mesa can draw the first frame after a resize at the old size; the
    // scene draws one more so that the new size reaches the screen.
    repaintsPending = 1;
    std::printf("We got a \"reshape(%d, %d)\" event\n", width, height);
    wexoReshape(width, height);
}

void slider(float value) {
    sceneTime = value;
    std::printf("We got a \"slider(%f)\" event\n", static_cast<double>(value));
    glutPostRedisplay();
}

void startTarsel(int* argc, char** argv) {
    glutInit(argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(600, 620);
    glutInitWindowPosition(50, 50);
    const int mainWindow = glutCreateWindow("Tarsel");
    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    glClearColor(1, 1, 1, 1);
    wexoHorizontalSlider(mainWindow, 10, 0, -10, 20, 0.5f, slider);
    glutMainLoop();
}
