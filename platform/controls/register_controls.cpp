// Registers the built-in control classes with the core.
#include "controls/control_procs.h"
#include "core/builtin_controls.h"

namespace pmx {

void registerBuiltinControls(HAB hab) {
  WinRegisterClass(hab, WC_CONTAINER, controls::containerWindowProc, CS_SYNCPAINT, 0);
  WinRegisterClass(hab, WC_MENU, controls::menuWindowProc, CS_SYNCPAINT | CS_SAVEBITS, 0);
  WinRegisterClass(hab, WC_LISTBOX, controls::listBoxWindowProc, CS_SYNCPAINT, 0);
  WinRegisterClass(hab, WC_SPINBUTTON, controls::spinButtonWindowProc, CS_SYNCPAINT, 0);
  WinRegisterClass(hab, WC_MLE, controls::mleWindowProc, CS_SYNCPAINT, 0);
  WinRegisterClass(hab, WC_STATIC, controls::staticWindowProc, CS_SYNCPAINT | CS_HITTEST, 0);
  WinRegisterClass(hab, WC_BUTTON, controls::buttonWindowProc, CS_SYNCPAINT, 0);
  WinRegisterClass(hab, WC_ENTRYFIELD, controls::entryFieldWindowProc, CS_SYNCPAINT, 0);
}

}  // namespace pmx
