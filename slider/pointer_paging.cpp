// SPDX-License-Identifier: MIT
// Paging that stops at the pointer: a held press beside the knob pages
// towards the pointer until the knob's box holds it, and on again as the
// pointer moves on, as desktop toolkits page.
#include "wexo_internal.h"

namespace wexo {

void _wexoHeldPointerAt(const Slider* slider, int x, int y) {
    _wexoFlipY(slider, &y);
    interaction.repeatX = x;
    interaction.repeatY = y;
}

bool _wexoRepeatWaits(const Slider* slider) {
    if (!slider->pageToPointer) return false;
    // On the knob's box, or behind it: nothing to page towards.
    return _wexoKnobSide(slider, interaction.repeatX, interaction.repeatY) !=
           interaction.repeatDirection;
}

}  // namespace wexo

extern "C" int wexoSetSliderPageToPointer(int id, int enabled) {
    wexo::Slider* slider = wexo::_wexoSliderOf(id);
    if (slider == nullptr) return -1;
    slider->pageToPointer = enabled ? 1 : 0;
    return 0;
}
