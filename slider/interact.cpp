// SPDX-License-Identifier: MIT
// Mouse interaction: drag, page, auto-repeat, the wheel and hover.
#include <algorithm>
#include <cmath>

#include <GL/glut.h>

#include "wexo_internal.h"

namespace wexo {

Interaction interaction{};

namespace {

// The knob is hit wherever its box is drawn.
constexpr int kKnobBefore = 20;
constexpr int kKnobAfter = 22;
// A drag follows the pointer only this far inside the window's ends.
constexpr int kDragLow = 4;
constexpr int kDragHighMargin = 6;
constexpr int kFineRatio = 10;
constexpr unsigned kFirstRepeatMs = 500;
constexpr unsigned kRepeatMs = 20;

int alongAxis(const Slider* slider, int x, int y) { return slider->vertical ? y : x; }

int* anchorOf(const Slider* slider) {
    return slider->vertical ? &interaction.lastY : &interaction.lastX;
}

// A drag's anchors are kept in the parent's pixels, top-down, which do not
// move when a layout moves or resizes the slider under a pointer that stays.
// The slider's left and bottom edges there: its own pixels count from them,
// to the right and upwards.
long long leftInParent(const Slider* slider) {
    return 0LL + slider->host->placed.x + _wexoOnWindow(slider).x;
}
long long bottomInParent(const Slider* slider) {
    return 0LL + slider->host->placed.y + _wexoOnWindow(slider).y + slider->rect.height;
}

// A place along the axis from the slider's own pixels to the parent's, and back.
int inParent(const Slider* slider, int p) {
    return _wexoSaturate(slider->vertical ? bottomInParent(slider) - p : leftInParent(slider) + p);
}
int inSlider(const Slider* slider, int anchor) {
    return _wexoSaturate(slider->vertical ? bottomInParent(slider) - anchor
                                          : anchor - leftInParent(slider));
}

// The pointer at a press or release, bottom-up in the slider's pixels.
void anchorAt(const Slider* slider, int x, int y) {
    interaction.lastX = _wexoSaturate(leftInParent(slider) + x);
    interaction.lastY = _wexoSaturate(bottomInParent(slider) - y);
}

// Where the pointer counts along the axis: beyond the window's ends it counts
// as standing at the nearer end of what a drag accepts, so that a quick drag
// still reaches them. False for a window too short to accept anything.
bool acceptedPlace(const Slider* slider, int p, int* place) {
    const int high = slider->length - kDragHighMargin - 1;
    if (high < kDragLow) return false;
    *place = std::clamp(p, kDragLow, high);
    return true;
}

int clampedKnob(Slider* slider, long long knob) {
    slider->knob = _wexoSaturate(knob);
    _wexoClampKnob(slider);
    return slider->knob;
}

// Moves the knob by as much as the pointer moved since the anchor; the anchor
// then follows the pointer. The knob stops at the ends, the anchor does not.
int followPointer(Slider* slider, int p) {
    const int anchor =
        std::clamp(inSlider(slider, *anchorOf(slider)), kDragLow, slider->length - kDragHighMargin);
    int place = 0;
    if (!acceptedPlace(slider, p, &place)) return interaction.dragKnob;
    const int knob =
        clampedKnob(slider, interaction.dragKnob - (static_cast<long long>(anchor) - place));
    *anchorOf(slider) = inParent(slider, place);
    return knob;
}

// A tenth of the pointer's travel since the press, cut towards zero: the
// fractions are kept, so a slow hand reaches every pixel.
int followFinely(Slider* slider, int p) {
    int place = 0;
    if (!acceptedPlace(slider, p, &place)) return interaction.dragKnob;
    *anchorOf(slider) = inParent(slider, place);
    const long long travel =
        static_cast<long long>(place) - inSlider(slider, interaction.fineAnchor);
    return clampedKnob(slider, interaction.dragFromKnob + travel / kFineRatio);
}

void startDrag(Slider* slider, int p, int fine) {
    interaction.dragSlider = slider;
    interaction.fineDrag = fine;
    _wexoRestartDrag(slider);
    int place = p;
    acceptedPlace(slider, p, &place);
    interaction.fineAnchor = inParent(slider, place);
}

// Buttons 3 and 4 are the wheel, up and down; 5 and 6 a sideways scroll,
// left and right.
bool isWheel(int button) { return button == 3 || button == 4; }
bool isSideways(int button) { return button == 5 || button == 6; }

unsigned bitOf(int button) {
    return button >= 0 && button < 32 ? 1U << static_cast<unsigned>(button) : 0U;
}

// Whether a wheel or scroll button's event is a notch: its press by whether
// the slider takes the wheel, its release the way its press was taken, so
// that turning the wheel on or off mid-press changes nothing of it.
bool takenAsNotch(const Slider* slider, int button, int state) {
    if (!isWheel(button) && !isSideways(button)) return false;
    const unsigned bit = bitOf(button);
    if (state == GLUT_DOWN) {
        const bool notch = slider->wheel != 0;
        interaction.notchPresses =
            notch ? interaction.notchPresses | bit : interaction.notchPresses & ~bit;
        interaction.buttonPresses =
            notch ? interaction.buttonPresses & ~bit : interaction.buttonPresses | bit;
        return notch;
    }
    // A release whose press went unseen goes by the slider as it is.
    bool notch = slider->wheel != 0;
    if ((interaction.notchPresses & bit) != 0) notch = true;
    if ((interaction.buttonPresses & bit) != 0) notch = false;
    interaction.notchPresses &= ~bit;
    interaction.buttonPresses &= ~bit;
    return notch;
}

// A slider the user can move.
bool usable(const Slider* slider) { return !slider->disabled && _wexoHasTravel(slider); }

// One page per notch and no auto-repeat; each notch is an edit of its own and
// no button event. The release GLUT sends after each notch means nothing.
void notch(Slider* slider, int direction) {
    if (!usable(slider)) return;
    _wexoBeginEdit(&interaction.notchEdit, slider);
    const float before = slider->value;
    _wexoPageIncrement(slider, direction);
    _wexoRestartDrag(slider);
    _wexoRelight(slider);
    _wexoAskFrame(slider->host);
    _wexoReport(slider, before);
    // Destroying the slider meanwhile has ended the edit already.
    _wexoEndEdit(&interaction.notchEdit);
}

// Whether the pointer, bottom-up in the slider's pixels, is over it: a release
// under the grab may come from anywhere.
bool over(const Slider* slider, int x, int y) {
    return x >= 0 && x < slider->rect.width && y > 0 && y <= slider->rect.height;
}

// Lights the knob when the pointer is on it; true if that changed.
bool lightFor(Slider* slider, int x, int y) {
    const int lit =
        usable(slider) && over(slider, x, y) && _wexoKnobSide(slider, x, y) == 0 ? 1 : 0;
    if (lit == slider->highlighted) return false;
    slider->highlighted = lit;
    return true;
}

void pointerAt(Slider* slider, int x, int y) {
    interaction.pointerSlider = slider;
    interaction.pointerX = x;
    interaction.pointerY = y;
}

// Starts a new chain: whatever firing is pending belongs to an older one.
unsigned newChain() { return ++interaction.repeatChain; }

}  // namespace

// Against the height the slider was given, which may differ from the one
// asked for (never below 1, never beyond what X takes).
void _wexoFlipY(const Slider* slider, int* y) {
    *y = _wexoSaturate(static_cast<long long>(slider->rect.height) - *y);
}

int _wexoKnobSide(const Slider* slider, int x, int y) {
    const long long p = alongAxis(slider, x, y);
    const long long knob = slider->knob;
    if (knob - kKnobBefore <= p && p <= knob + kKnobAfter) return 0;
    return p < knob ? -1 : 1;
}

void _wexoSliderMouse(Slider* slider, int button, int state, int x, int y) {
    _wexoFlipY(slider, &y);
    pointerAt(slider, x, y);
    const bool asNotch = takenAsNotch(slider, button, state);
    // Any press closes an entry unchanged; on the entry's own slider it does
    // nothing more.
    if (state == GLUT_DOWN && interaction.entry.slider != nullptr) {
        const bool own = interaction.entry.slider == slider;
        _wexoCloseEntry();
        if (own) {
            // The knob is back, lit if the pointer is on it.
            lightFor(slider, x, y);
            return;
        }
    }
    if (asNotch) {
        // No button event, yet the pointer is over the slider.
        if (interaction.dragSlider != slider && lightFor(slider, x, y)) _wexoAskFrame(slider->host);
        if (state != GLUT_DOWN) return;
        if (isWheel(button)) {
            notch(slider, button == 3 ? +1 : -1);
        } else if (!slider->vertical) {
            notch(slider, button == 6 ? +1 : -1);
        }
        return;
    }
    // Any press or release ends a drag, an auto-repeat and an edit, on a
    // disabled slider too.
    anchorAt(slider, x, y);
    interaction.dragSlider = nullptr;
    interaction.repeatDirection = 0;
    const unsigned chain = newChain();
    const int id = slider->id;
    if (_wexoEndEdit(&interaction.pointerEdit)) {
        // The done callback ran with the parent current, and may have
        // destroyed the slider.
        slider = _wexoFindAgain(id);
        if (slider == nullptr) return;
        glutSetWindow(slider->host->window);
    }
    if (lightFor(slider, x, y) && (state != GLUT_DOWN || !usable(slider)))
        _wexoAskFrame(slider->host);
    if (state != GLUT_DOWN || !usable(slider)) return;
    const int side = _wexoKnobSide(slider, x, y);
    // GLUT knows the modifiers only inside an input handler.
    const int modifiers = side == 0 ? glutGetModifiers() : 0;
    // Ctrl and a press on the knob open an entry, and report nothing.
    if (side == 0 && slider->typing && (modifiers & GLUT_ACTIVE_CTRL) != 0 &&
        _wexoOpenEntry(slider))
        return;
    _wexoBeginEdit(&interaction.pointerEdit, slider);
    const float before = slider->value;
    if (side == 0) {
        startDrag(slider, alongAxis(slider, x, y), (modifiers & GLUT_ACTIVE_SHIFT) != 0);
    } else {
        _wexoPage(slider, side);
        _wexoRelight(slider);
        interaction.repeatSlider = id;
        interaction.repeatX = x;
        interaction.repeatY = y;
    }
    _wexoAskFrame(slider->host);
    _wexoReport(slider, before);
    // The client may have pressed on, or destroyed the slider, meanwhile.
    if (side == 0 || chain != interaction.repeatChain) return;
    interaction.repeatDirection = side;
    glutTimerFunc(kFirstRepeatMs, _wexoSliderTimer, static_cast<int>(chain));
}

void _wexoSliderTimer(int value) {
    // Only the newest chain pages; a later button event started another.
    if (static_cast<unsigned>(value) != interaction.repeatChain || interaction.repeatDirection == 0)
        return;
    Slider* slider = _wexoFindAgain(interaction.repeatSlider);
    // A layout may have taken the travel away meanwhile.
    if (slider == nullptr || !_wexoHasTravel(slider)) return;
    // At either end there is nothing left to page.
    if (!(slider->place > 0.0) || !(slider->place < 1.0)) return;
    if (_wexoRepeatWaits(slider)) {
        glutTimerFunc(kRepeatMs, _wexoSliderTimer, value);
        return;
    }
    const float before = slider->value;
    _wexoPage(slider, interaction.repeatDirection);
    _wexoRelight(slider);
    // The program's idle function and timers go on seeing their own window.
    const ProgramWindowAfter after;
    glutSetWindow(slider->host->window);
    _wexoAskFrame(slider->host);
    _wexoReport(slider, before);
    if (static_cast<unsigned>(value) == interaction.repeatChain)
        glutTimerFunc(kRepeatMs, _wexoSliderTimer, value);
}

void _wexoSliderMotion(Slider* slider, int x, int y) {
    if (!_wexoHasTravel(slider)) return;
    _wexoFlipY(slider, &y);
    const int p = alongAxis(slider, x, y);
    const float before = slider->value;
    interaction.dragKnob =
        interaction.fineDrag ? followFinely(slider, p) : followPointer(slider, p);
    _wexoDragTo(slider, interaction.dragKnob);
    // GLUT made current whichever window it delivered the motion to.
    glutSetWindow(slider->host->window);
    _wexoAskFrame(slider->host);
    // Reported even when the knob stayed put, unless it has steps.
    _wexoReport(slider, before);
}

bool _wexoSliderPassive(Slider* slider, int x, int y) {
    _wexoFlipY(slider, &y);
    pointerAt(slider, x, y);
    // Over the trough or along the knob the picture stays as it is.
    return lightFor(slider, x, y);
}

// Leaving the slider takes the pointer off the knob, and the keyboard's
// events, a held key's release among them, to another window or slider.
void _wexoSliderLeft(Slider* slider) {
    if (interaction.pointerSlider == slider) interaction.pointerSlider = nullptr;
    if (slider->highlighted) {
        slider->highlighted = 0;
        _wexoAskFrame(slider->host);
    }
    // The focused slider's entry keeps its keys wherever the pointer is.
    if (interaction.entry.slider == slider && !_wexoIsFocused(slider)) _wexoCloseEntry();
    if (interaction.keyEdit.slider == slider) _wexoEndEdit(&interaction.keyEdit);
}

// A knob held by a drag keeps its light until the button is let go.
void _wexoRelight(Slider* slider) {
    if (interaction.pointerSlider == slider && interaction.dragSlider != slider)
        lightFor(slider, interaction.pointerX, interaction.pointerY);
}

void _wexoRestartDrag(Slider* slider) {
    if (interaction.dragSlider != slider) return;
    interaction.dragKnob = slider->knob;
    interaction.dragFromKnob = slider->knob;
    interaction.dragFromPlace = slider->place;
    interaction.dragFromValue = slider->value;
    // A value that came from the knob goes on from the knob exactly.
    interaction.dragFromOnKnob =
        _wexoHasTravel(slider) && _wexoSliderValue(slider) == slider->place;
    interaction.fineAnchor = *anchorOf(slider);
}

void _wexoLetGo(const Slider* slider) {
    if (interaction.dragSlider == slider) interaction.dragSlider = nullptr;
    if (interaction.repeatSlider == slider->id) {
        // A pending firing for it then finds a newer chain and does nothing.
        interaction.repeatDirection = 0;
        interaction.repeatSlider = 0;
        ++interaction.repeatChain;
    }
}

void _wexoEndInteraction(Slider* slider) {
    if (interaction.entry.slider == slider) _wexoCloseEntry();
    _wexoLetGo(slider);
    _wexoEndEditsOf(slider);
}

}  // namespace wexo
