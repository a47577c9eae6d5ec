// SPDX-License-Identifier: MIT
// Panels that scroll: a panel's sliders are laid out in its content, which
// reaches as far as their rectangles do and may be larger than the panel; the
// panel shows the part of it from its scroll on. Rectangles stay in the
// content's pixels, so that a scroll moves no slider: only what the window's
// pixels are of the content changes.
#include <GL/glut.h>

#include <algorithm>
#include <vector>

#include "wexo_internal.h"

namespace wexo {
namespace {

// What a wheel notch or a sideways scroll shows further, in pixels.
constexpr int kWheelScroll = 40;

int farEdge(int position, int size) { return _wexoSaturate(0LL + position + size); }

void findContent(Host* host) {
    int width = 0;
    int height = 0;
    for (const Slider* slider = host->newest; slider != nullptr; slider = slider->hostOlder) {
        width = std::max(width, farEdge(slider->rect.x, slider->rect.width));
        height = std::max(height, farEdge(slider->rect.y, slider->rect.height));
    }
    host->contentWidth = width;
    host->contentHeight = height;
    host->contentStale = false;
}

// The farthest the scroll goes: never below 0, also for content smaller
// than the panel.
int mostX(const Host* host) { return std::max(0, host->contentWidth - _wexoLayoutWidth(host)); }
int mostY(const Host* host) { return std::max(0, host->contentHeight - host->placed.height); }

// Where the pointer last seen over one of the host's sliders is, in the
// window's pixels, top-down; false where it was seen over none of them.
bool restingPointer(const Host* host, int* x, int* y) {
    const Slider* slider = interaction.pointerSlider;
    if (slider == nullptr || slider->host != host) return false;
    const Rect r = _wexoOnWindow(slider);
    *x = _wexoSaturate(0LL + r.x + interaction.pointerX);
    *y = _wexoSaturate(0LL + r.y + r.height - interaction.pointerY);
    return true;
}

// The content moved under a pointer that stayed: the knob now under it
// lights, the one it left dims. Nothing else of leaving a slider happens,
// since the pointer itself did not move.
void followPointer(Host* host, int x, int y) {
    if (_wexoGrabbed(host)) return;
    Slider* was = interaction.pointerSlider;
    Slider* now = _wexoSliderAt(host, x, y);
    if (was != nullptr && was != now && was->host == host) {
        was->highlighted = 0;
        interaction.pointerSlider = nullptr;
    }
    if (now == nullptr) return;
    const Rect r = _wexoOnWindow(now);
    _wexoSliderPassive(now, _wexoSaturate(0LL + x - r.x), _wexoSaturate(0LL + y - r.y));
}

bool isWheel(int button) { return button == 3 || button == 4; }
bool isSideways(int button) { return button == 5 || button == 6; }

}  // namespace

void _wexoFreshContent(Host* host) {
    if (host->contentStale) findContent(host);
}

void _wexoScrollTo(Host* host, long long x, long long y, const int* px, const int* py,
                   bool fromBar) {
    _wexoFreshContent(host);
    const int toX = static_cast<int>(std::clamp(x, 0LL, 0LL + mostX(host)));
    const int toY = static_cast<int>(std::clamp(y, 0LL, 0LL + mostY(host)));
    if (toX == host->scrollX && toY == host->scrollY) return;
    int restX = 0;
    int restY = 0;
    const bool resting =
        px != nullptr ? (restX = *px, restY = *py, true) : restingPointer(host, &restX, &restY);
    static std::vector<Slider*> before;
    before.assign(_wexoInView(host).begin(), _wexoInView(host).end());
    host->scrollX = toX;
    host->scrollY = toY;
    // What goes out of view keeps nothing of what a frame showed of it, and
    // is no longer among what the next frame can move into place.
    for (Slider* slider : before) {
        if (_wexoIsInView(slider) || !slider->shown.drawn) continue;
        slider->shown.drawn = 0;
        host->frameSliders--;
    }
    // A drag goes on from where the knob is, its anchor in the parent's
    // pixels; the scroll slider's own does not move.
    Slider* dragged = interaction.dragSlider;
    if (dragged != nullptr && dragged->host == host && !_wexoIsBar(dragged))
        _wexoRestartDrag(dragged);
    if (!fromBar) _wexoSyncBar(host);
    if (resting) followPointer(host, restX, restY);
    _wexoRedrawHost(host);
}

Rect _wexoView(const Host* host) {
    return Rect{host->scrollX, host->scrollY, _wexoLayoutWidth(host), host->placed.height};
}

int _wexoContentX(const Host* host, int x) { return _wexoSaturate(0LL + x + host->scrollX); }
int _wexoContentY(const Host* host, int y) { return _wexoSaturate(0LL + y + host->scrollY); }

Rect _wexoOnWindow(const Slider* slider) {
    const Rect& r = slider->rect;
    const Host* host = slider->host;
    // The scroll slider's is in the window's pixels already.
    if (_wexoIsBar(slider)) return r;
    return Rect{_wexoSaturate(0LL + r.x - host->scrollX), _wexoSaturate(0LL + r.y - host->scrollY),
                r.width, r.height};
}

void _wexoContentChanged(Host* host, const Rect* was, const Rect* now) {
    if (!host->panel) return;
    if (now != nullptr) {
        host->contentWidth = std::max(host->contentWidth, farEdge(now->x, now->width));
        host->contentHeight = std::max(host->contentHeight, farEdge(now->y, now->height));
    }
    if (was == nullptr || host->contentStale) return;
    // A far edge that went, unless the new rectangle reaches it as well.
    const bool right = farEdge(was->x, was->width) >= host->contentWidth &&
                       (now == nullptr || farEdge(now->x, now->width) < host->contentWidth);
    const bool bottom = farEdge(was->y, was->height) >= host->contentHeight &&
                        (now == nullptr || farEdge(now->y, now->height) < host->contentHeight);
    if (right || bottom) host->contentStale = true;
}

void _wexoClampScroll(Host* host) {
    if (!host->panel) return;
    _wexoScrollTo(host, host->scrollX, host->scrollY, nullptr, nullptr, false);
}

bool _wexoWheelScrolls(Host* host, const Slider* under, int button, int state, int x, int y) {
    if (!isWheel(button) && !isSideways(button)) return false;
    const unsigned bit = 1U << static_cast<unsigned>(button);
    if (state != GLUT_DOWN) {
        // The release GLUT sends after each notch, for a press that scrolled.
        if ((interaction.scrollPresses & bit) == 0) return false;
        interaction.scrollPresses &= ~bit;
        return true;
    }
    interaction.scrollPresses &= ~bit;
    if (!host->panel) return false;
    // A slider that takes the wheel keeps it, as before there was scrolling.
    if (under != nullptr && under->wheel != 0 && under->disabled == 0) return false;
    _wexoFreshContent(host);
    long long dx = 0;
    long long dy = 0;
    if (isWheel(button)) {
        if (host->contentHeight <= host->placed.height) return false;
        dy = button == 4 ? kWheelScroll : -kWheelScroll;
    } else {
        if (host->contentWidth <= _wexoLayoutWidth(host)) return false;
        dx = button == 6 ? kWheelScroll : -kWheelScroll;
    }
    interaction.scrollPresses |= bit;
    _wexoScrollTo(host, 0LL + host->scrollX + dx, 0LL + host->scrollY + dy, &x, &y, false);
    return true;
}

}  // namespace wexo

extern "C" int wexoScrollPanel(int panel, int x, int y) {
    wexo::Host* host = wexo::_wexoPanelOf(panel);
    if (host == nullptr) return -1;
    wexo::_wexoScrollTo(host, x, y, nullptr, nullptr, false);
    return 0;
}

extern "C" int wexoPanelScroll(int panel, int* x, int* y) {
    const wexo::Host* host = wexo::_wexoPanelOf(panel);
    if (host == nullptr || x == nullptr || y == nullptr) return -1;
    *x = host->scrollX;
    *y = host->scrollY;
    return 0;
}

extern "C" int wexoPanelContent(int panel, int* width, int* height) {
    wexo::Host* host = wexo::_wexoPanelOf(panel);
    if (host == nullptr || width == nullptr || height == nullptr) return -1;
    wexo::_wexoFreshContent(host);
    *width = host->contentWidth;
    *height = host->contentHeight;
    return 0;
}
