// SPDX-License-Identifier: MIT
// Keys over a slider that it does not use go on to its parent, as if the
// slider were not there: GLUT gives keys to the window under the pointer.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include <GL/glut.h>

#include "wexo_internal.h"

namespace wexo {

Forward* forwardList = nullptr;

namespace {

Forward* forwardOf(int parent) {
    for (Forward* forward = forwardList; forward != nullptr; forward = forward->next) {
        if (forward->parent == parent) return forward;
    }
    return nullptr;
}

void forget(int parent) {
    for (Forward** link = &forwardList; *link != nullptr; link = &(*link)->next) {
        Forward* forward = *link;
        if (forward->parent == parent) {
            *link = forward->next;
            std::free(forward);
            return;
        }
    }
}

// freeglut has no question for this: it can only be asked to make the window
// current, and warns when it knows none by that id.
bool isWindow(int id) {
    if (id <= 0) return false;
    if (glutGetWindow() == id) return true;
    glutSetWindow(id);
    return glutGetWindow() == id;
}

// The parent current and the pointer in its pixels.
// Saturated, as pointer coordinates far outside may not fit.
void toParent(const Host* host, int* x, int* y) {
    *x = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(*x) + host->placed.x, INT_MIN, INT_MAX));
    *y = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(*y) + host->placed.y, INT_MIN, INT_MAX));
    glutSetWindow(host->parent);
}

}  // namespace

bool _wexoForwardsKeys(int parent) { return forwardOf(parent) != nullptr; }

void _wexoForwardSpecial(const Host* host, int key, int x, int y) {
    const Forward* forward = forwardOf(host->parent);
    if (forward == nullptr || forward->special == nullptr) return;
    toParent(host, &x, &y);
    forward->special(key, x, y);
}

void _wexoForwardKeyboard(const Host* host, unsigned char key, int x, int y) {
    const Forward* forward = forwardOf(host->parent);
    if (forward == nullptr || forward->keyboard == nullptr) return;
    toParent(host, &x, &y);
    forward->keyboard(key, x, y);
}

}  // namespace wexo

extern "C" int wexoForwardKeys(int parent, void (*keyboard)(unsigned char key, int x, int y),
                               void (*special)(int key, int x, int y)) {
    // Forwarding belongs to the program's window, not to a panel in it.
    if (!wexo::_wexoGlutReady() || wexo::_wexoPanelOf(parent) != nullptr) return -1;
    const int current = glutGetWindow();
    if (!wexo::isWindow(parent)) {
        wexo::_wexoRestoreWindow(current);
        return -1;
    }
    wexo::forget(parent);
    if (keyboard != nullptr || special != nullptr) {
        auto* forward = static_cast<wexo::Forward*>(std::calloc(1, sizeof(wexo::Forward)));
        if (forward == nullptr) {
            wexo::_wexoRestoreWindow(current);
            return -1;
        }
        *forward = wexo::Forward{parent, keyboard, special, wexo::forwardList};
        wexo::forwardList = forward;
    }
    for (const wexo::Host* host = wexo::hostList; host != nullptr; host = host->next) {
        if (host->parent != parent) continue;
        glutSetWindow(host->window);
        wexo::_wexoInstallKeyHandlers(host);
    }
    wexo::_wexoRestoreWindow(current);
    return 0;
}
