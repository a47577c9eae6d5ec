// SPDX-License-Identifier: MIT
// A panel's frame. Its sliders are drawn in one projection, each moved to its
// place, since every change of projection, viewport or scissor box costs the
// renderer memory for the rest of the frame. While the back buffer still
// holds the last frame, only the rectangles of sliders that changed are drawn
// again, each slider once, and only they are copied to the window.
#include <GL/glut.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "wexo_internal.h"

namespace wexo {
namespace {

// More changed rectangles than this, and the whole frame is drawn.
constexpr std::size_t kMostDamage = 8;

bool meets(const Rect& a, const Rect& b) {
    return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 &&
           0LL + a.x < 0LL + b.x + b.width && 0LL + b.x < 0LL + a.x + a.width &&
           0LL + a.y < 0LL + b.y + b.height && 0LL + b.y < 0LL + a.y + a.height;
}

Rect common(const Rect& a, const Rect& b) {
    const long long x0 = a.x > b.x ? a.x : b.x;
    const long long y0 = a.y > b.y ? a.y : b.y;
    const long long x1 =
        a.x + 0LL + a.width < b.x + 0LL + b.width ? a.x + 0LL + a.width : b.x + 0LL + b.width;
    const long long y1 =
        a.y + 0LL + a.height < b.y + 0LL + b.height ? a.y + 0LL + a.height : b.y + 0LL + b.height;
    if (x1 <= x0 || y1 <= y0) return Rect{0, 0, 0, 0};
    return Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                static_cast<int>(y1 - y0)};
}

// Rectangles are in the content's pixels, top-down, as the sliders' are.
struct Frame {
    const Host* host;
    Rect whole;  // the part of the content the panel shows
    Rect area;   // what this pass draws
};

// In the window's pixels: from its left edge, and from its bottom edge, as GL
// counts rows.
int leftOf(const Frame& f, const Rect& r) { return _wexoSaturate(0LL + r.x - f.whole.x); }
int bottomOf(const Frame& f, const Rect& r) {
    return _wexoSaturate(0LL + f.whole.height - (0LL + r.y - f.whole.y) - r.height);
}

void scissor(const Frame& f, const Rect& r) {
    glScissor(leftOf(f, r), bottomOf(f, r), r.width, r.height);
}

void fill(const Frame& f, const Rect& r) {
    const float left = static_cast<float>(leftOf(f, r));
    const float bottom = static_cast<float>(bottomOf(f, r));
    glRectf(left, bottom, left + static_cast<float>(r.width),
            bottom + static_cast<float>(r.height));
}

// Cleared and filled alike, so that what a fill paints over matches.
float shadeOf(const Frame& f, int i) { return _wexoFillShade(f.host->colour[i]); }

void panelColour(const Frame& f) { glColor3f(shadeOf(f, 0), shadeOf(f, 1), shadeOf(f, 2)); }

// The sliders of the panel in creation order, later ones on top: those in
// view, as no other can light a pixel of it.
const std::vector<Slider*>& inOrder(const Host* host) { return _wexoInView(host); }

// What a slider lights beyond its rectangle falls on the panel's colour, and
// is painted over with it once all are drawn; where it could fall on another
// slider, a scissor box keeps it to its rectangle, as a window would.
bool needsBox(const Slider* slider, const Rect& bounds, const std::vector<Slider*>& order) {
    for (const Slider* other : order) {
        if (other != slider && meets(other->rect, bounds)) return true;
    }
    return false;
}

Rect between(long long x0, long long y0, long long x1, long long y1) {
    if (x1 <= x0 || y1 <= y0) return Rect{0, 0, 0, 0};
    return Rect{_wexoSaturate(x0), _wexoSaturate(y0), _wexoSaturate(x1 - x0),
                _wexoSaturate(y1 - y0)};
}

// The four strips of the bounds around the rectangle.
void paintAround(const Frame& f, const Rect& bounds, const Rect& rect) {
    const long long left = bounds.x;
    const long long top = bounds.y;
    const long long right = 0LL + bounds.x + bounds.width;
    const long long bottom = 0LL + bounds.y + bounds.height;
    const long long x0 = rect.x;
    const long long y0 = rect.y;
    const long long x1 = 0LL + rect.x + rect.width;
    const long long y1 = 0LL + rect.y + rect.height;
    const Rect strips[4] = {between(left, top, right, y0), between(left, y1, right, bottom),
                            between(left, y0, x0, y1), between(x1, y0, right, y1)};
    for (const Rect& strip : strips) {
        const Rect r = common(strip, f.area);
        if (r.width > 0 && r.height > 0) fill(f, r);
    }
}

void drawOne(const Frame& f, const Slider* slider) {
    const Rect& r = slider->rect;
    const Canvas canvas{true, leftOf(f, r), bottomOf(f, r), f.whole.width, f.whole.height};
    _wexoDrawSlider(slider, canvas);
}

// The scroll slider over everything, in its rectangle of the window: only
// frames drawn whole show it, since any change of its look is drawn whole.
void drawBar(const Frame& f) {
    const Slider* bar = _wexoShownBar(f.host);
    if (bar == nullptr) return;
    const Rect& r = bar->rect;
    const int height = f.host->placed.height;
    const int bottom = height - r.y - r.height;
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, bottom, r.width, r.height);
    _wexoDrawSlider(bar, Canvas{true, r.x, bottom, f.host->placed.width, height});
    glDisable(GL_SCISSOR_TEST);
}

// The area in the panel's colour, then each slider over it.
void drawArea(const Frame& f, const std::vector<Slider*>& order) {
    const bool whole = f.area.width == f.whole.width && f.area.height == f.whole.height;
    if (whole) {
        glClearColor(shadeOf(f, 0), shadeOf(f, 1), shadeOf(f, 2), 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    } else {
        glEnable(GL_SCISSOR_TEST);
        scissor(f, f.area);
        panelColour(f);
        fill(f, f.area);
    }
    static std::vector<const Slider*> spilt;
    spilt.clear();
    for (const Slider* slider : order) {
        if (!meets(slider->rect, f.area)) continue;
        const Rect bounds = _wexoDrawnBounds(slider);
        if (!needsBox(slider, common(bounds, f.area), order)) {
            drawOne(f, slider);
            spilt.push_back(slider);
            continue;
        }
        // It may cover the text of sliders drawn before.
        _wexoDrawGlyphs();
        glEnable(GL_SCISSOR_TEST);
        scissor(f, common(slider->rect, f.area));
        drawOne(f, slider);
        if (whole) {
            glDisable(GL_SCISSOR_TEST);
        } else {
            scissor(f, f.area);
        }
    }
    if (!spilt.empty()) panelColour(f);
    for (const Slider* slider : spilt) paintAround(f, _wexoDrawnBounds(slider), slider->rect);
    // Text lies within its slider's rectangle, clear of what is painted
    // around; kept to the area.
    _wexoDrawGlyphs();
    if (!whole) glDisable(GL_SCISSOR_TEST);
    if (whole) drawBar(f);
}

bool sameColour(const Host* host) {
    for (int i = 0; i < 3; i++) {
        if (host->frameColour[i] != host->colour[i]) return false;
    }
    return true;
}

bool sameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Where the last frame differs from what is to be shown: the old and the new
// rectangle of each slider that changed, once where they are one. False
// where the whole panel is to be drawn: the back buffer lost the frame, the
// panel changed, a slider went, or too much changed.
bool damage(const Host* host, bool sized, bool scrolled, const std::vector<Slider*>& order,
            std::vector<Rect>* out) {
    if (!host->frameKept || !sized || !sameColour(host)) return false;
    // The scroll slider came or went, or changed where no scroll draws it anew.
    const Slider* bar = _wexoShownBar(host);
    if ((bar != nullptr) != host->frameBar) return false;
    if (bar != nullptr && !scrolled && !_wexoSameLook(bar->shown, _wexoLookOf(bar))) return false;
    int kept = 0;
    for (const Slider* slider : order) {
        const Shown now = _wexoLookOf(slider);
        if (slider->shown.drawn) kept++;
        if (_wexoSameLook(slider->shown, now)) continue;
        if (slider->shown.drawn && !sameRect(slider->shown.rect, slider->rect))
            out->push_back(slider->shown.rect);
        out->push_back(slider->rect);
        if (out->size() > kMostDamage) return false;
    }
    return kept == host->frameSliders;
}

Rect hullOf(const Rect& a, const Rect& b) {
    const long long x0 = a.x < b.x ? a.x : b.x;
    const long long y0 = a.y < b.y ? a.y : b.y;
    const long long x1 = std::max(a.x + 0LL + a.width, b.x + 0LL + b.width);
    const long long y1 = std::max(a.y + 0LL + a.height, b.y + 0LL + b.height);
    return between(x0, y0, x1, y1);
}

// Joins the areas that overlap into the rectangle holding both; true if any did.
bool joinOverlaps(std::vector<Rect>* areas) {
    for (std::size_t i = 0; i < areas->size(); i++) {
        for (std::size_t j = i + 1; j < areas->size(); j++) {
            if (!meets((*areas)[i], (*areas)[j])) continue;
            (*areas)[i] = hullOf((*areas)[i], (*areas)[j]);
            areas->erase(areas->begin() + static_cast<std::ptrdiff_t>(j));
            return true;
        }
    }
    return false;
}

// Joins the areas a slider meets more than one of, so that it is drawn once.
bool joinShared(std::vector<Rect>* areas, const std::vector<Slider*>& order) {
    bool joined = false;
    for (const Slider* slider : order) {
        std::size_t first = areas->size();
        for (std::size_t i = 0; i < areas->size(); i++) {
            if (!meets(slider->rect, (*areas)[i])) continue;
            if (first == areas->size()) {
                first = i;
                continue;
            }
            (*areas)[first] = hullOf((*areas)[first], (*areas)[i]);
            areas->erase(areas->begin() + static_cast<std::ptrdiff_t>(i));
            joined = true;
            i = first;
        }
    }
    return joined;
}

// The changed rectangles within the panel as areas apart, none drawn twice
// and no slider in two: each pass of the frame draws every slider it meets.
void merge(std::vector<Rect>* areas, const Rect& whole, const std::vector<Slider*>& order) {
    std::size_t kept = 0;
    for (const Rect& r : *areas) {
        const Rect inside = common(r, whole);
        if (inside.width > 0 && inside.height > 0) (*areas)[kept++] = inside;
    }
    areas->resize(kept);
    bool joined = true;
    while (joined) {
        while (joinOverlaps(areas)) {
        }
        joined = joinShared(areas, order);
    }
}

void remember(Host* host, const std::vector<Slider*>& order, bool kept) {
    for (Slider* slider : order) slider->shown = _wexoLookOf(slider);
    host->frameShown = 1;
    host->frameResized = 0;
    host->frameKept = kept ? 1 : 0;
    for (int i = 0; i < 3; i++) host->frameColour[i] = host->colour[i];
    host->frameSliders = static_cast<int>(order.size());
    host->frameScrollX = host->scrollX;
    host->frameScrollY = host->scrollY;
    Slider* bar = _wexoShownBar(host);
    host->frameBar = bar != nullptr;
    if (bar != nullptr) bar->shown = _wexoLookOf(bar);
}

bool scrolledSince(const Host* host) {
    return host->frameScrollX != host->scrollX || host->frameScrollY != host->scrollY;
}

// Whether any of the last frame stays in view after the scroll since.
bool shiftable(const Frame& f) {
    const long long dx = 0LL + f.host->scrollX - f.host->frameScrollX;
    const long long dy = 0LL + f.host->scrollY - f.host->frameScrollY;
    return std::llabs(dx) < f.whole.width && std::llabs(dy) < f.whole.height;
}

// Moves what stays in view of the last frame to where the scroll puts it,
// within the back buffer, and adds the strips that came into view.
void shiftFrame(const Frame& f, std::vector<Rect>* areas) {
    const int dx = f.host->scrollX - f.host->frameScrollX;
    const int dy = f.host->scrollY - f.host->frameScrollY;
    const int w = f.whole.width - std::abs(dx);
    const int h = f.whole.height - std::abs(dy);
    // GL counts rows from the bottom.
    const int fromY = f.whole.height - std::max(dy, 0) - h;
    const int toY = f.whole.height - std::max(-dy, 0) - h;
    glRasterPos2i(std::max(-dx, 0), toY);
    glCopyPixels(std::max(dx, 0), fromY, w, h, GL_COLOR);
    const Rect& v = f.whole;
    if (dy > 0) areas->push_back(Rect{v.x, v.y + v.height - dy, v.width, dy});
    if (dy < 0) areas->push_back(Rect{v.x, v.y, v.width, -dy});
    if (dx > 0) areas->push_back(Rect{v.x + v.width - dx, v.y, dx, v.height});
    if (dx < 0) areas->push_back(Rect{v.x, v.y, -dx, v.height});
}

// The areas moved to the window's pixels, as a copy to it takes them.
void toWindow(const Frame& f, std::vector<Rect>* areas) {
    for (Rect& r : *areas)
        r = Rect{leftOf(f, r), _wexoSaturate(0LL + r.y - f.whole.y), r.width, r.height};
}

}  // namespace

void _wexoAskFrame(Host* host) {
    host->frameAsked = 1;
    glutPostRedisplay();
}

void _wexoDrawPanel(Host* host, bool sized) {
    const std::vector<Slider*>& order = inOrder(host);
    Frame f{host, _wexoView(host), Rect{}};
    f.area = f.whole;
    // The whole window, the scroll slider's edge included.
    _wexoSetPixelProjection(host->placed.width, host->placed.height);
    // A frame the toolkit did not ask for follows an expose, or the
    // program's own request: GLUT does not say which pixels went.
    const bool asked = host->frameAsked != 0;
    host->frameAsked = 0;
    // The window's first frame is swapped, as any GLUT window's is, for
    // whatever watches for it; so is every frame until the X server has
    // reported the size asked for, and the first after that report: the
    // renderer learns the window's size only after a swap, and a copy larger
    // than its buffer is an X error that ends the program.
    const bool reported =
        host->reportedWidth == host->placed.width && host->reportedHeight == host->placed.height;
    const bool swap = !host->frameShown || host->frameResized || !sized || !reported;
    static std::vector<Rect> changed;
    changed.clear();
    // A scroll moves the last frame's pixels that stay in view, and draws
    // only what came into view and what changed.
    const bool scrolled = scrolledSince(host);
    if (swap || (scrolled && !shiftable(f)) || !damage(host, sized, scrolled, order, &changed)) {
        drawArea(f, order);
        remember(host, order, _wexoShowFrame(host, swap, nullptr, 0));
        return;
    }
    if (scrolled) shiftFrame(f, &changed);
    merge(&changed, f.whole, order);
    for (const Rect& r : changed) {
        f.area = r;
        drawArea(f, order);
    }
    if (scrolled) {
        // Everything moved: the scroll slider with its knob, and the window.
        drawBar(f);
        remember(host, order, _wexoShowFrame(host, false, nullptr, 0));
        return;
    }
    // The back buffer holds the frame whichever way it is shown; with no
    // change asked for, nothing is.
    bool kept = true;
    if (!asked) {
        kept = _wexoShowFrame(host, false, nullptr, 0);
    } else if (!changed.empty()) {
        toWindow(f, &changed);
        kept = _wexoShowFrame(host, false, changed.data(), changed.size());
    }
    remember(host, order, kept);
}

}  // namespace wexo
