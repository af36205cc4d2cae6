// Placeholder until the control classes land: registers no class yet. Delete it then.
#include "controls/controls.h"

namespace pmx {
void registerBuiltinControls(HAB) {}
}  // namespace pmx
