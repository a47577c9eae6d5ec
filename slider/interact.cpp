// Mouse interaction: drag, page, auto-repeat and hover.
#include "wexo_internal.h"

namespace wexo {

void _wexoSliderMouse(int, int, int, int) {}
void _wexoSliderMotion(int, int) {}
void _wexoSliderPassive(int, int) {}
void _wexoSliderTimer(int) {}

}  // namespace wexo
