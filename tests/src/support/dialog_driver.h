// Driving the program's modeless dialogs in behaviour tests: finding an open dialog, reading and
// selecting list items, and pressing buttons.
#pragma once

#include <string>
#include <vector>

#include "porlen_harness.h"

namespace porlen_test {

// The open dialog with this id among the desktop's children, or NULLHANDLE.
HWND openDialog(Porlen& porlen, ULONG id);
// Top-level windows of the program with this title in the switch list.
int switchEntriesTitled(const std::string& title);

// The texts of a list box of the dialog, in list order.
std::vector<std::string> listTexts(Porlen& porlen, HWND dialog, ULONG listId);
// The indexes of its selected items.
std::vector<int> listSelection(Porlen& porlen, HWND dialog, ULONG listId);
// Selects exactly these items (by text); every other item is deselected.
void selectItems(Porlen& porlen, HWND dialog, ULONG listId, const std::vector<std::string>& texts);

// Presses a push button of the dialog: a click on the button when it is there, else the command
// the button would send.
void press(Porlen& porlen, HWND dialog, USHORT buttonId);

}  // namespace porlen_test
