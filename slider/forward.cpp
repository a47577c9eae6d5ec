// SPDX-License-Identifier: MIT
// Keys over a slider that it does not use go on to its parent, as if the
// slider were not there: GLUT gives keys to the window under the pointer.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include <GL/glut.h>
// After glut.h, which defines what it needs.
#include <GL/freeglut_ext.h>

#include "wexo_internal.h"

namespace wexo {

Forward* forwardList = nullptr;

// freeglut has no question for this: it can only be asked to make the window
// current, and warns when it knows none by that id.
bool _wexoIsWindow(int id) {
    if (id <= 0) return false;
    if (glutGetWindow() == id) return true;
    glutSetWindow(id);
    return glutGetWindow() == id;
}

namespace {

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

// The parent current and the pointer in its pixels.
// Saturated, as pointer coordinates far outside may not fit.
void toParent(const Host* host, int* x, int* y) {
    *x = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(*x) + host->placed.x, INT_MIN, INT_MAX));
    *y = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(*y) + host->placed.y, INT_MIN, INT_MAX));
    glutSetWindow(host->parent);
}

bool empty(const Forward& forward) {
    return forward.keyboard == nullptr && forward.special == nullptr &&
           forward.keyboardUp == nullptr && forward.specialUp == nullptr;
}

// Keeps the parent's record as `wanted`, or none where it forwards nothing.
bool keep(int parent, Forward wanted) {
    Forward* forward = _wexoForwardOf(parent);
    if (empty(wanted)) {
        forget(parent);
        return true;
    }
    if (forward == nullptr) {
        forward = static_cast<Forward*>(std::calloc(1, sizeof(Forward)));
        if (forward == nullptr) return false;
        wanted.next = forwardList;
        forwardList = forward;
    } else {
        wanted.next = forward->next;
    }
    wanted.parent = parent;
    *forward = wanted;
    return true;
}

// Presses and releases are asked for apart; each call keeps the other pair.
int forwardKeys(int parent, bool releases, Forward given) {
    // Forwarding belongs to the program's window, not to a panel in it.
    if (!_wexoGlutReady() || _wexoPanelOf(parent) != nullptr) return -1;
    const int current = glutGetWindow();
    if (!_wexoIsWindow(parent)) {
        _wexoRestoreWindow(current);
        return -1;
    }
    const Forward* had = _wexoForwardOf(parent);
    Forward wanted = had != nullptr ? *had : Forward{};
    if (releases) {
        wanted.keyboardUp = given.keyboardUp;
        wanted.specialUp = given.specialUp;
    } else {
        wanted.keyboard = given.keyboard;
        wanted.special = given.special;
    }
    if (!keep(parent, wanted)) {
        _wexoRestoreWindow(current);
        return -1;
    }
    for (const Host* host = hostList; host != nullptr; host = host->next) {
        if (host->parent != parent) continue;
        glutSetWindow(host->window);
        _wexoInstallKeyHandlers(host);
    }
    _wexoRestoreWindow(current);
    return 0;
}

}  // namespace

Forward* _wexoForwardOf(int parent) {
    for (Forward* forward = forwardList; forward != nullptr; forward = forward->next) {
        if (forward->parent == parent) return forward;
    }
    return nullptr;
}

namespace {

// Longer than the moment between the release and the press of an
// auto-repeat, which X sends together.
constexpr unsigned kRepeatPairMs = 30;

// The parent's handler of that kind, if it asked for one: then with the
// parent current and the pointer in its pixels.
template <class Handler>
Handler handlerFor(const Host* host, Handler Forward::*kind, int* x, int* y) {
    const Forward* forward = _wexoForwardOf(host->parent);
    if (forward == nullptr || forward->*kind == nullptr) return nullptr;
    toParent(host, x, y);
    return forward->*kind;
}

// freeglut keeps glutIgnoreKeyRepeat per window and drops the repeats of the
// window under the pointer only: over a slider, the toolkit drops them for
// the parent. Asked with the parent current.
bool parentIgnoresRepeats() { return glutDeviceGet(GLUT_DEVICE_IGNORE_KEY_REPEAT) != 0; }

void heldReleaseTimer(int chain) {
    const HeldRelease& held = interaction.heldRelease;
    if (held.parent == 0 || static_cast<unsigned>(chain) != held.chain) return;
    const ProgramWindowAfter after;
    _wexoSendHeldRelease();
}

// The press of the key whose release waits, over the same parent: an
// auto-repeat, which a parent that ignores repeats never hears.
bool repeatOfHeld(const Host* host, bool special, int key) {
    const HeldRelease& held = interaction.heldRelease;
    if (held.parent == 0 || held.parent != host->parent || held.special != special ||
        held.key != key)
        return false;
    interaction.heldRelease.parent = 0;
    return true;
}

template <class Handler, class Key>
void forwardRelease(const Host* host, bool special, Handler Forward::*kind, Key key, int x, int y) {
    _wexoSendHeldRelease();
    Handler handler = handlerFor(host, kind, &x, &y);
    if (handler == nullptr) return;
    if (!parentIgnoresRepeats()) {
        handler(key, x, y);
        return;
    }
    HeldRelease& held = interaction.heldRelease;
    held = HeldRelease{host->parent, special, key, x, y, held.chain + 1};
    glutTimerFunc(kRepeatPairMs, heldReleaseTimer, static_cast<int>(held.chain));
}

}  // namespace

void _wexoSendHeldRelease() {
    const HeldRelease held = interaction.heldRelease;
    if (held.parent == 0) return;
    interaction.heldRelease.parent = 0;
    const Forward* forward = _wexoForwardOf(held.parent);
    if (forward == nullptr) return;
    glutSetWindow(held.parent);
    if (glutGetWindow() != held.parent) return;
    if (held.special) {
        if (forward->specialUp != nullptr) forward->specialUp(held.key, held.x, held.y);
    } else if (forward->keyboardUp != nullptr) {
        forward->keyboardUp(static_cast<unsigned char>(held.key), held.x, held.y);
    }
}

void _wexoForwardSpecial(const Host* host, int key, int x, int y) {
    if (repeatOfHeld(host, true, key)) return;
    _wexoSendHeldRelease();
    if (auto* special = handlerFor(host, &Forward::special, &x, &y)) special(key, x, y);
}

void _wexoForwardKeyboard(const Host* host, unsigned char key, int x, int y) {
    if (repeatOfHeld(host, false, key)) return;
    _wexoSendHeldRelease();
    if (auto* keyboard = handlerFor(host, &Forward::keyboard, &x, &y)) keyboard(key, x, y);
}

void _wexoForwardSpecialUp(const Host* host, int key, int x, int y) {
    forwardRelease(host, true, &Forward::specialUp, key, x, y);
}

void _wexoForwardKeyboardUp(const Host* host, unsigned char key, int x, int y) {
    forwardRelease(host, false, &Forward::keyboardUp, key, x, y);
}

}  // namespace wexo

extern "C" int wexoForwardKeys(int parent, void (*keyboard)(unsigned char key, int x, int y),
                               void (*special)(int key, int x, int y)) {
    return wexo::forwardKeys(parent, false,
                             wexo::Forward{0, keyboard, special, nullptr, nullptr, nullptr});
}

extern "C" int wexoForwardKeyUps(int parent, void (*keyboardUp)(unsigned char key, int x, int y),
                                 void (*specialUp)(int key, int x, int y)) {
    return wexo::forwardKeys(parent, true,
                             wexo::Forward{0, nullptr, nullptr, keyboardUp, specialUp, nullptr});
}
