// The program on the desktop with its option dialogs opened from the pop-up menu as a user opens
// them, and worked with the pointer and the keyboard through the X server (xdotool).
#pragma once

#include <string>
#include <vector>

#include "desktop_tools.h"
#include "dialog_places.h"
#include "program_fixture.h"

namespace e2e {

class DialogFixture : public ProgramFixture {
 protected:
  // Starts the program, keeps its frame above the dialogs and waits for its first title.
  void startOnDesktop();

  // The right button over the list where no other window covers it, then `keys` in the menu
  // that opens.
  bool openFromMenu(const std::vector<std::string>& keys);
  // The right button over the list, and a wait until the menu is up.
  bool popUpMenu();
  // A point of the list (screen pels) that no other window covers.
  bool pointOnTheList(int* x, int* y);
  // Opens a dialog from the menu and waits (bounded) until it is the only window named `title`, has
  // the keyboard focus, and has painted the control `paintedId`. Its X window, or NONE.
  xcb_window_t openDialog(const std::vector<std::string>& menuKeys, const std::string& title,
                          const DialogPlaces& places, USHORT paintedId);
  bool dialogClosed(const std::string& title, int timeoutMs = 5000);
  // Opens a dialog from the menu and asks it to close (WM_DELETE_WINDOW, as a pager or a script
  // does) the moment the window manager maps it, before anything else reaches it. False when it
  // did not map.
  bool openAndCloseAtTheMap(const std::vector<std::string>& menuKeys, const std::string& title);

  // Pointer and keyboard. A point is in the pels of `window`.
  bool moveTo(xcb_window_t window, Point at);
  bool click(xcb_window_t window, Point at) { return moveTo(window, at) && run({"xdotool", "click", "1"}); }
  bool keys(const std::vector<std::string>& names);

  // The pels of a control's box in the dialog's window (empty when they cannot be read).
  std::vector<uint32_t> controlPixels(xcb_window_t dialog, const DialogPlaces& places, USHORT id);
  // True when the box shows more than one colour: something was painted there.
  static bool painted(const std::vector<uint32_t>& pixels);

  // Closes the program through the window manager and waits for it to end; the bytes of its
  // settings file then (empty when it did not end cleanly, which is a failure).
  std::string closeProgram();

 private:
  int presses_ = 0;
};

// Offsets of the options record's fields in prln.ini (the record follows the 40-byte placement
// record).
inline constexpr size_t kOptionsAt = 40;
inline constexpr size_t kColumnFlagsAt = kOptionsAt + 36;
inline constexpr size_t kSplitColumnAt = kOptionsAt + 40;
inline constexpr size_t kColumnOrderAt = kOptionsAt + 44;
inline constexpr size_t kTitleLayoutAt = kOptionsAt + 52;

}  // namespace e2e
