// SPDX-License-Identifier: MIT
// Calls GL, GLU and GLUT directly, to link only if wexo::wexo carries them.
#include <GL/glu.h>
#include <GL/glut.h>

#include <cstdio>
#include <cstring>

#include "wexo.h"

namespace {

void changed(float value) { std::printf("value(%f)\n", static_cast<double>(value)); }

void display() {
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
}

void reshape(int width, int height) {
    glViewport(0, 0, width, height);
    gluOrtho2D(0, width, 0, height);
    wexoReshape(width, height);
}

}  // namespace

int main(int argc, char** argv) {
    // Without a display: a layout pass over no sliders still calls into the
    // installed library, so the loader must have found it.
    if (argc > 1 && std::strcmp(argv[1], "--probe") == 0) {
        wexoReshape(1, 1);
        std::puts("wexo consumer ok");
        return 0;
    }
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    const int window = glutCreateWindow("wexo consumer");
    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    wexoHorizontalSlider(window, 10, 0, -10, 20, 0.5f, changed);
    glutMainLoop();
    return 0;
}
