// SPDX-License-Identifier: MIT
// Creating sliders.
#include <cmath>
#include <cstdlib>

#include <GL/glut.h>
// After glut.h, which defines what it needs.
#include <GL/freeglut_ext.h>

#include "wexo_internal.h"

namespace wexo {
namespace {

struct Placement {
    int x;
    int y;
    int width;
    int height;
    int parentWidth;  // -1 where the parent was not asked
    int parentHeight;
};

bool anyNegative(int x, int y, int width, int height) {
    return x < 0 || y < 0 || width < 0 || height < 0;
}

// Resolved against the parent now: freeglut cannot place a child by its
// parent's far edges before the parent's first reshape, and would pass a
// negative size to X, which wraps it.
Placement initialPlacement(int parent, int x, int y, int width, int height) {
    int parentWidth = -1;
    int parentHeight = -1;
    if (anyNegative(x, y, width, height)) {
        glutSetWindow(parent);
        parentWidth = glutGet(GLUT_WINDOW_WIDTH);
        parentHeight = glutGet(GLUT_WINDOW_HEIGHT);
    }
    return Placement{_wexoResolvePosition(x, width, parentWidth),
                     _wexoResolvePosition(y, height, parentHeight),
                     _wexoResolveSize(width, x, parentWidth),
                     _wexoResolveSize(height, y, parentHeight),
                     parentWidth,
                     parentHeight};
}

void installHandlers(const Slider* slider) {
    glutDisplayFunc(_wexoSliderDisplay);
    glutMouseFunc(_wexoSliderMouse);
    glutMotionFunc(_wexoSliderMotion);
    glutPassiveMotionFunc(_wexoSliderPassive);
    glutEntryFunc(_wexoSliderEntry);
    glutReshapeFunc(_wexoSliderReshape);
    glutWindowStatusFunc(_wexoSliderStatus);
    // Keys go on to the parent from the start if it asked for them.
    if (_wexoForwardsKeys(slider->parent)) _wexoInstallKeyHandlers(slider);
    // A window destroyed by the client, alone or with its parent, takes its
    // record with it.
    glutCloseFunc(_wexoSliderClosed);
}

int createSlider(int vertical, int parent, int x, int y, int width, int height, float value,
                 WexoCallback callback) {
    // freeglut would end the process.
    if (!_wexoGlutReady()) return 0;
    auto* slider = static_cast<Slider*>(allocateRecord(1, sizeof(Slider)));
    // 0 is never a window identifier.
    if (slider == nullptr) return 0;
    const int current = glutGetWindow();
    const Placement placement = initialPlacement(parent, x, y, width, height);
    // freeglut answers 0 for a parent it does not know.
    slider->window =
        glutCreateSubWindow(parent, placement.x, placement.y, placement.width, placement.height);
    if (slider->window == 0) {
        std::free(slider);
        _wexoRestoreWindow(current);
        return 0;
    }
    slider->next = sliderList;
    sliderList = slider;
    slider->vertical = vertical;
    slider->parent = parent;
    slider->x = x;
    slider->y = y;
    slider->width = width;
    slider->height = height;
    slider->callback = callback;
    slider->highlighted = 0;
    installHandlers(slider);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);

    slider->windowX = placement.x;
    slider->windowY = placement.y;
    slider->windowWidth = placement.width;
    slider->windowHeight = placement.height;
    // GL's buffers take the window's first size.
    slider->drawnWidth = placement.width;
    slider->drawnHeight = placement.height;
    slider->parentWidth = placement.parentWidth;
    slider->parentHeight = placement.parentHeight;
    slider->length = vertical ? placement.height : placement.width;
    _wexoSetDefaults(slider);
    _wexoMoveToValue(slider, std::isnan(value) ? 0.0f : value);
    // Drawn right from its first frame, also when created after the parent's
    // first reshape.
    _wexoSetPixelProjection(placement.width, placement.height);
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
