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
// No record is freed inside a call: a caller up the stack may still hold it.
#include <cstdlib>

#include <GL/glut.h>

#include "wexo_internal.h"

namespace wexo {

Host* endingList = nullptr;
Slider* goneList = nullptr;
bool endingArmed = false;

namespace {

Host** linkOf(int window) {
    for (Host** link = &endingList; *link != nullptr; link = &(*link)->next) {
        if ((*link)->window == window) return link;
    }
    return nullptr;
}

// The newest window waiting for freeglut in this stage: a child is always
// newer than its parent, so children are named first and none after an
// ancestor.
Host* newestIn(EndStage stage) {
    Host* newest = nullptr;
    for (Host* host = endingList; host != nullptr; host = host->next) {
        if (host->ending == stage && (newest == nullptr || host->window > newest->window))
            newest = host;
    }
    return newest;
}

void armService(unsigned ms) {
    if (endingArmed) return;
    endingArmed = true;
    glutTimerFunc(ms, _wexoDestroyTimer, 0);
}

// The slider's record outlasts the call.
void freeLater(Slider* slider) {
    _wexoUnlinkSlider(slider);
    slider->next = goneList;
    goneList = slider;
    armService(0);
}

// The host waits with its window.
void endLater(Host* host) {
    _wexoUnlinkHost(host);
    host->ending = EndStage::kAsked;
    host->next = endingList;
    endingList = host;
    armService(0);
}

// The host and every slider drawn in it, at once: freeglut closes the window.
void forgetHost(Host* host) {
    while (Slider* slider = _wexoSliderOfHost(host)) {
        _wexoUnlinkSlider(slider);
        std::free(slider);
    }
    _wexoUnlinkHost(host);
    _wexoFreeBar(host);
    std::free(host);
}

// The host's window is no window of the program's any more: its parent takes
// its place if it was current.
void leave(const Host* host, SavedWindow saved) {
    if (saved.window == host->window) {
        glutSetWindow(host->parent);
    } else {
        _wexoRestoreSaved(saved);
    }
}

void freeGone() {
    while (Slider* slider = goneList) {
        goneList = slider->next;
        std::free(slider);
    }
}

}  // namespace

// freeglut runs the timers due when a turn's pass over them begins, those
// armed meanwhile for then included; one armed from a timer for 1 ms later
// never fires in the same pass. So a record seen in one pass is handed to
// freeglut in a turn that began after the program's call.
void _wexoDestroyTimer(int) {
    endingArmed = false;
    freeGone();
    // freeglut leaves no window current when the current one is destroyed:
    // the program's idle function needs one.
    const ProgramWindowAfter after;
    while (Host* host = newestIn(EndStage::kSeen)) {
        host->ending = EndStage::kHanded;
        glutDestroyWindow(host->window);
    }
    bool waiting = false;
    for (Host* host = endingList; host != nullptr; host = host->next) {
        if (host->ending != EndStage::kAsked) continue;
        host->ending = EndStage::kSeen;
        waiting = true;
    }
    if (waiting) armService(1);
}

bool _wexoIsEnding(int window) { return linkOf(window) != nullptr; }

const Host* _wexoEndingHost(int window) {
    Host** link = linkOf(window);
    return link != nullptr ? *link : nullptr;
}

// freeglut makes the closing window current for this notice.
void _wexoHostClosed() {
    const int window = glutGetWindow();
    // A release held back goes to its parent while the parent is still there.
    _wexoSendHeldRelease();
    if (Host** link = linkOf(window)) {
        Host* host = *link;
        *link = host->next;
        _wexoFreeBar(host);
        std::free(host);
        return;
    }
    Host* host = _wexoHostOf(window);
    if (host == nullptr) return;
    forgetHost(host);
}

}  // namespace wexo

extern "C" int wexoDestroySlider(int id) {
    wexo::Slider* slider = wexo::_wexoSliderOf(id);
    if (slider == nullptr) return -1;
    const wexo::SavedWindow saved = wexo::_wexoSaveWindow();
    wexo::Host* host = slider->host;
    // Forgotten first, with a slider window's window: to the done callbacks
    // that follow, too, it is no slider.
    wexo::_wexoTakeOut(slider);
    if (!host->panel) wexo::endLater(host);
    // An edit in progress ends here with its done notice.
    wexo::_wexoEndInteraction(slider);
    wexo::freeLater(slider);
    if (host->panel) {
        // The panel stays, drawn without it, unless a done callback destroyed it.
        if (wexo::_wexoHostOf(host->window) == host) {
            wexo::_wexoSettleContent(host);
            wexo::_wexoRedrawHost(host);
        }
        wexo::_wexoRestoreSaved(saved);
        return 0;
    }
    wexo::leave(host, saved);
    return 0;
}

extern "C" int wexoDestroyPanel(int panel) {
    wexo::Host* host = wexo::_wexoPanelOf(panel);
    if (host == nullptr) return -1;
    const wexo::SavedWindow saved = wexo::_wexoSaveWindow();
    // Forgotten first, all of it: to the done callbacks that follow, the
    // panel is no panel and none of its sliders a slider.
    wexo::Slider* sliders = nullptr;
    while (wexo::Slider* slider = wexo::_wexoSliderOfHost(host)) {
        wexo::_wexoTakeOut(slider);
        slider->next = sliders;
        sliders = slider;
    }
    wexo::endLater(host);
    // Each edit on them ends here with its done notice.
    for (wexo::Slider* slider = sliders; slider != nullptr; slider = slider->next)
        wexo::_wexoEndInteraction(slider);
    while (wexo::Slider* slider = sliders) {
        sliders = slider->next;
        wexo::freeLater(slider);
    }
    wexo::leave(host, saved);
    return 0;
}
