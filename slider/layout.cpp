// SPDX-License-Identifier: MIT
// The layout pass: places and sizes a parent's slider windows after the parent changed size.
#include <GL/glu.h>
#include <GL/glut.h>

#include "wexo_internal.h"

namespace wexo {

void _wexoSetPixelProjection(int width, int height) { _wexoProjectPixels(0, 0, width, height); }

void _wexoProjectPixels(int x, int y, int width, int height) {
    glViewport(x, y, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, width, 0, height);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

Rect _wexoRectIn(const Host* host, const Slider* slider) {
    if (!host->panel) return Rect{0, 0, host->placed.width, host->placed.height};
    return _wexoResolve(slider->given, _wexoLayoutWidth(host), host->placed.height);
}

// The value stays; only the knob follows the new length.
void _wexoFitSlider(Slider* slider) {
    const Rect rect = _wexoRectIn(slider->host, slider);
    const Rect& was = slider->rect;
    const bool moved =
        rect.x != was.x || rect.y != was.y || rect.width != was.width || rect.height != was.height;
    // The panel's grid finds it where it is now.
    if (moved) _wexoGridRemove(slider);
    const Rect before = slider->rect;
    slider->rect = rect;
    if (moved) _wexoGridAdd(slider);
    if (moved) _wexoContentChanged(slider->host, &before, &rect);
    slider->length = slider->vertical ? rect.height : rect.width;
    _wexoPlaceKnob(slider);
    _wexoRestartDrag(slider);
    // Out of view, it is in no frame: the next that shows it draws it anew.
    if (slider->host->panel && !_wexoIsInView(slider)) slider->shown.drawn = 0;
    // A knob with no travel left is lit no more.
    if (!_wexoHasTravel(slider)) slider->highlighted = 0;
    _wexoRelight(slider);
}

void _wexoLayOutHost(Host* host, int parentWidth, int parentHeight) {
    const Rect placed = _wexoResolve(host->given, parentWidth, parentHeight);
    glutSetWindow(host->window);
    glutPositionWindow(placed.x, placed.y);
    glutReshapeWindow(placed.width, placed.height);
    host->placed = placed;
    host->parentWidth = parentWidth;
    host->parentHeight = parentHeight;

    for (Slider* slider = host->newest; slider != nullptr; slider = slider->hostOlder)
        _wexoFitSlider(slider);
    _wexoSettleContent(host);

    _wexoSetPixelProjection(placed.width, placed.height);
    // The knob may have moved in a window whose size did not change, and the
    // first frame after a resize can be drawn at the old size: draw it anew.
    _wexoAskFrame(host);
}

// From a sibling's last layout, else from GLUT, which answers from the X
// server.
void _wexoLearnParentSize(Host* host) {
    for (const Host* other = hostList; other != nullptr; other = other->next) {
        if (other->parent == host->parent && other->parentWidth >= 0 && other->parentHeight >= 0) {
            host->parentWidth = other->parentWidth;
            host->parentHeight = other->parentHeight;
            return;
        }
    }
    glutSetWindow(host->parent);
    host->parentWidth = glutGet(GLUT_WINDOW_WIDTH);
    host->parentHeight = glutGet(GLUT_WINDOW_HEIGHT);
}

namespace {

// At once against the parent's last size; later layout passes keep the
// placement.
void placeHost(Host* host) {
    if (host->parentWidth < 0 || host->parentHeight < 0) _wexoLearnParentSize(host);
    _wexoLayOutHost(host, host->parentWidth, host->parentHeight);
}

}  // namespace

bool _wexoHasHosts(int parent) {
    for (const Host* host = hostList; host != nullptr; host = host->next) {
        if (host->parent == parent) return true;
    }
    return false;
}

}  // namespace wexo

extern "C" void wexoReshapeWindow(int parent, int width, int height) {
    // Nothing to lay out asks GLUT nothing, which may not be initialised.
    if (!wexo::_wexoHasHosts(parent)) return;
    const int current = glutGetWindow();
    for (wexo::Host* host = wexo::hostList; host != nullptr; host = host->next) {
        if (host->parent == parent) wexo::_wexoLayOutHost(host, width, height);
    }
    wexo::_wexoRestoreWindow(current);
}

extern "C" void wexoReshape(int parentWidth, int parentHeight) {
    if (wexo::hostList == nullptr) return;
    wexoReshapeWindow(glutGetWindow(), parentWidth, parentHeight);
}

extern "C" int wexoPlaceSlider(int id, int x, int y, int width, int height) {
    wexo::Slider* slider = wexo::_wexoSliderOf(id);
    if (slider == nullptr) return -1;
    wexo::Host* host = slider->host;
    const wexo::Placement given{x, y, width, height};
    // The placement it has: the layout would make the same of it.
    if (wexo::_wexoSamePlacement(given, slider->given)) return 0;
    slider->given = given;
    if (host->panel) {
        // Within the panel as it is now.
        wexo::_wexoFitSlider(slider);
        wexo::_wexoSettleContent(host);
        wexo::_wexoRedraw(slider);
        return 0;
    }
    const int current = glutGetWindow();
    host->given = slider->given;
    wexo::placeHost(host);
    wexo::_wexoRestoreWindow(current);
    return 0;
}

extern "C" int wexoPlacePanel(int panel, int x, int y, int width, int height) {
    wexo::Host* host = wexo::_wexoPanelOf(panel);
    if (host == nullptr) return -1;
    const wexo::Placement given{x, y, width, height};
    if (wexo::_wexoSamePlacement(given, host->given)) return 0;
    const int current = glutGetWindow();
    host->given = given;
    wexo::placeHost(host);
    wexo::_wexoRestoreWindow(current);
    return 0;
}
