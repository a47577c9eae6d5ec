// SPDX-License-Identifier: MIT
// Typing a value: an entry over the slider that holds the value's number as
// text, edited by the keys and committed with Enter.
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <GL/glut.h>
// After glut.h, which defines what it needs.
#include <GL/freeglut_ext.h>

#include "wexo_internal.h"

namespace wexo {
namespace {

constexpr unsigned char kBackspace = 8;
constexpr unsigned char kEscape = 27;
constexpr unsigned char kDelete = 127;

Entry& entry = interaction.entry;

// The locale's decimal point, where it is one byte.
char decimalPoint() {
    const char* point = std::localeconv()->decimal_point;
    return point != nullptr && point[0] != '\0' && point[1] == '\0' ? point[0] : '.';
}

bool insertable(unsigned char key) {
    return (key >= '0' && key <= '9') || key == '+' || key == '-' || key == 'e' || key == 'E' ||
           key == static_cast<unsigned char>(decimalPoint());
}

// The format's conversion alone, "%.0f" of "R %.0f", or "%g" for none: only a
// format that passed the check is kept, so there is one.
void conversionOf(const Slider* slider, char* conversion) {
    const char* format = slider->format;
    const char* start = nullptr;
    for (const char* at = format; *at != '\0' && start == nullptr; at++) {
        if (at[0] == '%' && at[1] == '%') {
            at++;
        } else if (at[0] == '%') {
            start = at;
        }
    }
    if (start == nullptr) {
        std::strcpy(conversion, "%g");
        return;
    }
    const std::size_t length = std::strcspn(start, "fFeEgG") + 1;
    std::memcpy(conversion, start, length);
    conversion[length] = '\0';
}

bool hasSelection() { return entry.selectFrom < entry.selectTo; }

void dropSelection() { entry.selectFrom = entry.selectTo = 0; }

void removeRange(int from, int to) {
    std::memmove(entry.text + from, entry.text + to, static_cast<std::size_t>(entry.length - to));
    entry.length -= to - from;
    entry.cursor = from;
    dropSelection();
}

void removeSelection() {
    if (hasSelection()) removeRange(entry.selectFrom, entry.selectTo);
}

void insert(const Slider* slider, unsigned char key) {
    const int kept = entry.length - (entry.selectTo - entry.selectFrom);
    if (kept + 1 >= kTextSize || !_wexoTextFits(slider, kept + 1)) return;
    removeSelection();
    std::memmove(entry.text + entry.cursor + 1, entry.text + entry.cursor,
                 static_cast<std::size_t>(entry.length - entry.cursor));
    entry.text[entry.cursor] = static_cast<char>(key);
    entry.length++;
    entry.cursor++;
}

void erase(int direction) {
    if (hasSelection()) {
        removeSelection();
    } else if (direction < 0 && entry.cursor > 0) {
        removeRange(entry.cursor - 1, entry.cursor);
    } else if (direction > 0 && entry.cursor < entry.length) {
        removeRange(entry.cursor, entry.cursor + 1);
    }
}

void moveCursor(int to) {
    entry.cursor = std::clamp(to, 0, entry.length);
    dropSelection();
}

// The text as one finite number, strtod's reading in the program's locale:
// an overflow is none, an underflow is 0.
bool numberOf(double* value) {
    char text[kTextSize];
    std::memcpy(text, entry.text, static_cast<std::size_t>(entry.length));
    text[entry.length] = '\0';
    char* end = nullptr;
    errno = 0;
    double read = std::strtod(text, &end);
    if (entry.length == 0 || end != text + entry.length) return false;
    if (errno == ERANGE) {
        if (std::fabs(read) >= 1.0) return false;
        read = 0.0;
    }
    if (!std::isfinite(read)) return false;
    *value = read;
    return true;
}

// The value as a key press gives it: reported once, with steps only when it
// moved, while the entry is still the edit; then, the entry closed, told as
// done when it changed.
void commit(Slider* slider) {
    double typed = 0.0;
    if (!numberOf(&typed)) return;
    const float value = static_cast<float>(
        std::clamp(typed, static_cast<double>(slider->min), static_cast<double>(slider->max)));
    const float before = slider->value;
    _wexoMoveToValue(slider, value);
    _wexoRestartDrag(slider);
    _wexoRelight(slider);
    const int id = slider->id;
    _wexoReport(slider, before);
    // The report may have closed the entry, or destroyed the slider.
    slider = _wexoSliderOf(id);
    if (slider == nullptr) return;
    if (entry.slider == slider) _wexoCloseEntry();
    _wexoDone(slider, before);
}

}  // namespace

bool _wexoOpenEntry(Slider* slider) {
    // A button held on it is an edit by the pointer already.
    if (slider->disabled || !_wexoHasTravel(slider) || interaction.pointerEdit.slider == slider)
        return false;
    char conversion[kFormatSize];
    conversionOf(slider, conversion);
    char text[kPrintedSize];
    // Only a checked conversion, or "%g", reaches printf.
    const int printed =
        std::snprintf(text, sizeof text, conversion, static_cast<double>(slider->value));
    const int length = std::clamp(printed, 0, kTextSize - 1);
    if (length == 0 || !_wexoTextFits(slider, length)) return false;
    entry.slider = slider;
    std::memcpy(entry.text, text, static_cast<std::size_t>(length));
    entry.length = length;
    entry.cursor = length;
    entry.selectFrom = 0;
    entry.selectTo = length;
    _wexoRedraw(slider);
    return true;
}

void _wexoCloseEntry() {
    Slider* slider = entry.slider;
    if (slider == nullptr) return;
    entry.slider = nullptr;
    _wexoRedraw(slider);
}

void _wexoEntryCharacter(Slider* slider, unsigned char key) {
    if (key == '\r' || key == '\n') {
        commit(slider);
        return;
    }
    if (key == kEscape) {
        _wexoCloseEntry();
        return;
    }
    if (key == kBackspace) {
        erase(-1);
    } else if (key == kDelete) {
        erase(+1);
    } else if (insertable(key)) {
        insert(slider, key);
    } else {
        return;
    }
    _wexoRedraw(slider);
}

void _wexoEntrySpecial(Slider* slider, int key) {
    switch (key) {
        case GLUT_KEY_LEFT:
            moveCursor(entry.cursor - 1);
            break;
        case GLUT_KEY_RIGHT:
            moveCursor(entry.cursor + 1);
            break;
        case GLUT_KEY_HOME:
            moveCursor(0);
            break;
        case GLUT_KEY_END:
            moveCursor(entry.length);
            break;
        case GLUT_KEY_DELETE:
            erase(+1);
            break;
        default:
            return;
    }
    _wexoRedraw(slider);
}

}  // namespace wexo

extern "C" int wexoSetSliderTyping(int id, int enabled) {
    wexo::Slider* slider = wexo::_wexoSliderOf(id);
    if (slider == nullptr) return -1;
    const wexo::SavedWindow saved = wexo::_wexoSaveWindow();
    slider->host->typed += (enabled ? 1 : 0) - slider->typing;
    slider->typing = enabled ? 1 : 0;
    if (!slider->typing && wexo::interaction.entry.slider == slider) wexo::_wexoCloseEntry();
    glutSetWindow(slider->host->window);
    wexo::_wexoInstallKeyHandlers(slider->host);
    wexo::_wexoFocusRecheck(slider);
    wexo::_wexoRestoreSaved(saved);
    return 0;
}
