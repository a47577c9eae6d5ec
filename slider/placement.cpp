// SPDX-License-Identifier: MIT
// Resolving a slider's signed placement against its parent's size.
#include <algorithm>
#include <climits>

#include "wexo_internal.h"

namespace wexo {

// X keeps window positions in 16 signed bits and sizes in 16 unsigned bits, and
// refuses a size of 0; freeglut passes values on unchecked, so a negative size
// would wrap to a huge window. Keep everything in what X takes as meant.
constexpr long long kMinPosition = -32768;
constexpr long long kMaxPosition = 32767;
constexpr long long kMinSize = 1;
constexpr long long kMaxSize = 32767;

int _wexoResolvePosition(int position, int size, int parentSize) {
    if (position >= 0) return static_cast<int>(std::min<long long>(position, kMaxPosition));
    // -1 puts the far edge on the parent's far edge.
    const long long resolved = static_cast<long long>(parentSize) - size + position + 1;
    return static_cast<int>(std::clamp(resolved, kMinPosition, kMaxPosition));
}

int _wexoResolveSize(int size, int position, int parentSize) {
    const long long resolved =
        size >= 0 ? size : static_cast<long long>(parentSize) + size - position;
    return static_cast<int>(std::clamp(resolved, kMinSize, kMaxSize));
}

bool _wexoSamePlacement(Placement a, Placement b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

int _wexoSaturate(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

Rect _wexoResolve(Placement given, int width, int height) {
    return Rect{_wexoResolvePosition(given.x, given.width, width),
                _wexoResolvePosition(given.y, given.height, height),
                _wexoResolveSize(given.width, given.x, width),
                _wexoResolveSize(given.height, given.y, height)};
}

}  // namespace wexo
