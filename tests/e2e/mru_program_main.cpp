// porlen-mru-order: the program as bin/porlen runs it, with the most-recently-used order of the
// extras switched on, for the end-to-end test of that order (the extras file that sets it in
// use is not part of what that test checks). It sits beside vantrel.dll in bin/.
#include "app/startup.h"
#include "dos/program_name.h"
#include "extras/extras.h"
#include "x11/x11_driver.h"

int main(int argc, char** argv) {
  pmx::setProgramName("porlen");
  pmx::setDriver(&pmx::x11Driver());
  extras.order = LIST_ORDER_MRU;
  return runProgram(argc, argv);
}
