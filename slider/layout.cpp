// SPDX-License-Identifier: MIT
// The layout pass: places and sizes a parent's slider windows after the parent changed size.
#include <GL/glu.h>
#include <GL/glut.h>

#include "wexo_internal.h"

namespace wexo {

void _wexoSetPixelProjection(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, width, 0, height);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

namespace {

void layOut(Slider* slider, int parentWidth, int parentHeight) {
    const int x = _wexoResolvePosition(slider->x, slider->width, parentWidth);
    const int y = _wexoResolvePosition(slider->y, slider->height, parentHeight);
    const int width = _wexoResolveSize(slider->width, slider->x, parentWidth);
    const int height = _wexoResolveSize(slider->height, slider->y, parentHeight);

    glutSetWindow(slider->window);
    glutPositionWindow(x, y);
    glutReshapeWindow(width, height);
    slider->windowWidth = width;
    slider->windowHeight = height;

    // The value stays; only the knob follows the new length.
    slider->length = slider->vertical ? height : width;
    _wexoPlaceKnob(slider);
    _wexoRestartDrag(slider);

    _wexoSetPixelProjection(width, height);
    // The knob may have moved in a window whose size did not change, and the
    // first frame after a resize can be drawn at the old size: draw it anew.
    glutPostRedisplay();
}

}  // namespace
}  // namespace wexo

extern "C" void wexoReshapeWindow(int parent, int width, int height) {
    const int current = glutGetWindow();
    for (wexo::Slider* slider = wexo::sliderList; slider != nullptr; slider = slider->next) {
        if (slider->parent == parent) wexo::layOut(slider, width, height);
    }
    wexo::_wexoRestoreWindow(current);
}

extern "C" void wexoReshape(int parentWidth, int parentHeight) {
    wexoReshapeWindow(glutGetWindow(), parentWidth, parentHeight);
}
