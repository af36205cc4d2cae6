// The executable's entry: it runs on the X11 desktop; everything else of the program lives in
// the porlen_app library, which the tests run on the headless platform instead.
#include "app/startup.h"
#include "x11/x11_driver.h"

int main(int argc, char** argv) {
  pmx::setDriver(&pmx::x11Driver());
  return runProgram(argc, argv);
}
