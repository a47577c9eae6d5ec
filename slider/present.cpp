// SPDX-License-Identifier: MIT
// Showing a panel's frame. A swap leaves the back buffer undefined, so the
// next frame would have to draw every slider again; copying the back buffer
// to the window with GLX_MESA_copy_sub_buffer leaves it as drawn, so that a
// frame can draw only the sliders that changed. GLUT offers neither a copy
// nor the buffer's age, hence GLX.
#include <GL/glut.h>
#include <GL/glx.h>

#include <cstring>

#include "wexo_internal.h"

namespace wexo {
namespace {

using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);

bool offered(Display* display, const char* name) {
    int screen = 0;
    if (glXQueryContext(display, glXGetCurrentContext(), GLX_SCREEN, &screen) != Success)
        return false;
    const char* all = glXQueryExtensionsString(display, screen);
    if (all == nullptr) return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(all, name); at != nullptr; at = std::strstr(at + 1, name)) {
        const bool starts = at == all || at[-1] == ' ';
        if (starts && (at[length] == ' ' || at[length] == '\0')) return true;
    }
    return false;
}

// Asked at each frame: cheap, and the answer belongs to the context.
CopySubBuffer copySubBuffer(Display* display) {
    if (display == nullptr || !offered(display, "GLX_MESA_copy_sub_buffer")) return nullptr;
    return reinterpret_cast<CopySubBuffer>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
}

}  // namespace

bool _wexoShowFrame(const Host* host, bool swap, const Rect* areas, std::size_t count) {
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    const CopySubBuffer copy = drawable != 0 ? copySubBuffer(display) : nullptr;
    if (copy == nullptr || swap) {
        glutSwapBuffers();
        return false;
    }
    if (areas == nullptr) {
        copy(display, drawable, 0, 0, host->placed.width, host->placed.height);
        return true;
    }
    // GL counts rows from the bottom.
    for (std::size_t i = 0; i < count; i++) {
        const Rect& r = areas[i];
        copy(display, drawable, r.x, host->placed.height - r.y - r.height, r.width, r.height);
    }
    return true;
}

}  // namespace wexo
