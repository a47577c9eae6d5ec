// SPDX-License-Identifier: MIT
// The keyboard, for the sliders that ask for it. A held key is one edit.
#include <GL/glut.h>
// After glut.h, which defines what it needs.
#include <GL/freeglut_ext.h>

#include "wexo_internal.h"

namespace wexo {
namespace {

// Longer than the moment between the release and the press of an
// auto-repeat, which X sends together; the done notice waits this long.
constexpr unsigned kKeyReleaseMs = 30;

using Move = void (*)(Slider*);

// What a key does, or nothing for a key the slider does not use.
Move moveFor(int key) {
    switch (key) {
        case GLUT_KEY_LEFT:
        case GLUT_KEY_DOWN:
            return [](Slider* slider) { _wexoStep(slider, -1); };
        case GLUT_KEY_RIGHT:
        case GLUT_KEY_UP:
            return [](Slider* slider) { _wexoStep(slider, +1); };
        case GLUT_KEY_PAGE_DOWN:
            return [](Slider* slider) { _wexoPage(slider, -1); };
        case GLUT_KEY_PAGE_UP:
            return [](Slider* slider) { _wexoPage(slider, +1); };
        case GLUT_KEY_HOME:
            return [](Slider* slider) { _wexoMoveToPlace(slider, 0.0); };
        case GLUT_KEY_END:
            return [](Slider* slider) { _wexoMoveToPlace(slider, 1.0); };
        default:
            return nullptr;
    }
}

Move usedMove(const Slider* slider, int key) { return slider->keys ? moveFor(key) : nullptr; }

// A press of the key held is its auto-repeat; any other starts a new edit.
// False if the done callback of the old one destroyed the slider.
bool holdKey(Slider* slider, int key) {
    if (interaction.keyEdit.slider == slider && interaction.heldKey == key) {
        ++interaction.keyChain;
        return true;
    }
    const int id = slider->id;
    if (_wexoEndEdit(&interaction.keyEdit)) {
        slider = _wexoSliderOf(id);
        if (slider == nullptr) return false;
        glutSetWindow(slider->host->window);
    }
    _wexoBeginEdit(&interaction.keyEdit, slider);
    interaction.heldKey = key;
    ++interaction.keyChain;
    return true;
}

void keyReleased(int chain) {
    if (static_cast<unsigned>(chain) == interaction.keyChain) _wexoEndEdit(&interaction.keyEdit);
}

}  // namespace

// GLUT gives keys to the window under the pointer, so this is the slider
// under it.
void _wexoSliderSpecial(Slider* slider, int key, int x, int y) {
    const Move move = usedMove(slider, key);
    if (move == nullptr) {
        _wexoForwardSpecial(slider->host, key, _wexoSaturate(0LL + x + slider->rect.x),
                            _wexoSaturate(0LL + y + slider->rect.y));
        return;
    }
    if (slider->disabled || !_wexoHasTravel(slider)) return;
    const int id = slider->id;
    if (!holdKey(slider, key)) return;
    slider = _wexoSliderOf(id);
    const float before = slider->value;
    move(slider);
    _wexoRestartDrag(slider);
    _wexoRelight(slider);
    glutPostRedisplay();
    _wexoReport(slider, before);
}

void _wexoSliderSpecialUp(Slider* slider, int key) {
    if (interaction.keyEdit.slider != slider || interaction.heldKey != key) return;
    glutTimerFunc(kKeyReleaseMs, keyReleased, static_cast<int>(interaction.keyChain));
}

void _wexoInstallKeyHandlers(const Host* host) {
    const bool forwarding = _wexoForwardsKeys(host->parent);
    bool keys = false;
    for (const Slider* slider = sliderList; slider != nullptr; slider = slider->next) {
        if (slider->host == host && slider->keys) keys = true;
    }
    glutKeyboardFunc(forwarding ? _wexoHostKeyboard : nullptr);
    glutSpecialFunc(keys || forwarding ? _wexoHostSpecial : nullptr);
    glutSpecialUpFunc(keys ? _wexoHostSpecialUp : nullptr);
}

}  // namespace wexo

extern "C" int wexoSetSliderKeys(int id, int enabled) {
    wexo::Slider* slider = wexo::_wexoSliderOf(id);
    if (slider == nullptr) return -1;
    const wexo::SavedWindow saved = wexo::_wexoSaveWindow();
    slider->keys = enabled ? 1 : 0;
    // A key held now is let go: nothing would hear its release.
    if (!slider->keys && wexo::interaction.keyEdit.slider == slider) {
        wexo::_wexoEndEdit(&wexo::interaction.keyEdit);
        slider = wexo::_wexoSliderOf(id);
    }
    if (slider != nullptr) {
        glutSetWindow(slider->host->window);
        wexo::_wexoInstallKeyHandlers(slider->host);
    }
    wexo::_wexoRestoreSaved(saved);
    return 0;
}
