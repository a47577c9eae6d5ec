// SPDX-License-Identifier: MIT
// The text drawn on a slider: the value in its format, or the program's own
// words for it, as glyphs of GLUT's 8x13 font, whose upper half holds
// Latin-1.
#include <cstring>

#include <GL/glut.h>

#include "wexo_internal.h"

namespace wexo {
namespace {

constexpr unsigned char kUnknown = '?';

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at `text`, or 0 for a byte
// that starts none: overlong forms, surrogates and code points past U+10FFFF
// are malformed.
int sequenceLength(const unsigned char* text, int left) {
    const unsigned char c = text[0];
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (left < length || text[1] < low || text[1] > high) return 0;
    for (int i = 2; i < length; i++) {
        if (!isContinuation(text[i])) return 0;
    }
    return length;
}

// Two bytes from U+00A0 to U+00FF: their Latin-1 code, else 0.
unsigned char latin1(const unsigned char* text, int left) {
    if (left < 2 || (text[0] != 0xC2 && text[0] != 0xC3) || !isContinuation(text[1])) return 0;
    const int code = ((text[0] & 0x1F) << 6) | (text[1] & 0x3F);
    return code >= 0xA0 ? static_cast<unsigned char>(code) : 0;
}

}  // namespace

bool _wexoIsLatin1(const char* text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    return latin1(bytes, bytes[0] == '\0' ? 1 : 2) != 0;
}

int _wexoGlyphs(const char* text, int length, unsigned char* glyphs) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    int count = 0;
    for (int at = 0; at < length;) {
        const unsigned char c = bytes[at];
        if (c >= ' ' && c <= '~') {
            glyphs[count++] = c;
            ++at;
        } else if (const unsigned char code = latin1(bytes + at, length - at)) {
            glyphs[count++] = code;
            at += 2;
        } else {
            // One mark for a character the font lacks, one for each byte of
            // a malformed sequence.
            const int skip = sequenceLength(bytes + at, length - at);
            glyphs[count++] = kUnknown;
            at += skip > 0 ? skip : 1;
        }
    }
    return count;
}

bool _wexoTextStale(const Slider* slider) {
    return slider->text != nullptr &&
           !(slider->textFresh && slider->textValue == slider->value &&
             slider->textWidth == slider->rect.width && slider->textHeight == slider->rect.height);
}

bool _wexoRefreshText(Slider* slider) {
    if (!_wexoTextStale(slider)) return true;
    const int id = slider->id;
    const float value = slider->value;
    const int width = slider->rect.width;
    const int height = slider->rect.height;
    // The program writes into a buffer of the toolkit's own, which stays
    // whole whatever the callback does to the slider.
    char buffer[kTextSize] = {};
    const SavedWindow saved = _wexoSaveWindow();
    const int written = slider->text(id, value, buffer, kTextSize, slider->textData);
    _wexoRestoreSaved(saved);
    slider = _wexoSliderOf(id);
    if (slider == nullptr) return false;
    // Past what it wrote, a callback that claims more has left zeros.
    slider->textLength = written < 0 || written >= kTextSize
                             ? -1
                             : static_cast<int>(strnlen(buffer, static_cast<std::size_t>(written)));
    if (slider->textLength > 0)
        std::memcpy(slider->written, buffer, static_cast<std::size_t>(slider->textLength));
    slider->textFresh = true;
    ++slider->textRevision;
    slider->textValue = value;
    slider->textWidth = width;
    slider->textHeight = height;
    return true;
}

int _wexoSliderGlyphs(const Slider* slider, unsigned char* glyphs) {
    if (slider->text != nullptr) {
        if (slider->textLength <= 0) return 0;
        return _wexoGlyphs(slider->written, slider->textLength, glyphs);
    }
    if (slider->format[0] == '\0') return 0;
    char printed[kPrintedSize];
    const int length = _wexoFormatValue(slider, printed, kPrintedSize);
    return length <= 0 ? 0 : _wexoGlyphs(printed, length, glyphs);
}

namespace {

// Asked at once; the callback may destroy the slider meanwhile.
void askAgain(Slider* slider) {
    slider->textFresh = false;
    if (_wexoRefreshText(slider)) _wexoRedraw(slider);
}

}  // namespace
}  // namespace wexo

extern "C" int wexoSetSliderText(int id, WexoSliderTextCallback text, void* data) {
    wexo::Slider* slider = wexo::_wexoSliderOf(id);
    if (slider == nullptr) return -1;
    // Frames ask a host's texts only while one of its sliders has some.
    slider->host->texts += (text != nullptr ? 1 : 0) - (slider->text != nullptr ? 1 : 0);
    slider->text = text;
    slider->textData = data;
    wexo::askAgain(slider);
    return 0;
}

extern "C" int wexoRefreshSlider(int id) {
    wexo::Slider* slider = wexo::_wexoSliderOf(id);
    if (slider == nullptr) return -1;
    wexo::askAgain(slider);
    return 0;
}
