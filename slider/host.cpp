// SPDX-License-Identifier: MIT
// Input to a host window: which of its sliders an event is for, handed on in
// that slider's own pixels. A slider window's events are all its slider's; a
// panel's go by where the pointer is, and from a press to the release to the
// slider pressed, as X's grab gives them to the window of the press.
#include <GL/glut.h>

#include "wexo_internal.h"

namespace wexo {
namespace {

// From the host window's pixels to the slider's, both top-down.
int localX(const Slider* slider, int x) { return _wexoSaturate(0LL + x - _wexoOnWindow(slider).x); }
int localY(const Slider* slider, int y) { return _wexoSaturate(0LL + y - _wexoOnWindow(slider).y); }

bool inside(const Slider* slider, int x, int y) {
    const int lx = localX(slider, x);
    const int ly = localY(slider, y);
    return lx >= 0 && ly >= 0 && lx < slider->rect.width && ly < slider->rect.height;
}

unsigned bitOf(int button) {
    return button >= 0 && button < 32 ? 1U << static_cast<unsigned>(button) : 0U;
}

// The pointer has gone from the panel slider it was last seen over to
// another place of the panel: as leaving that slider's window. That ends a
// key's edit there, whose done callback runs with the parent current and may
// destroy sliders: false if it took the host or `under` away, else the host
// is current again.
bool moveOff(const Host* host, Slider** under) {
    Slider* last = interaction.pointerSlider;
    if (!host->panel || last == nullptr || last->host != host || last == *under) return true;
    const bool keyed = interaction.keyEdit.slider == last;
    const int window = host->window;
    const int id = *under != nullptr ? (*under)->id : 0;
    _wexoSliderLeft(last);
    if (!keyed) return true;
    if (_wexoHostOf(window) == nullptr) return false;
    *under = id != 0 ? _wexoFindAgain(id) : nullptr;
    if (id != 0 && *under == nullptr) return false;
    glutSetWindow(window);
    return true;
}

// An open entry takes every key of its host; else the slider under the pointer.
Slider* keyTarget(const Host* host, int x, int y) {
    Slider* typed = interaction.entry.slider;
    if (typed != nullptr && typed->host == host) return typed;
    return _wexoSliderAt(host, x, y);
}

// Where a pointer event goes: the grab's slider while a button is held, else
// the slider under the pointer; a press starts the grab, the last release
// ends it.
Slider* pointerTarget(const Host* host, int button, int state, int x, int y) {
    const bool held = _wexoGrabbed(host);
    Slider* slider = held ? interaction.grabSlider : _wexoSliderAt(host, x, y);
    if (state == GLUT_DOWN) {
        if (!held) {
            interaction.grabHost = host->window;
            interaction.grabSlider = slider;
            interaction.grabButtons = 0;
        }
        interaction.grabButtons |= bitOf(button);
    } else {
        interaction.grabButtons &= ~bitOf(button);
    }
    return slider;
}

}  // namespace

bool _wexoGrabbed(const Host* host) {
    return interaction.grabHost == host->window && interaction.grabButtons != 0;
}

void _wexoHostMouse(int button, int state, int x, int y) {
    const ProgramWindowAfter after;
    Host* host = _wexoCurrentHost();
    if (host == nullptr) return;
    const bool held = _wexoGrabbed(host);
    // A wheel that scrolls the panel is a press on nothing.
    const Slider* under = held ? interaction.grabSlider : _wexoSliderAt(host, x, y);
    if (_wexoWheelScrolls(host, under, button, state, x, y)) return;
    if (state == GLUT_DOWN && !held) _wexoFocusPress(host, button, _wexoSliderAt(host, x, y));
    Slider* slider = pointerTarget(host, button, state, x, y);
    if (!held && !moveOff(host, &slider)) return;
    // A press beside every slider of a panel is nothing.
    if (slider == nullptr) return;
    _wexoSliderMouse(slider, button, state, localX(slider, x), localY(slider, y));
}

// X keeps the pointer with the window of the press, so a drag's motion is
// its slider's wherever the pointer is; leaving the rectangle of a panel's
// slider held is leaving its window.
void _wexoHostMotion(int x, int y) {
    const ProgramWindowAfter after;
    Slider* held = interaction.grabSlider;
    if (held != nullptr && interaction.repeatDirection != 0 && held->id == interaction.repeatSlider)
        _wexoHeldPointerAt(held, localX(held, x), localY(held, y));
    if (held != nullptr && held->host->panel && interaction.pointerSlider == held &&
        !inside(held, x, y))
        _wexoSliderLeft(held);
    Slider* slider = interaction.dragSlider;
    if (slider == nullptr) return;
    _wexoSliderMotion(slider, localX(slider, x), localY(slider, y));
}

void _wexoHostPassive(int x, int y) {
    const ProgramWindowAfter after;
    const Host* host = _wexoCurrentHost();
    if (host == nullptr) return;
    Slider* slider = _wexoSliderAt(host, x, y);
    if (!moveOff(host, &slider) || slider == nullptr) return;
    if (_wexoSliderPassive(slider, localX(slider, x), localY(slider, y)))
        _wexoAskFrame(slider->host);
}

void _wexoHostEntry(int state) {
    const ProgramWindowAfter after;
    const Host* host = _wexoCurrentHost();
    if (host == nullptr || state != GLUT_LEFT) return;
    _wexoForgetTakenKeys(host->window);
    if (!host->panel) {
        _wexoSliderLeft(_wexoSliderOfHost(host));
        return;
    }
    Slider* none = nullptr;
    const int window = host->window;
    if (!moveOff(host, &none)) return;
    // A key held over a slider the pointer was never seen on.
    Slider* keyed = interaction.keyEdit.slider;
    if (keyed != nullptr && keyed->host->window == window) _wexoSliderLeft(keyed);
}

// GLUT gives keys to the window under the pointer: a panel's are for the
// slider under it, or for the parent's forwarding beside them.
void _wexoHostSpecial(int key, int x, int y) {
    const ProgramWindowAfter after;
    const Host* host = _wexoCurrentHost();
    if (host == nullptr || _wexoFocusSpecial(host, key, x, y)) return;
    Slider* slider = keyTarget(host, x, y);
    if (slider == nullptr) {
        _wexoForwardSpecial(host, key, x, y);
        return;
    }
    _wexoSliderSpecial(slider, key, localX(slider, x), localY(slider, y));
}

void _wexoHostSpecialUp(int key, int x, int y) {
    const ProgramWindowAfter after;
    const Host* host = _wexoCurrentHost();
    if (host == nullptr) {
        _wexoForwardGoingKeyUp(key, x, y);
        return;
    }
    if (_wexoFocusSpecialUp(host, key, x, y)) return;
    Slider* slider = _wexoSliderAt(host, x, y);
    if (slider == nullptr) {
        _wexoHostKeyUp(host, key, x, y);
        return;
    }
    _wexoSliderSpecialUp(slider, key, localX(slider, x), localY(slider, y));
}

void _wexoHostKeyboard(unsigned char key, int x, int y) {
    const ProgramWindowAfter after;
    const Host* host = _wexoCurrentHost();
    if (host == nullptr || _wexoFocusKeyboard(host, key, x, y)) return;
    Slider* slider = keyTarget(host, x, y);
    if (slider == nullptr) {
        _wexoForwardKeyboard(host, key, x, y);
        return;
    }
    _wexoSliderKeyboard(slider, key, localX(slider, x), localY(slider, y));
}

}  // namespace wexo
