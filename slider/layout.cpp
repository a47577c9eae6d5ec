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
    slider->windowX = x;
    slider->windowY = y;
    slider->windowWidth = width;
    slider->windowHeight = height;
    slider->parentWidth = parentWidth;
    slider->parentHeight = parentHeight;

    // The value stays; only the knob follows the new length.
    slider->length = slider->vertical ? height : width;
    _wexoPlaceKnob(slider);
    _wexoRestartDrag(slider);
    // A knob with no travel left is lit no more.
    if (!_wexoHasTravel(slider)) slider->highlighted = 0;
    _wexoRelight(slider);

    _wexoSetPixelProjection(width, height);
    // The knob may have moved in a window whose size did not change, and the
    // first frame after a resize can be drawn at the old size: draw it anew.
    glutPostRedisplay();
}

}  // namespace

// From a sibling's last layout, else from GLUT, which answers from the X
// server.
void _wexoLearnParentSize(Slider* slider) {
    for (const Slider* other = sliderList; other != nullptr; other = other->next) {
        if (other->parent == slider->parent && other->parentWidth >= 0 &&
            other->parentHeight >= 0) {
            slider->parentWidth = other->parentWidth;
            slider->parentHeight = other->parentHeight;
            return;
        }
    }
    glutSetWindow(slider->parent);
    slider->parentWidth = glutGet(GLUT_WINDOW_WIDTH);
    slider->parentHeight = glutGet(GLUT_WINDOW_HEIGHT);
}

bool _wexoHasSliders(int parent) {
    for (const Slider* slider = sliderList; slider != nullptr; slider = slider->next) {
        if (slider->parent == parent) return true;
    }
    return false;
}

}  // namespace wexo

extern "C" void wexoReshapeWindow(int parent, int width, int height) {
    // Nothing to lay out asks GLUT nothing, which may not be initialised.
    if (!wexo::_wexoHasSliders(parent)) return;
    const int current = glutGetWindow();
    for (wexo::Slider* slider = wexo::sliderList; slider != nullptr; slider = slider->next) {
        if (slider->parent == parent) wexo::layOut(slider, width, height);
    }
    wexo::_wexoRestoreWindow(current);
}

extern "C" void wexoReshape(int parentWidth, int parentHeight) {
    if (wexo::sliderList == nullptr) return;
    wexoReshapeWindow(glutGetWindow(), parentWidth, parentHeight);
}

extern "C" int wexoPlaceSlider(int id, int x, int y, int width, int height) {
    wexo::Slider* slider = wexo::_wexoSliderOfWindow(id);
    if (slider == nullptr) return -1;
    const int current = glutGetWindow();
    slider->x = x;
    slider->y = y;
    slider->width = width;
    slider->height = height;
    if (slider->parentWidth < 0 || slider->parentHeight < 0) wexo::_wexoLearnParentSize(slider);
    wexo::layOut(slider, slider->parentWidth, slider->parentHeight);
    wexo::_wexoRestoreWindow(current);
    return 0;
}
