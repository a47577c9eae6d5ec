// SPDX-License-Identifier: MIT
// Text from filled rectangles. Mesa's software renderer keeps every glBitmap
// of a frame until the frame is shown, tens of kilobytes a slider, and
// builds each context a program of its own for glBitmap, or for a texture:
// so GLUT's own 8x13 glyphs are drawn once in the process through a
// framebuffer object and read back, each glyph's set pixels become a few
// rectangles, and a frame draws its text as rectangles on whole pixels in
// the glyphs' colours, which need nothing the sliders do not already use.
// The renderer keeps what it is given until it has drawn it: the rectangles
// go in runs, each finished before the next, so that one run's memory serves
// them all. Until a context with framebuffer objects has read the glyphs,
// text is drawn with glBitmap.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glut.h>
// After glut.h, which brings gl.h.
#include <GL/glext.h>
#include <GL/glx.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "wexo_internal.h"

namespace wexo {
namespace {

// A glyph's bitmap is 8 x 14 and stands 3 pixels below its raster position;
// its shadow is one pixel right and below.
constexpr int kBitmapWidth = 8;
constexpr int kBitmapHeight = 14;
constexpr int kDescent = 3;
// Printable ASCII and the Latin-1 upper half.
constexpr int kGlyphCount = 192;

// The glyph's place among them; -1 for a code the font set has not.
int indexOf(unsigned char code) {
    if (code >= 32 && code < 128) return code - 32;
    if (code >= 160) return code - 160 + 96;
    return -1;
}
unsigned char codeOf(int index) {
    return static_cast<unsigned char>(index < 96 ? index + 32 : index + 64);
}

// The shades of each style's text and shadow; no shadow: negative.
float textShade(int style) {
    return style == kGreyShadowed ? _wexoGrey(1.0f, 1.0f, 1.0f) : style == kBlack ? 0.0f : 1.0f;
}
float shadowShade(int style) {
    return style == kGreyShadowed ? _wexoGrey(0.0f, 0.0f, 0.0f) : style == kBlack ? -1.0f : 0.0f;
}

// Set pixels of a glyph's bitmap, from its lower left corner.
struct Piece {
    unsigned char x, y, width, height;
};

// Every glyph's pieces, read once in the process: glyph i's are
// pieces[first[i]] to pieces[first[i + 1]].
struct Shapes {
    std::vector<Piece> pieces;
    std::array<int, kGlyphCount + 1> first{};
};
Shapes shapes;
bool shapesRead = false;

// Glyphs drawn between two waits for the renderer, and rectangles.
constexpr int kSheetRun = 16;
constexpr int kPiecesRun = 2048;

// A glyph in a shade, its bitmap's lower left corner in the projection.
struct Mark {
    long long x;
    long long y;
    float shade;
    int index;
};
std::vector<Mark> batch;
void* batchContext = nullptr;  // the context current when it was queued

bool framebuffersOffered() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version != nullptr && std::atoi(version) >= 3) return true;
    const auto* all = glGetString(GL_EXTENSIONS);
    return all != nullptr &&
           gluCheckExtension(reinterpret_cast<const GLubyte*>("GL_ARB_framebuffer_object"), all);
}

// The sheet GLUT draws the glyphs on: one row of all of them, 8 apart.
constexpr int kSheetWidth = kGlyphCount * kBitmapWidth;
constexpr int kSheetHeight = kBitmapHeight;

void drawSheet() {
    glColor3f(1.0f, 1.0f, 1.0f);
    glRasterPos2i(0, kDescent);
    for (int i = 0; i < kGlyphCount; i++) {
        if (i > 0 && i % kSheetRun == 0) glFinish();
        glutBitmapCharacter(GLUT_BITMAP_8_BY_13, codeOf(i));
    }
}

// The sheet's alpha, bottom-up: set pixels are opaque; empty if the
// framebuffer object would not draw. The context's state is put back.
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
        sheet.resize(static_cast<std::size_t>(kSheetWidth) * kSheetHeight);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glReadPixels(0, 0, kSheetWidth, kSheetHeight, GL_ALPHA, GL_UNSIGNED_BYTE, sheet.data());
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

bool isSet(const std::vector<unsigned char>& sheet, int index, int x, int y) {
    const auto at = static_cast<std::size_t>(y) * kSheetWidth +
                    static_cast<std::size_t>(index * kBitmapWidth + x);
    return sheet[at] != 0;
}

// A glyph's set pixels as rectangles: each row's runs, a run grown upward
// while the row above has the same run.
void addPieces(const std::vector<unsigned char>& sheet, int index, std::vector<Piece>& out) {
    // Each row's pixels already in a piece, a bit a column.
    std::array<unsigned, kBitmapHeight> taken{};
    const auto isTaken = [&](int x, int y) {
        return (taken[static_cast<std::size_t>(y)] >> static_cast<unsigned>(x) & 1U) != 0;
    };
    for (int y = 0; y < kBitmapHeight; y++) {
        int x = 0;
        while (x < kBitmapWidth) {
            if (!isSet(sheet, index, x, y) || isTaken(x, y)) {
                x++;
                continue;
            }
            int end = x;
            while (end < kBitmapWidth && isSet(sheet, index, end, y)) end++;
            const auto sameRun = [&](int row) {
                for (int c = x; c < end; c++)
                    if (!isSet(sheet, index, c, row)) return false;
                return (x == 0 || !isSet(sheet, index, x - 1, row)) &&
                       (end == kBitmapWidth || !isSet(sheet, index, end, row));
            };
            int top = y + 1;
            while (top < kBitmapHeight && sameRun(top)) top++;
            const unsigned columns = ((1U << static_cast<unsigned>(end - x)) - 1U)
                                     << static_cast<unsigned>(x);
            for (int row = y; row < top; row++) taken[static_cast<std::size_t>(row)] |= columns;
            out.push_back(Piece{static_cast<unsigned char>(x), static_cast<unsigned char>(y),
                                static_cast<unsigned char>(end - x),
                                static_cast<unsigned char>(top - y)});
            x = end;
        }
    }
}

// The glyphs' pieces, read in the first context that can.
bool readShapes() {
    if (shapesRead) return true;
    if (glXGetCurrentContext() == nullptr || !framebuffersOffered()) return false;
    const std::vector<unsigned char> sheet = readSheet();
    if (sheet.empty()) return false;
    for (int i = 0; i < kGlyphCount; i++) {
        shapes.first[static_cast<std::size_t>(i)] = static_cast<int>(shapes.pieces.size());
        addPieces(sheet, i, shapes.pieces);
    }
    shapes.first[kGlyphCount] = static_cast<int>(shapes.pieces.size());
    shapesRead = true;
    return true;
}

// Whether the host's context may read the glyphs, tried once in each.
bool shapesFor(Host* host) {
    if (shapesRead) return true;
    GlyphAtlas& tried = host->glyphs;
    void* context = glXGetCurrentContext();
    if (tried.context == context && tried.failed) return false;
    tried = GlyphAtlas{context, !readShapes()};
    return !tried.failed;
}

// GL takes whole coordinates as GLint: farther marks are never on screen.
bool drawable(long long v) { return v > -(1LL << 30) && v < (1LL << 30); }

void queue(long long x, long long y, float shade, const unsigned char* glyphs, int count) {
    for (int i = 0; i < count; i++) {
        const int index = indexOf(glyphs[i]);
        const long long at = x + 1LL * kBitmapWidth * i;
        if (index >= 0 && drawable(at) && drawable(y)) batch.push_back(Mark{at, y, shade, index});
    }
}

}  // namespace

bool _wexoQueueGlyphs(Host* host, long long x, long long y, const unsigned char* glyphs, int count,
                      int style) {
    if (!shapesFor(host)) return false;
    if (glXGetCurrentContext() != batchContext) {
        // Left by a frame of another window, which it is not for.
        batch.clear();
        batchContext = glXGetCurrentContext();
    }
    // As glBitmap draws them: the run's shadow, then its text over it.
    if (shadowShade(style) >= 0.0f)
        queue(x + 1, y - 1 - kDescent, shadowShade(style), glyphs, count);
    queue(x, y - kDescent, textShade(style), glyphs, count);
    return true;
}

void _wexoDrawGlyphs() {
    if (batch.empty()) return;
    if (glXGetCurrentContext() != batchContext) {
        batch.clear();
        return;
    }
    glPushAttrib(GL_CURRENT_BIT);
    float shade = -1.0f;
    int drawn = 0;
    for (const Mark& m : batch) {
        if (m.shade != shade) {
            shade = m.shade;
            glColor3f(shade, shade, shade);
        }
        const auto at = static_cast<std::size_t>(m.index);
        for (int p = shapes.first[at]; p < shapes.first[at + 1]; p++) {
            if (drawn > 0 && drawn % kPiecesRun == 0) glFinish();
            drawn++;
            const Piece& piece = shapes.pieces[static_cast<std::size_t>(p)];
            const auto x = static_cast<GLint>(m.x + piece.x);
            const auto y = static_cast<GLint>(m.y + piece.y);
            glRecti(x, y, x + piece.width, y + piece.height);
        }
    }
    glPopAttrib();
    batch.clear();
}

void _wexoForgetGlyphs() {
    shapes = Shapes{};
    shapesRead = false;
    batch = {};
    batchContext = nullptr;
}

}  // namespace wexo
