// SPDX-License-Identifier: MIT
// Creating sliders.
#include <GL/glut.h>

#include "wexo_internal.h"

namespace wexo {
namespace {

struct Placement {
    int x;
    int y;
    int width;
    int height;
};

bool anyNegative(int x, int y, int width, int height) {
    return x < 0 || y < 0 || width < 0 || height < 0;
}

// Resolved against the parent now: freeglut cannot place a child by its
// parent's far edges before the parent's first reshape, and would pass a
// negative size to X, which wraps it.
Placement initialPlacement(int parent, int x, int y, int width, int height) {
    int parentWidth = 0;
    int parentHeight = 0;
    if (anyNegative(x, y, width, height)) {
        glutSetWindow(parent);
        parentWidth = glutGet(GLUT_WINDOW_WIDTH);
        parentHeight = glutGet(GLUT_WINDOW_HEIGHT);
    }
    return Placement{
        _wexoResolvePosition(x, width, parentWidth), _wexoResolvePosition(y, height, parentHeight),
        _wexoResolveSize(width, x, parentWidth), _wexoResolveSize(height, y, parentHeight)};
}

void installHandlers() {
    glutDisplayFunc(_wexoSliderDisplay);
    glutMouseFunc(_wexoSliderMouse);
    glutMotionFunc(_wexoSliderMotion);
    glutPassiveMotionFunc(_wexoSliderPassive);
}

int createSlider(int vertical, int parent, int x, int y, int width, int height, float value,
                 WexoCallback callback) {
    auto* slider = static_cast<Slider*>(allocateRecord(1, sizeof(Slider)));
    // 0 is never a window identifier.
    if (slider == nullptr) return 0;
    slider->next = sliderList;
    sliderList = slider;
    slider->vertical = vertical;
    slider->parent = parent;

    const Placement placement = initialPlacement(parent, x, y, width, height);
    slider->window =
        glutCreateSubWindow(parent, placement.x, placement.y, placement.width, placement.height);
    slider->x = x;
    slider->y = y;
    slider->width = width;
    slider->height = height;
    slider->callback = callback;
    slider->highlighted = 0;
    installHandlers();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);

    // A size taken from the parent leaves the parent current.
    const int axisSize = vertical ? height : width;
    if (axisSize < 0) glutSetWindow(parent);
    slider->length = vertical ? placement.height : placement.width;
    slider->knob = _wexoKnobForValue(slider, value);
    _wexoClampKnob(slider);
    return slider->window;
}

}  // namespace
}  // namespace wexo

extern "C" int wexoHorizontalSlider(int parent, int x, int y, int width, int height, float value,
                                    WexoCallback callback) {
    return wexo::createSlider(0, parent, x, y, width, height, value, callback);
}

extern "C" int wexoVerticalSlider(int parent, int x, int y, int width, int height, float value,
                                  WexoCallback callback) {
    return wexo::createSlider(1, parent, x, y, width, height, value, callback);
}
