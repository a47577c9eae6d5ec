// SPDX-License-Identifier: MIT
// Keyboard focus, turned on per parent window: Tab walks the parent's
// focusable sliders in creation order, and the focused one takes every key
// pressed over the parent's sliders and panels, or passed on by the program,
// wherever the pointer is.
#include <cstdlib>

#include <GL/glut.h>
// After glut.h, which defines what it needs.
#include <GL/freeglut_ext.h>

#include "wexo_internal.h"

namespace wexo {

Focus* focusList = nullptr;

namespace {

constexpr unsigned char kTab = '\t';
constexpr unsigned char kEscape = 27;

Focus* recordOf(int parent) {
    for (Focus* focus = focusList; focus != nullptr; focus = focus->next) {
        if (focus->parent == parent) return focus;
    }
    return nullptr;
}

bool focusable(const Slider* slider) {
    return !slider->disabled && (slider->keys != 0 || slider->typing != 0);
}

// Ids are never given twice, so a destroyed slider's names none.
Slider* focusedIn(const Focus* focus) {
    if (focus == nullptr || focus->slider == 0) return nullptr;
    Slider* slider = _wexoSliderOf(focus->slider);
    return slider != nullptr && slider->host->parent == focus->parent ? slider : nullptr;
}

// The focusable slider after `current` in creation order (direction +1), or
// before it (-1), wrapping around; with none current, the first or the last.
// The registry lists the newest first.
const Slider* neighbour(int parent, const Slider* current, int direction) {
    const Slider* newest = nullptr;
    const Slider* oldest = nullptr;
    const Slider* newer = nullptr;  // the oldest of those created after current
    const Slider* older = nullptr;  // the newest of those created before it
    bool past = false;
    for (const Slider* slider = sliderList; slider != nullptr; slider = slider->next) {
        if (slider == current) {
            past = true;
            continue;
        }
        if (slider->host->parent != parent || !focusable(slider)) continue;
        if (newest == nullptr) newest = slider;
        oldest = slider;
        if (!past) {
            newer = slider;
        } else if (older == nullptr) {
            older = slider;
        }
    }
    if (!past) return direction > 0 ? oldest : newest;
    if (direction > 0) return newer != nullptr ? newer : (oldest != nullptr ? oldest : current);
    return older != nullptr ? older : (newest != nullptr ? newest : current);
}

// Gives the focus to the slider, or to none. An entry open on another slider
// of the parent closes unchanged: the keys are the focus's now. Both
// sliders are drawn anew, the current window kept.
void moveTo(Focus* focus, const Slider* slider) {
    const Slider* old = focusedIn(focus);
    focus->slider = slider != nullptr ? slider->id : 0;
    const Slider* typed = interaction.entry.slider;
    if (typed != nullptr && typed != slider && typed->host->parent == focus->parent)
        _wexoCloseEntry();
    if (old == slider) return;
    if (old != nullptr) _wexoRedraw(old);
    if (slider != nullptr) _wexoRedraw(slider);
}

// Tab, or Tab with Shift held backwards; false where nothing can take it.
bool tab(Focus* focus) {
    const bool back = (glutGetModifiers() & GLUT_ACTIVE_SHIFT) != 0;
    const Slider* next = neighbour(focus->parent, focusedIn(focus), back ? -1 : +1);
    if (next == nullptr) return false;
    moveTo(focus, next);
    _wexoTakeCharacter(kTab);
    return true;
}

// What the focus makes of a key other than Tab: kNone where no slider has
// it, kUsed, or kDeclined for one the focused slider does not use. The
// window where the key was pressed stays current while the slider takes it,
// so that a taken key is counted for that window.
enum class Outcome { kNone, kUsed, kDeclined };

Outcome character(Focus* focus, unsigned char key) {
    Slider* slider = focusedIn(focus);
    if (slider == nullptr) return Outcome::kNone;
    // Escape closes an open entry first, and the focus after.
    if (key == kEscape && interaction.entry.slider != slider) {
        moveTo(focus, nullptr);
        _wexoTakeCharacter(key);
        return Outcome::kUsed;
    }
    return _wexoSliderUsesKeyboard(slider, key) ? Outcome::kUsed : Outcome::kDeclined;
}

Outcome special(Focus* focus, int key) {
    Slider* slider = focusedIn(focus);
    if (slider == nullptr) return Outcome::kNone;
    return _wexoSliderUsesSpecial(slider, key) ? Outcome::kUsed : Outcome::kDeclined;
}

// A held key's edit ends with its release, wherever the key was pressed;
// any other release is the focused slider's.
Slider* releaseTarget(const Focus* focus, int key) {
    Slider* held = interaction.keyEdit.slider;
    if (held != nullptr && interaction.heldKey == key && held->host->parent == focus->parent)
        return held;
    return focusedIn(focus);
}

// A window of the program's own, as the program names a parent; a panel is
// the toolkit's.
bool programWindow(int parent) {
    if (!_wexoGlutReady() || parent >= kFirstPanelSlider || _wexoPanelOf(parent) != nullptr)
        return false;
    const int current = glutGetWindow();
    const bool window = _wexoIsWindow(parent);
    _wexoRestoreWindow(current);
    return window;
}

void installKeyHandlers(int parent) {
    for (const Host* host = hostList; host != nullptr; host = host->next) {
        if (host->parent != parent) continue;
        glutSetWindow(host->window);
        _wexoInstallKeyHandlers(host);
    }
}

bool wheelButton(int button) { return button >= 3 && button <= 6; }

}  // namespace

bool _wexoFocusOn(int parent) { return recordOf(parent) != nullptr; }

bool _wexoIsFocused(const Slider* slider) {
    for (const Focus* focus = focusList; focus != nullptr; focus = focus->next) {
        if (focus->slider == slider->id && focus->parent == slider->host->parent) return true;
    }
    return false;
}

void _wexoFocusRecheck(const Slider* slider) {
    if (focusable(slider) || !_wexoIsFocused(slider)) return;
    moveTo(recordOf(slider->host->parent), nullptr);
}

// A wheel notch or a sideways scroll is no click, and leaves the focus.
void _wexoFocusPress(const Host* host, int button, const Slider* under) {
    Focus* focus = recordOf(host->parent);
    if (focus == nullptr || wheelButton(button)) return;
    if (under != nullptr) {
        if (focusable(under)) moveTo(focus, under);
        return;
    }
    if (host->panel) moveTo(focus, nullptr);
}

bool _wexoFocusKeyboard(const Host* host, unsigned char key, int x, int y) {
    Focus* focus = recordOf(host->parent);
    if (focus == nullptr) return false;
    // Tab is the focus's while it is on, even with nothing to take it; its
    // release then is the focus's as a taken key's is.
    if (key == kTab) {
        if (!tab(focus)) _wexoTakeCharacter(kTab);
        return true;
    }
    const Outcome outcome = character(focus, key);
    if (outcome == Outcome::kDeclined) _wexoForwardKeyboard(host, key, x, y);
    return outcome != Outcome::kNone;
}

bool _wexoFocusSpecial(const Host* host, int key, int x, int y) {
    Focus* focus = recordOf(host->parent);
    if (focus == nullptr) return false;
    const Outcome outcome = special(focus, key);
    if (outcome == Outcome::kDeclined) _wexoForwardSpecial(host, key, x, y);
    return outcome != Outcome::kNone;
}

bool _wexoFocusSpecialUp(const Host* host, int key, int x, int y) {
    Focus* focus = recordOf(host->parent);
    Slider* slider = focus != nullptr ? releaseTarget(focus, key) : nullptr;
    if (slider == nullptr) return false;
    if (!_wexoSliderUsesSpecialUp(slider, key)) {
        // Over another window than the press's, the release is the
        // program's too, and still ends the focused slider's held key.
        _wexoReleaseHeldKey(slider, key);
        _wexoForwardSpecialUp(host, key, x, y);
    }
    return true;
}

}  // namespace wexo

extern "C" int wexoSetFocus(int parent, int enabled) {
    if (!wexo::programWindow(parent)) return -1;
    wexo::Focus* focus = wexo::recordOf(parent);
    const bool on = enabled != 0;
    if (on == (focus != nullptr)) return 0;
    const wexo::SavedWindow saved = wexo::_wexoSaveWindow();
    if (on) {
        focus = static_cast<wexo::Focus*>(wexo::allocateRecord(1, sizeof(wexo::Focus)));
        if (focus == nullptr) return -1;
        focus->parent = parent;
        focus->next = wexo::focusList;
        wexo::focusList = focus;
    } else {
        wexo::moveTo(focus, nullptr);
        for (wexo::Focus** link = &wexo::focusList; *link != nullptr; link = &(*link)->next) {
            if (*link != focus) continue;
            *link = focus->next;
            break;
        }
        std::free(focus);
    }
    wexo::installKeyHandlers(parent);
    wexo::_wexoRestoreSaved(saved);
    return 0;
}

extern "C" int wexoFocusSlider(int id) {
    const wexo::Slider* slider = wexo::_wexoSliderOf(id);
    if (slider == nullptr || !wexo::focusable(slider)) return -1;
    wexo::Focus* focus = wexo::recordOf(slider->host->parent);
    if (focus == nullptr) return -1;
    wexo::moveTo(focus, slider);
    return 0;
}

extern "C" int wexoFocusedSlider(int parent) {
    const wexo::Slider* slider = wexo::focusedIn(wexo::recordOf(parent));
    return slider != nullptr ? slider->id : 0;
}

extern "C" int wexoHandlePress(int parent) {
    if (!wexo::programWindow(parent)) return -1;
    wexo::Focus* focus = wexo::recordOf(parent);
    if (wexo::focusedIn(focus) == nullptr) return 0;
    wexo::moveTo(focus, nullptr);
    return 1;
}

// The program's own handlers: the key where the focus takes it, never
// forwarded, the current window left as it was.
extern "C" int wexoHandleKey(int parent, unsigned char key, int /*x*/, int /*y*/) {
    if (!wexo::programWindow(parent)) return -1;
    wexo::Focus* focus = wexo::recordOf(parent);
    if (focus == nullptr) return 0;
    const wexo::SavedWindow saved = wexo::_wexoSaveWindow();
    const bool used =
        key == wexo::kTab ? wexo::tab(focus) : wexo::character(focus, key) == wexo::Outcome::kUsed;
    wexo::_wexoRestoreSaved(saved);
    return used ? 1 : 0;
}

extern "C" int wexoHandleSpecial(int parent, int key, int /*x*/, int /*y*/) {
    if (!wexo::programWindow(parent)) return -1;
    wexo::Focus* focus = wexo::recordOf(parent);
    if (focus == nullptr) return 0;
    const wexo::SavedWindow saved = wexo::_wexoSaveWindow();
    const bool used = wexo::special(focus, key) == wexo::Outcome::kUsed;
    wexo::_wexoRestoreSaved(saved);
    return used ? 1 : 0;
}

extern "C" int wexoHandleKeyUp(int parent, unsigned char key, int /*x*/, int /*y*/) {
    if (!wexo::programWindow(parent)) return -1;
    if (!wexo::_wexoFocusOn(parent)) return 0;
    return wexo::_wexoCharacterUpTaken(key) ? 1 : 0;
}

extern "C" int wexoHandleSpecialUp(int parent, int key, int /*x*/, int /*y*/) {
    if (!wexo::programWindow(parent)) return -1;
    const wexo::Focus* focus = wexo::recordOf(parent);
    wexo::Slider* slider = focus != nullptr ? wexo::releaseTarget(focus, key) : nullptr;
    if (slider == nullptr) return 0;
    if (wexo::_wexoSliderUsesSpecialUp(slider, key)) return 1;
    wexo::_wexoReleaseHeldKey(slider, key);
    return 0;
}
