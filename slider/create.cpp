// SPDX-License-Identifier: MIT
// Creating sliders.
#include <climits>
#include <cmath>
#include <cstdlib>

#include <GL/glut.h>
// After glut.h, which defines what it needs.
#include <GL/freeglut_ext.h>

#include "wexo_internal.h"

namespace wexo {
namespace {

struct Initial {
    Rect placed;
    int parentWidth;  // -1 where the parent was not asked
    int parentHeight;
};

bool anyNegative(Placement given) {
    return given.x < 0 || given.y < 0 || given.width < 0 || given.height < 0;
}

// Resolved against the parent now: freeglut cannot place a child by its
// parent's far edges before the parent's first reshape, and would pass a
// negative size to X, which wraps it.
Initial initialPlacement(int parent, Placement given) {
    int parentWidth = -1;
    int parentHeight = -1;
    if (anyNegative(given)) {
        glutSetWindow(parent);
        parentWidth = glutGet(GLUT_WINDOW_WIDTH);
        parentHeight = glutGet(GLUT_WINDOW_HEIGHT);
    }
    return Initial{_wexoResolve(given, parentWidth, parentHeight), parentWidth, parentHeight};
}

void installHandlers(const Host* host) {
    glutDisplayFunc(_wexoHostDisplay);
    glutMouseFunc(_wexoHostMouse);
    glutMotionFunc(_wexoHostMotion);
    glutPassiveMotionFunc(_wexoHostPassive);
    glutEntryFunc(_wexoHostEntry);
    glutReshapeFunc(_wexoHostReshape);
    glutWindowStatusFunc(_wexoHostStatus);
    // Keys go on to the parent, or to its focused slider, from the start if
    // it asked for them.
    if (_wexoForwardOf(host->parent) != nullptr || _wexoFocusOn(host->parent))
        _wexoInstallKeyHandlers(host);
    // A window destroyed by the client, alone or with its parent, takes its
    // record with it.
    glutCloseFunc(_wexoHostClosed);
}

// The host's child window, current, with its handlers; false, keeping
// nothing, where GLUT made none.
bool openHost(Host* host, int parent, Placement given) {
    const int current = glutGetWindow();
    const Initial initial = initialPlacement(parent, given);
    const Rect& placed = initial.placed;
    // freeglut answers 0 for a parent it does not know.
    host->window = glutCreateSubWindow(parent, placed.x, placed.y, placed.width, placed.height);
    if (host->window == 0) {
        _wexoRestoreWindow(current);
        return false;
    }
    host->parent = parent;
    host->given = given;
    host->placed = placed;
    // GL's buffers take the window's first size.
    host->drawnWidth = placed.width;
    host->drawnHeight = placed.height;
    host->parentWidth = initial.parentWidth;
    host->parentHeight = initial.parentHeight;
    _wexoListHost(host);
    return true;
}

// The next panel slider's id; each is given once.
int nextPanelSlider = kFirstPanelSlider;

// The record in its host: placement, value and the defaults.
void fillSlider(Slider* slider, Host* host, int id, int vertical, Placement given, float value,
                WexoCallback callback) {
    slider->host = host;
    slider->id = id;
    slider->vertical = vertical;
    slider->given = given;
    slider->callback = callback;
    slider->highlighted = 0;
    slider->rect = _wexoRectIn(host, slider);
    slider->length = vertical ? slider->rect.height : slider->rect.width;
    _wexoListSlider(slider);
    _wexoSetDefaults(slider);
    _wexoMoveToValue(slider, std::isnan(value) ? 0.0f : value);
}

// GL state of a host's own context.
void setUpContext(const Host* host) {
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    // Drawn right from its first frame, also when created after the parent's
    // first reshape.
    _wexoSetPixelProjection(host->placed.width, host->placed.height);
}

// Room in the indexes for one record more of each kind asked.
bool roomFor(bool slider, bool host) {
    return (!slider || _wexoIndexReserve(&sliderIndex, sliderIndex.count + 1)) &&
           (!host || _wexoIndexReserve(&hostIndex, hostIndex.count + 1));
}

int windowSlider(int vertical, int parent, Placement given, float value, WexoCallback callback) {
    if (!roomFor(true, true)) return 0;
    auto* slider = static_cast<Slider*>(allocateRecord(1, sizeof(Slider)));
    auto* host = slider == nullptr ? nullptr : static_cast<Host*>(allocateRecord(1, sizeof(Host)));
    // 0 is never a window identifier.
    if (host == nullptr || !openHost(host, parent, given)) {
        std::free(host);
        std::free(slider);
        return 0;
    }
    installHandlers(host);
    fillSlider(slider, host, host->window, vertical, given, value, callback);
    setUpContext(host);
    return slider->id;
}

// A rectangle of the panel, drawn with its next frame.
int panelSlider(Host* panel, int vertical, Placement given, float value, WexoCallback callback) {
    if (nextPanelSlider == INT_MAX || !roomFor(true, false)) return 0;
    auto* slider = static_cast<Slider*>(allocateRecord(1, sizeof(Slider)));
    if (slider == nullptr) return 0;
    fillSlider(slider, panel, nextPanelSlider++, vertical, given, value, callback);
    // Content that grows past the panel shows the scroll slider.
    const int current = glutGetWindow();
    _wexoSettleContent(panel);
    _wexoRestoreWindow(current);
    _wexoRedraw(slider);
    return slider->id;
}

int createSlider(int vertical, int parent, Placement given, float value, WexoCallback callback) {
    // freeglut would end the process.
    if (!_wexoGlutReady()) return 0;
    // No window has such an id, and GLUT would warn of it; a panel or slider
    // window the program destroyed is on its way out, and would take a new
    // slider window with it.
    if (parent >= kFirstPanelSlider || _wexoIsEnding(parent)) return 0;
    if (Host* panel = _wexoPanelOf(parent)) {
        return panelSlider(panel, vertical, given, value, callback);
    }
    return windowSlider(vertical, parent, given, value, callback);
}

int createPanel(int parent, Placement given) {
    if (!_wexoGlutReady()) return 0;
    // A panel holds sliders only, and a slider window nothing, also one on
    // its way out.
    if (parent >= kFirstPanelSlider || _wexoHostOf(parent) != nullptr || _wexoIsEnding(parent))
        return 0;
    if (!roomFor(false, true)) return 0;
    auto* host = static_cast<Host*>(allocateRecord(1, sizeof(Host)));
    if (host == nullptr) return 0;
    if (!openHost(host, parent, given)) {
        std::free(host);
        return 0;
    }
    host->panel = 1;
    // Black where no slider is, as a window never given a clear colour.
    host->colour[0] = host->colour[1] = host->colour[2] = 0.0f;
    installHandlers(host);
    setUpContext(host);
    return host->window;
}

}  // namespace
}  // namespace wexo

extern "C" int wexoHorizontalSlider(int parent, int x, int y, int width, int height, float value,
                                    WexoCallback callback) {
    return wexo::createSlider(0, parent, wexo::Placement{x, y, width, height}, value, callback);
}

extern "C" int wexoVerticalSlider(int parent, int x, int y, int width, int height, float value,
                                  WexoCallback callback) {
    return wexo::createSlider(1, parent, wexo::Placement{x, y, width, height}, value, callback);
}

extern "C" int wexoCreatePanel(int parent, int x, int y, int width, int height) {
    return wexo::createPanel(parent, wexo::Placement{x, y, width, height});
}
