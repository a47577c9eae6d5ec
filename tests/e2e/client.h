/* SPDX-License-Identifier: MIT */
/* What the end-to-end clients share: a window that only clears, and a
 * reshape that reports the new size and lays out the window's sliders.
 * Inline, so that a client that takes only one of them warns of nothing. */
#ifndef E2E_CLIENT_H
#define E2E_CLIENT_H

#include <stdio.h>

#include <GL/glut.h>

#include "wexo.h"

static inline void clientDisplay(void) {
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
}

static inline void clientReshape(int width, int height) {
    printf("reshape %d %d\n", width, height);
    wexoReshape(width, height);
    glViewport(0, 0, width, height);
    glutPostRedisplay();
}

#endif
