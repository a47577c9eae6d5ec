// SPDX-License-Identifier: MIT
// A second client for the drawing tests, with what the demo lacks: a vertical
// slider, and a horizontal one whose thickness is given as a distance from
// the parent's bottom edge.
#include <cstdio>

#include <GL/glut.h>

#include "wexo.h"

namespace {

void display() {
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
}

void reshape(int width, int height) {
    std::printf("reshape(%d, %d)\n", width, height);
    wexoReshape(width, height);
}

void ignore(float) {}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(300, 300);
    const int window = glutCreateWindow("Wexo probe");
    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    glClearColor(1, 1, 1, 1);
    // 20 wide, 280 long, its knob at the bottom.
    wexoVerticalSlider(window, 10, 10, 20, -10, 0.0f, ignore);
    // 200 long, and 30 thick: down to 30 short of the bottom edge; knob at the right.
    wexoHorizontalSlider(window, 40, 240, 200, -30, 1.0f, ignore);
    glutMainLoop();
    return 0;
}
