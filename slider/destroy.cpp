// SPDX-License-Identifier: MIT
// The end of a slider: destroyed by the program through the toolkit, or its
// window destroyed by the program directly, alone or with its parent.
#include <cstdlib>

#include <GL/glut.h>

#include "wexo_internal.h"

namespace wexo {

// freeglut makes the closing window current for this notice. A slider
// destroyed through the toolkit has no record left by then.
void _wexoSliderClosed() {
    Slider* slider = _wexoSliderOfWindow(glutGetWindow());
    if (slider == nullptr) return;
    _wexoUnlinkSlider(slider);
    std::free(slider);
}

}  // namespace wexo

extern "C" int wexoDestroySlider(int id) {
    wexo::Slider* slider = wexo::_wexoSliderOfWindow(id);
    if (slider == nullptr) return -1;
    const wexo::SavedWindow saved = wexo::_wexoSaveWindow();
    // An edit in progress ends here; its done callback may destroy the slider itself.
    wexo::_wexoEndInteraction(slider);
    // If the slider's window was current, GLUT leaves none current after it.
    wexo::_wexoRestoreSaved(saved);
    slider = wexo::_wexoSliderOfWindow(id);
    if (slider == nullptr) return 0;
    wexo::_wexoUnlinkSlider(slider);
    std::free(slider);
    glutDestroyWindow(id);
    return 0;
}
