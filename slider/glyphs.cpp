// SPDX-License-Identifier: MIT
// Text from a glyph texture. Mesa's software renderer keeps every glBitmap of
// a frame until the frame is shown, tens of kilobytes a slider; so each GL
// context draws GLUT's own 8x13 glyphs once, over their shadows, into a
// texture of its own, and a frame's text is one batch of textured
// rectangles on whole pixels, one a glyph, that light only the glyphs' set
// bits. A context without framebuffer objects keeps to glBitmap.
// The renderer also keeps what each draw needs until it has drawn it: so
// the glyphs go in runs, each finished before the next, and its memory for
// one run serves them all.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glut.h>
// After glut.h, which brings gl.h.
#include <GL/glext.h>
#include <GL/glx.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "wexo_internal.h"

namespace wexo {
namespace {

// A glyph's cell: its 8 x 14 bitmap with the shadow one pixel right and
// below, 9 x 15; the bitmap stands 3 pixels below its raster position.
constexpr int kCellWidth = 9;
constexpr int kCellHeight = 15;
constexpr int kDescent = 3;
// Printable ASCII and the Latin-1 upper half, 16 to a row, a block of rows
// for each style.
constexpr int kPerRow = 16;
constexpr int kGlyphCount = 192;
constexpr int kRowsPerStyle = kGlyphCount / kPerRow;
constexpr int kAtlasWidth = kPerRow * kCellWidth;
constexpr int kAtlasHeight = kStyleCount * kRowsPerStyle * kCellHeight;

// The shades glyphs are drawn in: each style's text and shadow.
constexpr int kShadeCount = 4;
float shadeOf(int k) {
    switch (k) {
        case 1:
            return 0.0f;
        case 2:
            return _wexoGrey(1.0f, 1.0f, 1.0f);
        case 3:
            return _wexoGrey(0.0f, 0.0f, 0.0f);
        default:
            return 1.0f;
    }
}
// A style's text and shadow shade; -1: no shadow.
int textShade(int style) { return style == kGreyShadowed ? 2 : style == kBlack ? 1 : 0; }
int shadowShade(int style) { return style == kGreyShadowed ? 3 : style == kBlack ? -1 : 1; }

// The glyph's place in a style's block; -1 for a code the font set has not.
int indexOf(unsigned char code) {
    if (code >= 32 && code < 128) return code - 32;
    if (code >= 160) return code - 160 + 96;
    return -1;
}
unsigned char codeOf(int index) {
    return static_cast<unsigned char>(index < 96 ? index + 32 : index + 64);
}

// Its cell's lower left corner in the texture, in texels.
int cellX(int index) { return (index % kPerRow) * kCellWidth; }
int cellY(int style, int index) { return (style * kRowsPerStyle + index / kPerRow) * kCellHeight; }

struct Quad {
    long long x;  // the cell's lower left corner in the projection
    long long y;
    int style;
    int index;
};

// Glyphs a run of the sheet and of a frame's batch: a few hundred bytes
// each for the renderer until drawn; more runs cost a wait each.
constexpr int kSheetRun = 16;
constexpr std::size_t kBatchRun = 128;

// The batch of the frame being drawn, in the context current then.
std::vector<Quad> batch;
void* batchContext = nullptr;
unsigned batchTexture = 0;

bool framebuffersOffered() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version != nullptr && std::atoi(version) >= 3) return true;
    const auto* all = glGetString(GL_EXTENSIONS);
    return all != nullptr &&
           gluCheckExtension(reinterpret_cast<const GLubyte*>("GL_ARB_framebuffer_object"), all);
}

// The sheet GLUT draws the glyphs on: a row of all of them, 8 apart, for
// each shade, each row from one raster position, as glBitmap batches best.
constexpr int kSheetWidth = kGlyphCount * 8;
constexpr int kSheetRow = 14;
constexpr int kSheetHeight = kShadeCount * kSheetRow;

void drawSheet() {
    for (int k = 0; k < kShadeCount; k++) {
        const float shade = shadeOf(k);
        glColor3f(shade, shade, shade);
        glRasterPos2i(0, k * kSheetRow + kDescent);
        for (int i = 0; i < kGlyphCount; i++) {
            if ((k > 0 || i > 0) && (k * kGlyphCount + i) % kSheetRun == 0) glFinish();
            glutBitmapCharacter(GLUT_BITMAP_8_BY_13, codeOf(i));
        }
    }
}

// The sheet's pixels, read back: RGBA, bottom-up; empty if the framebuffer
// object would not draw. What this changes of the context's state is put back.
std::vector<unsigned char> readSheet() {
    std::vector<unsigned char> sheet;
    GLint framebuffer = 0;
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    GLuint target = 0;
    GLuint colour = 0;
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSheetWidth, kSheetHeight, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glGenFramebuffers(1, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glPushAttrib(GL_VIEWPORT_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT |
                     GL_PIXEL_MODE_BIT);
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, kSheetWidth, kSheetHeight);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        gluOrtho2D(0, kSheetWidth, 0, kSheetHeight);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        drawSheet();
        sheet.resize(static_cast<std::size_t>(kSheetWidth) * kSheetHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glReadPixels(0, 0, kSheetWidth, kSheetHeight, GL_RGBA, GL_UNSIGNED_BYTE, sheet.data());
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopClientAttrib();
        glPopAttrib();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glDeleteFramebuffers(1, &target);
    glDeleteTextures(1, &colour);
    return sheet;
}

// Glyph `index` in shade k from the sheet into a cell of the atlas at
// (dx, dy) from its corner; only set pixels, so that text goes over shadow.
void copyGlyph(const std::vector<unsigned char>& sheet, std::vector<unsigned char>& atlas, int k,
               int index, int x, int y) {
    const int sx = index * 8;
    const int sy = k * kSheetRow;
    for (int row = 0; row < kSheetRow; row++) {
        for (int col = 0; col < 8; col++) {
            const std::size_t from =
                4 * static_cast<std::size_t>((sy + row) * kSheetWidth + sx + col);
            if (sheet[from + 3] == 0) continue;
            const std::size_t to = 4 * static_cast<std::size_t>((y + row) * kAtlasWidth + x + col);
            std::memcpy(&atlas[to], &sheet[from], 4);
        }
    }
}

// Each style's cells: the shadow one right and below, then the glyph.
std::vector<unsigned char> atlasOf(const std::vector<unsigned char>& sheet) {
    std::vector<unsigned char> atlas(static_cast<std::size_t>(kAtlasWidth) * kAtlasHeight * 4, 0);
    for (int style = 0; style < kStyleCount; style++) {
        for (int index = 0; index < kGlyphCount; index++) {
            const int x = cellX(index);
            const int y = cellY(style, index);
            if (shadowShade(style) >= 0)
                copyGlyph(sheet, atlas, shadowShade(style), index, x + 1, y);
            copyGlyph(sheet, atlas, textShade(style), index, x, y + 1);
        }
    }
    return atlas;
}

// The texture's texels: GLUT's own glyphs, drawn through a framebuffer
// object and read back in the first context that can, and kept for the
// others, which all draw with the one renderer of GLUT's display: drawing
// them costs each context the renderer's state for glBitmap and a
// framebuffer object, megabytes with Mesa's software GL.
struct Texels {
    std::vector<unsigned char> bytes;
    GLenum format;  // GL_LUMINANCE_ALPHA where every texel is a grey, else GL_RGBA
};

// Half the bytes where all shades are greys, as GL's own are.
Texels compact(std::vector<unsigned char> rgba) {
    const std::size_t count = rgba.size() / 4;
    for (std::size_t i = 0; i < count; i++) {
        const unsigned char* p = &rgba[4 * i];
        if (p[0] != p[1] || p[1] != p[2]) return Texels{std::move(rgba), GL_RGBA};
    }
    std::vector<unsigned char> la(2 * count);
    for (std::size_t i = 0; i < count; i++) {
        la[2 * i] = rgba[4 * i];
        la[2 * i + 1] = rgba[4 * i + 3];
    }
    return Texels{std::move(la), GL_LUMINANCE_ALPHA};
}

const Texels* atlasTexels() {
    static Texels atlas{{}, GL_RGBA};
    if (atlas.bytes.empty()) {
        const std::vector<unsigned char> sheet = readSheet();
        if (sheet.empty()) return nullptr;
        atlas = compact(atlasOf(sheet));
    }
    return &atlas;
}

// The glyph texture in the current context; 0 if it cannot be made.
unsigned makeTexture() {
    const Texels* atlas = atlasTexels();
    if (atlas == nullptr) return 0;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    const GLint stored = atlas->format == GL_RGBA ? GL_RGBA8 : GL_LUMINANCE8_ALPHA8;
    glTexImage2D(GL_TEXTURE_2D, 0, stored, kAtlasWidth, kAtlasHeight, 0, atlas->format,
                 GL_UNSIGNED_BYTE, atlas->bytes.data());
    glPopClientAttrib();
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return texture;
}

// The host's texture, made in its current context at first need and made
// anew in a context other than the one it was made in; 0 where none can be.
unsigned textureOf(Host* host) {
    GlyphAtlas& atlas = host->glyphs;
    void* context = glXGetCurrentContext();
    if (atlas.context != context) {
        // A texture of another context is no name in this one.
        atlas = GlyphAtlas{context, 0, false};
        if (context == nullptr || !framebuffersOffered()) {
            atlas.failed = true;
        } else {
            atlas.texture = makeTexture();
            atlas.failed = atlas.texture == 0;
        }
    }
    return atlas.failed ? 0 : atlas.texture;
}

// Quads from..to of the batch, each a cell of the texture on whole pixels.
void drawQuads(std::size_t from, std::size_t to) {
    constexpr float kW = 1.0f / kAtlasWidth;
    constexpr float kH = 1.0f / kAtlasHeight;
    glBegin(GL_QUADS);
    for (std::size_t i = from; i < to; i++) {
        const Quad& q = batch[i];
        const auto s0 = static_cast<float>(cellX(q.index)) * kW;
        const auto t0 = static_cast<float>(cellY(q.style, q.index)) * kH;
        const float s1 = s0 + kCellWidth * kW;
        const float t1 = t0 + kCellHeight * kH;
        const auto x0 = static_cast<float>(q.x);
        const auto y0 = static_cast<float>(q.y);
        const float x1 = x0 + kCellWidth;
        const float y1 = y0 + kCellHeight;
        glTexCoord2f(s0, t0);
        glVertex2f(x0, y0);
        glTexCoord2f(s1, t0);
        glVertex2f(x1, y0);
        glTexCoord2f(s1, t1);
        glVertex2f(x1, y1);
        glTexCoord2f(s0, t1);
        glVertex2f(x0, y1);
    }
    glEnd();
}

}  // namespace

bool _wexoQueueGlyphs(Host* host, long long x, long long y, const unsigned char* glyphs, int count,
                      int style) {
    const unsigned texture = textureOf(host);
    if (texture == 0) return false;
    if (host->glyphs.context != batchContext || texture != batchTexture) {
        // Left by a frame of another context, whose names mean nothing here.
        batch.clear();
        batchContext = host->glyphs.context;
        batchTexture = texture;
    }
    for (int i = 0; i < count; i++) {
        const int index = indexOf(glyphs[i]);
        if (index < 0) continue;
        batch.push_back(Quad{x + 8LL * i, y - kDescent - 1, style, index});
    }
    return true;
}

void _wexoDrawGlyphs() {
    if (batch.empty()) return;
    if (glXGetCurrentContext() != batchContext) {
        batch.clear();
        return;
    }
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, batchTexture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    for (std::size_t from = 0; from < batch.size(); from += kBatchRun) {
        if (from > 0) glFinish();
        drawQuads(from, std::min(batch.size(), from + kBatchRun));
    }
    glPopAttrib();
    batch.clear();
}

}  // namespace wexo
