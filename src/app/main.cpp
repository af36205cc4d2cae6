// The executable's entry: it runs on the X11 desktop; everything else of the program lives in
// the porlen_app library, which the tests run on the headless platform instead. `--help` and
// `--version` answer on standard output and start nothing; any other argument is left alone,
// as the program uses nothing of its command line but its own path.
#include <cstdio>
#include <cstring>

#include "app/startup.h"
#include "dos/program_name.h"
#include "x11/x11_driver.h"

#ifndef PORLEN_VERSION
#define PORLEN_VERSION "unknown"
#endif

static const char usageText[] =
    "Usage: porlen [--help | --version]\n"
    "\n"
    "Porlen lists every window of your X11 desktop in one window and keeps the list current.\n"
    "Click an entry to show its window; double click it or press Enter to give it the focus;\n"
    "the right mouse button opens the menu of everything else (minimise, maximise, close, kill,\n"
    "flag to top, views, columns, the hot key, the hot corner).\n"
    "\n"
    "It keeps its settings in prln.ini in the directory it is started from (the installed\n"
    "launcher starts it in $XDG_CONFIG_HOME/porlen) and writes them when its window closes,\n"
    "when it is ended by SIGTERM, SIGHUP or SIGINT, or when the display goes away.\n"
    "The hook library vantrel.dll must sit beside the program.\n";

int main(int argc, char** argv) {
  if (argc > 1 && strcmp(argv[1], "--help") == 0) {
    fputs(usageText, stdout);
    return 0;
  }
  if (argc > 1 && strcmp(argv[1], "--version") == 0) {
    printf("porlen %s\n", PORLEN_VERSION);
    return 0;
  }
  // The name the desktop knows us by (WM_CLASS), that starts our messages and names the
  // directory of our named objects.
  pmx::setProgramName("porlen");
  pmx::setDriver(&pmx::x11Driver());
  return runProgram(argc, argv);
}
