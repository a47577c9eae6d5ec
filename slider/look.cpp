// SPDX-License-Identifier: MIT
// How a slider looks: the colour of its trough and the value drawn on it;
// and a panel's colour.
#include <cmath>
#include <cstdio>
#include <cstring>

#include <GL/glut.h>

#include "wexo_internal.h"

namespace wexo {
namespace {

bool isFlag(char c) { return c != '\0' && std::strchr("-+ #0", c) != nullptr; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isConversion(char c) { return c != '\0' && std::strchr("fFeEgG", c) != nullptr; }

// Two digits at most; moves past them.
bool digits(const char* format, std::size_t* at) {
    int count = 0;
    while (isDigit(format[*at])) {
        if (++count > 2) return false;
        ++*at;
    }
    return true;
}

// The conversion after a '%' at `at`, or "%%"; moves past it. False for any
// other.
bool conversion(const char* format, std::size_t* at, int* conversions) {
    ++*at;
    if (format[*at] == '%') {
        ++*at;
        return true;
    }
    while (isFlag(format[*at])) ++*at;
    if (!digits(format, at)) return false;
    if (format[*at] == '.') {
        ++*at;
        if (!digits(format, at)) return false;
    }
    if (!isConversion(format[*at])) return false;
    ++*at;
    ++*conversions;
    return true;
}

float component(float c) { return c < 0.0f ? 0.0f : c > 1.0f ? 1.0f : c; }

// Each component clamped; false, changing nothing, for a NaN.
bool setColour(float* colour, float r, float g, float b) {
    if (std::isnan(r) || std::isnan(g) || std::isnan(b)) return false;
    colour[0] = component(r);
    colour[1] = component(g);
    colour[2] = component(b);
    return true;
}

// Whether setting the colour would change what is stored.
bool colourChanges(const float* colour, float r, float g, float b) {
    return colour[0] != component(r) || colour[1] != component(g) || colour[2] != component(b);
}

}  // namespace

bool _wexoValidFormat(const char* format) {
    // Looks no further than one byte past what may be kept.
    if (strnlen(format, kFormatSize) >= static_cast<std::size_t>(kFormatSize)) return false;
    int conversions = 0;
    std::size_t at = 0;
    while (format[at] != '\0') {
        const char c = format[at];
        if (_wexoIsLatin1(format + at)) {
            at += 2;
            continue;
        }
        if (c < ' ' || c > '~') return false;
        if (c != '%') {
            ++at;
        } else if (!conversion(format, &at, &conversions)) {
            return false;
        }
    }
    return conversions == 1;
}

int _wexoFormatValue(const Slider* slider, char* text, int size) {
    // Only a format that passed _wexoValidFormat is ever kept.
    const int printed = std::snprintf(text, static_cast<std::size_t>(size), slider->format,
                                      static_cast<double>(slider->value));
    if (printed < 0) return 0;
    return printed < size ? printed : size - 1;
}

void _wexoSetDefaults(Slider* slider) {
    slider->min = 0.0f;
    slider->max = 1.0f;
    slider->colour[0] = 0.475f;
    slider->colour[1] = 0.3f;
    slider->colour[2] = 0.3f;
    slider->format[0] = '\0';
}

}  // namespace wexo

extern "C" int wexoSetSliderFormat(int id, const char* format) {
    wexo::Slider* slider = wexo::_wexoSliderOf(id);
    if (slider == nullptr) return -1;
    if (format == nullptr) {
        if (slider->format[0] == '\0') return 0;
        slider->format[0] = '\0';
    } else if (wexo::_wexoValidFormat(format)) {
        if (std::strcmp(slider->format, format) == 0) return 0;
        std::memcpy(slider->format, format, std::strlen(format) + 1);
    } else {
        return -1;
    }
    wexo::_wexoRedraw(slider);
    return 0;
}

extern "C" int wexoSetSliderColour(int id, float r, float g, float b) {
    wexo::Slider* slider = wexo::_wexoSliderOf(id);
    if (slider == nullptr) return -1;
    const bool changed = wexo::colourChanges(slider->colour, r, g, b);
    if (!wexo::setColour(slider->colour, r, g, b)) return -1;
    if (changed) wexo::_wexoRedraw(slider);
    return 0;
}

extern "C" int wexoSetPanelColour(int panel, float r, float g, float b) {
    wexo::Host* host = wexo::_wexoPanelOf(panel);
    if (host == nullptr) return -1;
    const bool changed = wexo::colourChanges(host->colour, r, g, b);
    if (!wexo::setColour(host->colour, r, g, b)) return -1;
    if (changed) wexo::_wexoRedrawHost(host);
    return 0;
}
