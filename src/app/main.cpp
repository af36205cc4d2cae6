// The executable's entry: it picks the display (Wayland or X11); everything else of the program
// lives in the porlen_app library, which the tests run on the headless platform instead. `--help` and
// `--version` answer on standard output and start nothing; `--show` brings the Porlen of this
// display forward; `--autostart on|off` writes or removes the entry that starts Porlen with the
// session; any other argument is left alone, as the program uses nothing of its command line but
// its own path.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/startup.h"
#include "dos/program_name.h"
#include "dos/standard_streams.h"
#include "extras/autostart.h"
#include "wayland/wayland_driver.h"
#include "x11/x11_driver.h"

#ifndef PORLEN_VERSION
#define PORLEN_VERSION "unknown"
#endif

static const char usageText[] =
    "Usage: porlen [--help | --version | --show | --autostart on|off]\n"
    "\n"
    "Porlen lists every window of your X11 desktop in one window and keeps the list current.\n"
    "Click an entry to show its window; double click it or press Enter to give it the focus;\n"
    "the right mouse button opens the menu of everything else (minimise, maximise, close, kill,\n"
    "flag to top, views, columns, the hot key, the hot corner).\n"
    "\n"
    "It keeps its settings in prln.ini in the directory it is started from (the installed\n"
    "launcher starts it in $XDG_CONFIG_HOME/porlen) and writes them when its window closes,\n"
    "when it is ended by SIGTERM, SIGHUP or SIGINT, or when the display goes away.\n"
    "The hook library vantrel.dll must sit beside the program.\n"
    "\n"
    "One Porlen runs per display: starting it again brings the running one forward.\n"
    "  --show   bring the Porlen of this display forward (for a window manager's key\n"
    "           binding); exit status 1 when none runs.\n"
    "\n"
    "Beside prln.ini, porlen.conf keeps the extras (menu: Extras...) and the recorded hot key,\n"
    "one \"key = value\" a line, written when prln.ini is; its keys, defaults first:\n"
    "  findAsYouType    = on | off           typing in the list narrows it by title\n"
    "  order            = switchlist | mru   the desktop's order, or most recently used first\n"
    "  activateOnCallUp = off | on           a call-up gives Porlen the keyboard\n"
    "  desktops         = all | current      windows of every desktop, or of the one shown\n"
    "  followPointer    = off | on           a call-up brings Porlen onto the pointer's monitor\n"
    "  hotKey           = <scan codes>       e.g. 29 56 25; empty: no hot key\n"
    "Comments (#), unknown keys and damaged lines are kept when the file is written.\n"
    "\n"
    "  --autostart on|off  start Porlen with the session, or not (off by default)\n";

// The display to run on: PORLEN_DRIVER=x11|wayland forces one; otherwise a Wayland compositor
// that lists its windows to clients (wlroots), else X11. Null, with the reason on stderr, when a
// forced driver cannot be used.
static const pmx::Driver* chooseDriver() {
  const char* forced = getenv("PORLEN_DRIVER");
  std::string why;
  if (forced && *forced) {
    if (strcmp(forced, "x11") == 0) return &pmx::x11Driver();
    if (strcmp(forced, "wayland") == 0) {
      if (pmx::waylandConnect(&why)) return &pmx::waylandDriver();
      fprintf(stderr, "porlen: cannot run on Wayland: %s\n", why.c_str());
      return nullptr;
    }
    fprintf(stderr, "porlen: PORLEN_DRIVER must be x11 or wayland, not \"%s\"\n", forced);
    return nullptr;
  }
  const char* wayland = getenv("WAYLAND_DISPLAY");
  if (!wayland || !*wayland) return &pmx::x11Driver();
  if (pmx::waylandConnect(&why)) return &pmx::waylandDriver();
  // GNOME and KDE keep their window lists to themselves: X11 through Xwayland would list only
  // Xwayland's windows, so it is taken only when asked for.
  fprintf(stderr,
          "porlen: cannot run on this Wayland session: %s; PORLEN_DRIVER=x11 runs on X11 "
          "(Xwayland), which lists only X11 programs' windows\n",
          why.c_str());
  return nullptr;
}

// The driver a start of the program in this session takes, chosen from the environment alone,
// for `--show`: it only names the display whose Porlen is called up, so nothing is opened. Null
// (with the reason on stderr) for a PORLEN_DRIVER that names no driver.
static const pmx::Driver* sessionDriver() {
  const char* forced = getenv("PORLEN_DRIVER");
  if (forced && *forced) {
    if (strcmp(forced, "x11") == 0) return &pmx::x11Driver();
    if (strcmp(forced, "wayland") == 0) return &pmx::waylandDriver();
    fprintf(stderr, "porlen: PORLEN_DRIVER must be x11 or wayland, not \"%s\"\n", forced);
    return nullptr;
  }
  const char* wayland = getenv("WAYLAND_DISPLAY");
  return wayland && *wayland ? &pmx::waylandDriver() : &pmx::x11Driver();
}

int main(int argc, char** argv) {
  // Before anything opens a descriptor: a closed standard stream must not become the display's.
  pmx::openClosedStandardStreams();
  if (argc > 1 && strcmp(argv[1], "--help") == 0) {
    fputs(usageText, stdout);
    return 0;
  }
  if (argc > 1 && strcmp(argv[1], "--version") == 0) {
    printf("porlen %s\n", PORLEN_VERSION);
    return 0;
  }
  if (argc > 1 && strcmp(argv[1], "--autostart") == 0) return autostartCommand(argc > 2 ? argv[2] : NULL, NULL);
  // The name the desktop knows us by (WM_CLASS), that starts our messages and names the
  // directory of our named objects.
  pmx::setProgramName("porlen");
  if (argc > 1 && strcmp(argv[1], "--show") == 0) {
    const pmx::Driver* driver = sessionDriver();
    if (!driver) return 2;
    pmx::setDriver(driver);
    return showRunningProgram();
  }
  const pmx::Driver* driver = chooseDriver();
  if (!driver) return 2;
  pmx::setDriver(driver);
  return runProgram(argc, argv);
}
