// SPDX-License-Identifier: MIT
// A panel's scroll slider: a vertical slider of the toolkit's own along the
// panel's right edge while the content is taller than the panel, drawn and
// worked as any slider is, whose value is the scroll. It is the host's own
// record, in no list and no index: no id the program can name, no callback.
#include <GL/glut.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "wexo_internal.h"

namespace wexo {
namespace {

// The value at the top of the travel shows the top of the content.
float barValueFor(const Host* host, int most) {
    if (most <= 0) return 1.0f;
    return static_cast<float>(1.0 - static_cast<double>(host->scrollY) / most);
}

int mostY(const Host* host) { return std::max(0, host->contentHeight - host->placed.height); }

Slider* makeBar(Host* host) {
    auto* bar = static_cast<Slider*>(allocateRecord(1, sizeof(Slider)));
    if (bar == nullptr) return nullptr;
    bar->host = host;
    // Negative: no slider's id, and no window's.
    bar->id = -host->window;
    bar->vertical = 1;
    // Its drawing takes the rectangle's size, as for a slider filling its place.
    bar->given = Placement{0, 0, -1, -1};
    _wexoSetDefaults(bar);
    bar->value = 1.0f;
    bar->place = 1.0;
    return bar;
}

// Along the right edge, the full height, in the window's pixels.
void fitBar(Host* host) {
    Slider* bar = host->bar;
    const int width = std::min(kScrollbarWidth, host->placed.width);
    bar->rect = Rect{host->placed.width - width, 0, width, host->placed.height};
    bar->length = bar->rect.height;
    _wexoPlaceKnob(bar);
    _wexoRestartDrag(bar);
    if (!_wexoHasTravel(bar)) bar->highlighted = 0;
    _wexoRelight(bar);
}

// A pointer resting on it, a grab on it, a drag, a repeat and edits: all end.
void letGoOfBar(Slider* bar) {
    _wexoLetGo(bar);
    if (interaction.pointerSlider == bar) interaction.pointerSlider = nullptr;
    if (interaction.grabSlider == bar) interaction.grabSlider = nullptr;
    for (Edit* edit : {&interaction.pointerEdit, &interaction.keyEdit, &interaction.notchEdit}) {
        if (edit->slider == bar) edit->slider = nullptr;
    }
    bar->highlighted = 0;
    bar->shown.drawn = 0;
}

}  // namespace

int _wexoLayoutWidth(const Host* host) {
    if (!host->barShown) return host->placed.width;
    return std::max(1, host->placed.width - kScrollbarWidth);
}

Slider* _wexoShownBar(const Host* host) { return host->barShown ? host->bar : nullptr; }

bool _wexoIsBar(const Slider* slider) { return slider->host->bar == slider; }

void _wexoSyncBar(Host* host) {
    Slider* bar = _wexoShownBar(host);
    if (bar == nullptr) return;
    _wexoMoveToValue(bar, barValueFor(host, mostY(host)));
    _wexoMovedByProgram(bar);
}

void _wexoSettleContent(Host* host) {
    if (!host->panel) return;
    // With no scroll slider and the top left shown, nothing follows the
    // content's extent: it is found again when asked for, so that destroying
    // sliders one by one does not count it again each time.
    if (host->scrollbar == 0 && !host->barShown && host->scrollX == 0 && host->scrollY == 0) return;
    _wexoFreshContent(host);
    const bool shown =
        host->scrollbar != 0 && host->bar != nullptr && host->contentHeight > host->placed.height;
    if (shown != host->barShown) {
        host->barShown = shown;
        if (!shown) letGoOfBar(host->bar);
        // Heights do not follow the width: one pass settles it.
        for (Slider* slider = host->newest; slider != nullptr; slider = slider->hostOlder)
            _wexoFitSlider(slider);
        _wexoFreshContent(host);
        _wexoRedrawHost(host);
    }
    if (shown) fitBar(host);
    _wexoClampScroll(host);
    _wexoSyncBar(host);
}

void _wexoBarMoved(Slider* bar) {
    Host* host = bar->host;
    const double most = mostY(host);
    const double y = std::round((1.0 - static_cast<double>(bar->value)) * most);
    _wexoScrollTo(host, host->scrollX, static_cast<long long>(y), nullptr, nullptr, true);
}

Slider* _wexoFindAgain(int id) {
    if (id >= 0) return _wexoSliderOf(id);
    const Host* host = _wexoHostOf(id == INT_MIN ? 0 : -id);
    return host != nullptr ? _wexoShownBar(host) : nullptr;
}

void _wexoForgetBar(const Host* host) {
    if (host->bar != nullptr) letGoOfBar(host->bar);
}

void _wexoFreeBar(Host* host) {
    std::free(host->bar);
    host->bar = nullptr;
}

}  // namespace wexo

extern "C" int wexoSetPanelScrollbar(int panel, int enabled) {
    wexo::Host* host = wexo::_wexoPanelOf(panel);
    if (host == nullptr) return -1;
    const int on = enabled != 0 ? 1 : 0;
    if (on == host->scrollbar) return 0;
    if (on && host->bar == nullptr) {
        host->bar = wexo::makeBar(host);
        if (host->bar == nullptr) return -1;
    }
    host->scrollbar = on;
    const int current = glutGetWindow();
    wexo::_wexoSettleContent(host);
    wexo::_wexoRedrawHost(host);
    wexo::_wexoRestoreWindow(current);
    return 0;
}
