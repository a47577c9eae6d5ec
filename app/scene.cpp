// SPDX-License-Identifier: MIT
// The four-panel scene of turned squares, driven by sceneTime.
#include <cmath>

#include <GL/glu.h>
#include <GL/glut.h>

#include "tarsel.h"

namespace {

// The slider's strip across the top; agrees with the height the shell gives
// the slider, without asking the toolkit.
constexpr int kSliderStrip = 20;
constexpr double kPi = 3.14159265;
constexpr int kSteps = 20;

struct Block {
    int side;
    int bottom;
};

// A square block of four panels under the slider strip, flush left.
Block layOutBlock(int width, int height) {
    const int below = height - kSliderStrip;
    if (width > below) return Block{below / 2, 0};
    return Block{width / 2, below - width};
}

void beginPanel(int x, int y, int side, double r) {
    glViewport(x, y, side, side);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(-r, r, -r, r);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void drawTurningStack(float step) {
    drawSquare();
    for (int k = 0; k < kSteps; k++) {
        glRotatef(step, 0, 0, 1);
        drawSquare();
    }
}

void drawCornerSquare() {
    glPushMatrix();
    glTranslatef(1, 1, 0);
    drawSquare();
    glPopMatrix();
}

void drawTurningCorners(float step) {
    drawCornerSquare();
    for (int k = 0; k < kSteps; k++) {
        glRotatef(step, 0, 0, 1);
        drawCornerSquare();
    }
}

void drawCircle() {
    glColor3f(0, 1, 0);
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i <= 100; i++) {
        const double a = ((i / 100.0) * 2) * kPi;
        glVertex2f(static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)));
    }
    glEnd();
    glColor3f(1, 0, 0);
}

// Twenty half-size squares on the unit circle, spread over total degrees;
// with spin each also turns against the orbit.
void drawOrbit(double total, bool spin) {
    const double f = kPi / 180;
    for (int i = 0; i < kSteps; i++) {
        glPushMatrix();
        const double theta = ((i * f) * total) / 20.0;
        glTranslatef(static_cast<float>(std::cos(theta)), static_cast<float>(std::sin(theta)), 0);
        if (spin) glRotatef(static_cast<float>(-total), 0, 0, 1);
        glScalef(0.5, 0.5, 1);
        drawSquare();
        glPopMatrix();
    }
}

}  // namespace

void drawSquare() {
    glBegin(GL_LINE_LOOP);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glEnd();
}

void display() {
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 0, 0);
    const Block block = layOutBlock(windowWidth, windowHeight);
    // A window lower than the strip leaves no room for panels.
    if (block.side >= 0) {
        const int side = block.side;
        const int bottom = block.bottom;
        const double total = sceneTime * 360.0;
        const auto step = static_cast<float>(total / 20.0);

        beginPanel(0, bottom + side, side, 2);
        drawTurningStack(step);

        beginPanel(side, bottom + side, side, 3);
        drawTurningCorners(step);

        beginPanel(0, bottom, side, 2);
        drawCircle();
        drawOrbit(total, false);

        beginPanel(side, bottom, side, 2);
        drawCircle();
        drawOrbit(total, true);
    }
    glutSwapBuffers();
    if (repaintsPending > 0) {
        repaintsPending--;
        glutPostRedisplay();
    }
}
