// SPDX-License-Identifier: MIT
// The layout pass: places and sizes every slider window after its parent changed size.
#include <GL/glu.h>
#include <GL/glut.h>

#include "wexo_internal.h"

namespace wexo {
namespace {

void setPixelProjection(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, width, 0, height);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void layOut(Slider* slider, int parentWidth, int parentHeight) {
    glutSetWindow(slider->parent);
    const int x = _wexoResolvePosition(slider->x, slider->width, parentWidth);
    const int y = _wexoResolvePosition(slider->y, slider->height, parentHeight);
    // Only a size counted from the parent's far edge needs the parent's size.
    const int parentWidthNow = slider->width < 0 ? glutGet(GLUT_WINDOW_WIDTH) : 0;
    const int parentHeightNow = slider->height < 0 ? glutGet(GLUT_WINDOW_HEIGHT) : 0;
    const int width = _wexoResolveSize(slider->width, slider->x, parentWidthNow);
    const int height = _wexoResolveSize(slider->height, slider->y, parentHeightNow);

    glutSetWindow(slider->window);
    glutPositionWindow(x, y);
    glutReshapeWindow(width, height);

    const auto value = static_cast<float>(_wexoSliderValue(slider));
    slider->length = slider->vertical ? height : width;
    slider->knob = _wexoKnobForValue(slider, value);
    _wexoClampKnob(slider);

    setPixelProjection(width, height);
    // The knob may have moved in a window whose size did not change, and the
    // first frame after a resize can be drawn at the old size: draw it anew.
    glutPostRedisplay();
}

}  // namespace
}  // namespace wexo

extern "C" void wexoReshape(int parentWidth, int parentHeight) {
    for (wexo::Slider* slider = wexo::sliderList; slider != nullptr; slider = slider->next) {
        wexo::layOut(slider, parentWidth, parentHeight);
    }
}
