// Drawing a slider: trough, knob and grips.
#include "wexo_internal.h"

namespace wexo {

void _wexoSliderDisplay() {}

void _wexoDrawBox(int, int, int, int, int, int) {}

}  // namespace wexo
