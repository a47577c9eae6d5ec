// SPDX-License-Identifier: MIT
// The keyboard, for the sliders that ask for it. A held key is one edit.
#include <GL/glut.h>
// After glut.h, which defines what it needs.
#include <GL/freeglut_ext.h>

#include <initializer_list>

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
            return [](Slider* slider) { _wexoStepIncrement(slider, -1); };
        case GLUT_KEY_RIGHT:
        case GLUT_KEY_UP:
            return [](Slider* slider) { _wexoStepIncrement(slider, +1); };
        case GLUT_KEY_PAGE_DOWN:
            return [](Slider* slider) { _wexoPageIncrement(slider, -1); };
        case GLUT_KEY_PAGE_UP:
            return [](Slider* slider) { _wexoPageIncrement(slider, +1); };
        case GLUT_KEY_HOME:
            return [](Slider* slider) { _wexoMoveToPlace(slider, 0.0); };
        case GLUT_KEY_END:
            return [](Slider* slider) { _wexoMoveToPlace(slider, 1.0); };
        default:
            return nullptr;
    }
}

// A key pressed with Shift, Ctrl or Alt is one of the program's shortcuts, and
// a disabled slider uses no key at all.
bool modified() {
    return (glutGetModifiers() & (GLUT_ACTIVE_SHIFT | GLUT_ACTIVE_CTRL | GLUT_ACTIVE_ALT)) != 0;
}

Move usedMove(const Slider* slider, int key) {
    if (!slider->keys || slider->disabled || modified()) return nullptr;
    return moveFor(key);
}

// The window a slider took the key's press over, for the release: the one
// the press reached, which is current, a host's or, for a key the program
// passed on to the focus, the program's. freeglut's codes all lie below 256.
int* takenOver(int* windows, int key) { return key >= 0 && key < 256 ? &windows[key] : nullptr; }

// A release the program may be waiting for comes before the press a slider
// takes; the window the press reached stays current.
void take(int* windows, int key) {
    const int window = glutGetWindow();
    _wexoSendHeldRelease();
    _wexoRestoreWindow(window);
    if (int* slot = takenOver(windows, key)) *slot = window;
}

// True once for a release over the window that took the press, the pointer
// in it since; any release ends the key's record.
bool releaseTaken(int* windows, int key) {
    int* window = takenOver(windows, key);
    if (window == nullptr || *window == 0) return false;
    const bool taken = *window == glutGetWindow();
    *window = 0;
    return taken;
}

// The pointer in the host's pixels, as forwarding takes it.
int hostX(const Slider* slider, int x) { return _wexoSaturate(0LL + x + _wexoOnWindow(slider).x); }
int hostY(const Slider* slider, int y) { return _wexoSaturate(0LL + y + _wexoOnWindow(slider).y); }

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
    if (static_cast<unsigned>(chain) != interaction.keyChain ||
        interaction.keyEdit.slider == nullptr)
        return;
    // The done callback runs with the parent current; the program's idle
    // function and timers go on seeing their own window.
    const ProgramWindowAfter after;
    _wexoEndEdit(&interaction.keyEdit);
}

}  // namespace

bool _wexoSliderUsesSpecial(Slider* slider, int key) {
    if (interaction.entry.slider == slider) {
        take(interaction.takenSpecials, key);
        _wexoEntrySpecial(slider, key);
        return true;
    }
    const Move move = usedMove(slider, key);
    if (move == nullptr) return false;
    take(interaction.takenSpecials, key);
    if (!_wexoHasTravel(slider)) return true;
    const int id = slider->id;
    if (!holdKey(slider, key)) return true;
    slider = _wexoSliderOf(id);
    const float before = slider->value;
    move(slider);
    _wexoRestartDrag(slider);
    _wexoRelight(slider);
    // The window current may be another host's, where a focused slider's key
    // was pressed.
    _wexoRedraw(slider);
    _wexoReport(slider, before);
    return true;
}

// GLUT gives keys to the window under the pointer, so this is the slider
// under it.
void _wexoSliderSpecial(Slider* slider, int key, int x, int y) {
    if (!_wexoSliderUsesSpecial(slider, key))
        _wexoForwardSpecial(slider->host, key, hostX(slider, x), hostY(slider, y));
}

void _wexoReleaseHeldKey(const Slider* slider, int key) {
    if (interaction.keyEdit.slider == slider && interaction.heldKey == key)
        glutTimerFunc(kKeyReleaseMs, keyReleased, static_cast<int>(interaction.keyChain));
}

bool _wexoSliderUsesSpecialUp(Slider* slider, int key) {
    if (!releaseTaken(interaction.takenSpecials, key)) return false;
    _wexoReleaseHeldKey(slider, key);
    return true;
}

void _wexoSliderSpecialUp(Slider* slider, int key, int x, int y) {
    if (!_wexoSliderUsesSpecialUp(slider, key))
        _wexoForwardSpecialUp(slider->host, key, hostX(slider, x), hostY(slider, y));
}

// Enter opens an entry on a slider that takes typing; every character then
// is the entry's.
bool _wexoSliderUsesKeyboard(Slider* slider, unsigned char key) {
    if (interaction.entry.slider == slider) {
        take(interaction.takenCharacters, key);
        _wexoEntryCharacter(slider, key);
        return true;
    }
    const bool enter = key == '\r' || key == '\n';
    if (!enter || !slider->typing || modified() || !_wexoOpenEntry(slider)) return false;
    take(interaction.takenCharacters, key);
    return true;
}

void _wexoSliderKeyboard(Slider* slider, unsigned char key, int x, int y) {
    if (!_wexoSliderUsesKeyboard(slider, key))
        _wexoForwardKeyboard(slider->host, key, hostX(slider, x), hostY(slider, y));
}

void _wexoTakeCharacter(unsigned char key) { take(interaction.takenCharacters, key); }

bool _wexoCharacterUpTaken(unsigned char key) {
    return releaseTaken(interaction.takenCharacters, key);
}

void _wexoHostKeyUp(const Host* host, int key, int x, int y) {
    if (!releaseTaken(interaction.takenSpecials, key)) _wexoForwardSpecialUp(host, key, x, y);
}

void _wexoForwardGoingKeyUp(int key, int x, int y) {
    if (const Host* going = _wexoEndingHost(glutGetWindow()))
        _wexoForwardSpecialUp(going, key, x, y);
}

void _wexoForgetTakenKeys(int window) {
    for (int* windows : {interaction.takenCharacters, interaction.takenSpecials}) {
        for (int key = 0; key < 256; key++) {
            if (windows[key] == window) windows[key] = 0;
        }
    }
}

void _wexoHostKeyboardUp(unsigned char key, int x, int y) {
    const ProgramWindowAfter after;
    const Host* host = _wexoCurrentHost();
    if (host == nullptr) {
        // Its sliders are gone, so no press was theirs.
        if (const Host* going = _wexoEndingHost(glutGetWindow()))
            _wexoForwardKeyboardUp(going, key, x, y);
        return;
    }
    // Tab's as any key's: one pressed before the focus was on reached the
    // program, which must hear it let go.
    if (releaseTaken(interaction.takenCharacters, key)) return;
    _wexoForwardKeyboardUp(host, key, x, y);
}

void _wexoInstallKeyHandlers(const Host* host) {
    const Forward* forward = _wexoForwardOf(host->parent);
    const bool keys = host->keyed > 0;
    const bool typing = host->typed > 0;
    // With focus on, every key over the host may be the focused slider's.
    const bool focus = _wexoFocusOn(host->parent);
    const bool characters = focus || typing || (forward != nullptr && forward->keyboard != nullptr);
    const bool characterUps = focus || (forward != nullptr && forward->keyboardUp != nullptr);
    const bool specials = focus || (forward != nullptr && forward->special != nullptr);
    const bool specialUps = focus || (forward != nullptr && forward->specialUp != nullptr);
    glutKeyboardFunc(characters ? _wexoHostKeyboard : nullptr);
    glutKeyboardUpFunc(characterUps ? _wexoHostKeyboardUp : nullptr);
    glutSpecialFunc(keys || typing || specials ? _wexoHostSpecial : nullptr);
    glutSpecialUpFunc(keys || specialUps ? _wexoHostSpecialUp : nullptr);
}

}  // namespace wexo

extern "C" int wexoSetSliderKeys(int id, int enabled) {
    wexo::Slider* slider = wexo::_wexoSliderOf(id);
    if (slider == nullptr) return -1;
    const wexo::SavedWindow saved = wexo::_wexoSaveWindow();
    // Counted per host, so that its handlers follow without a walk of its sliders.
    slider->host->keyed += (enabled ? 1 : 0) - slider->keys;
    slider->keys = enabled ? 1 : 0;
    // A key held now is let go: nothing would hear its release.
    if (!slider->keys && wexo::interaction.keyEdit.slider == slider) {
        wexo::_wexoEndEdit(&wexo::interaction.keyEdit);
        slider = wexo::_wexoSliderOf(id);
    }
    if (slider != nullptr) {
        glutSetWindow(slider->host->window);
        wexo::_wexoInstallKeyHandlers(slider->host);
        wexo::_wexoFocusRecheck(slider);
    }
    wexo::_wexoRestoreSaved(saved);
    return 0;
}
