// The executable's entry: it runs on the X11 desktop; everything else of the program lives in
// the porlen_app library, which the tests run on the headless platform instead.
#include "app/startup.h"
#include "dos/program_name.h"
#include "x11/x11_driver.h"

int main(int argc, char** argv) {
  // The name the desktop knows us by (WM_CLASS), that starts our messages and names the
  // directory of our named objects.
  pmx::setProgramName("porlen");
  pmx::setDriver(&pmx::x11Driver());
  return runProgram(argc, argv);
}
