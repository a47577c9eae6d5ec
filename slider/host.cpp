// SPDX-License-Identifier: MIT
// Input to a host window: which of its sliders an event is for, handed on in
// that slider's own pixels.
#include <GL/glut.h>

#include "wexo_internal.h"

namespace wexo {
namespace {

// From the host's pixels to the slider's, both top-down.
int localX(const Slider* slider, int x) { return x - slider->rect.x; }
int localY(const Slider* slider, int y) { return y - slider->rect.y; }

}  // namespace

void _wexoHostMouse(int button, int state, int x, int y) {
    const Host* host = _wexoCurrentHost();
    if (host == nullptr) return;
    Slider* slider = _wexoSliderOfHost(host);
    _wexoSliderMouse(slider, button, state, localX(slider, x), localY(slider, y));
}

// X keeps the pointer with the window of the press, so a drag's motion is
// its slider's wherever the pointer is.
void _wexoHostMotion(int x, int y) {
    Slider* slider = interaction.dragSlider;
    if (slider == nullptr) return;
    _wexoSliderMotion(slider, localX(slider, x), localY(slider, y));
}

void _wexoHostPassive(int x, int y) {
    const Host* host = _wexoCurrentHost();
    if (host == nullptr) return;
    Slider* slider = _wexoSliderOfHost(host);
    _wexoSliderPassive(slider, localX(slider, x), localY(slider, y));
}

void _wexoHostEntry(int state) {
    const Host* host = _wexoCurrentHost();
    if (host == nullptr || state != GLUT_LEFT) return;
    _wexoSliderLeft(_wexoSliderOfHost(host));
}

void _wexoHostSpecial(int key, int x, int y) {
    const Host* host = _wexoCurrentHost();
    if (host == nullptr) return;
    Slider* slider = _wexoSliderOfHost(host);
    _wexoSliderSpecial(slider, key, localX(slider, x), localY(slider, y));
}

void _wexoHostSpecialUp(int key, int, int) {
    const Host* host = _wexoCurrentHost();
    if (host == nullptr) return;
    _wexoSliderSpecialUp(_wexoSliderOfHost(host), key);
}

// No slider uses a key of these.
void _wexoHostKeyboard(unsigned char key, int x, int y) {
    const Host* host = _wexoCurrentHost();
    if (host == nullptr) return;
    _wexoForwardKeyboard(host, key, x, y);
}

}  // namespace wexo
