// SPDX-License-Identifier: MIT
// The end of a slider: destroyed by the program through the toolkit, or its
// window destroyed by the program directly, alone or with its parent.
//
// freeglut destroys a window at the end of the event loop's turn, and frees a
// window twice when it is named after itself or after an ancestor in the same
// turn. A program may have named the slider's window or its parent already,
// and nothing tells the toolkit so until freeglut closes them; so the
// toolkit's own glutDestroyWindow waits for a turn that began after the
// program's call, and is left out for a window freeglut closed meanwhile.
#include <cstdlib>

#include <GL/glut.h>

#include "wexo_internal.h"

namespace wexo {

Slider* endingList = nullptr;
bool endingArmed = false;

namespace {

Slider** linkOf(int window) {
    for (Slider** link = &endingList; *link != nullptr; link = &(*link)->next) {
        if ((*link)->window == window) return link;
    }
    return nullptr;
}

// The newest window waiting for freeglut in this stage: a child is always
// newer than its parent, so children are named first and none after an
// ancestor.
Slider* newestIn(EndStage stage) {
    Slider* newest = nullptr;
    for (Slider* slider = endingList; slider != nullptr; slider = slider->next) {
        if (slider->ending == stage && (newest == nullptr || slider->window > newest->window))
            newest = slider;
    }
    return newest;
}

void armService(unsigned ms) {
    if (endingArmed) return;
    endingArmed = true;
    glutTimerFunc(ms, _wexoDestroyTimer, 0);
}

// The record waits with its window.
void endLater(Slider* slider) {
    slider->ending = EndStage::kAsked;
    slider->next = endingList;
    endingList = slider;
    armService(0);
}

}  // namespace

// freeglut runs the timers due when a turn's pass over them begins, those
// armed meanwhile for then included; one armed from a timer for 1 ms later
// never fires in the same pass. So a record seen in one pass is handed to
// freeglut in a turn that began after the program's call.
void _wexoDestroyTimer(int) {
    endingArmed = false;
    while (Slider* slider = newestIn(EndStage::kSeen)) {
        slider->ending = EndStage::kHanded;
        glutDestroyWindow(slider->window);
    }
    bool waiting = false;
    for (Slider* slider = endingList; slider != nullptr; slider = slider->next) {
        if (slider->ending != EndStage::kAsked) continue;
        slider->ending = EndStage::kSeen;
        waiting = true;
    }
    if (waiting) armService(1);
}

bool _wexoIsEnding(int window) { return linkOf(window) != nullptr; }

// freeglut makes the closing window current for this notice.
void _wexoSliderClosed() {
    const int window = glutGetWindow();
    if (Slider** link = linkOf(window)) {
        Slider* slider = *link;
        *link = slider->next;
        std::free(slider);
        return;
    }
    Slider* slider = _wexoSliderOfWindow(window);
    if (slider == nullptr) return;
    _wexoUnlinkSlider(slider);
    std::free(slider);
}

}  // namespace wexo

extern "C" int wexoDestroySlider(int id) {
    wexo::Slider* slider = wexo::_wexoSliderOfWindow(id);
    if (slider == nullptr) return -1;
    const wexo::SavedWindow saved = wexo::_wexoSaveWindow();
    // Forgotten first: to the done callbacks that follow, too, it is no slider.
    wexo::_wexoTakeOut(slider);
    // An edit in progress ends here with its done notice.
    wexo::_wexoEndInteraction(slider);
    wexo::_wexoUnlinkSlider(slider);
    wexo::endLater(slider);
    // Its window is no window of the program's any more: its parent takes its place.
    if (saved.window == id) {
        glutSetWindow(slider->parent);
    } else {
        wexo::_wexoRestoreSaved(saved);
    }
    return 0;
}
